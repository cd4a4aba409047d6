#include "capture/image_writer/image_file.h"

#include <cstdio>
#include <system_error>

namespace tomarigi::image_writer {

EncodeStatus WriteImageFile(const std::filesystem::path& path, const Encode& encode) {
#ifdef _WIN32
  std::FILE* file = _wfopen(path.c_str(), L"wb");
#else
  std::FILE* file = std::fopen(path.c_str(), "wb");
#endif
  if (file == nullptr) return EncodeStatus::kWriteFailed;
  StdioSink sink(file);
  EncodeStatus status = encode(sink);
  if (std::fclose(file) != 0 && status == EncodeStatus::kOk) status = EncodeStatus::kWriteFailed;
  if (status != EncodeStatus::kOk) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return status;
}

}  // namespace tomarigi::image_writer
