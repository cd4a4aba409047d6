#include "capture/image_writer/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tomarigi::image_writer {
namespace {

// Opens `path` for writing as a new file; nothing (with errno EEXIST) when
// a file is already there.
std::FILE* CreateNew(const std::filesystem::path& path) {
#ifdef _WIN32
  const int descriptor =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
#else
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) close(descriptor);
#endif
  return file;
}

std::FILE* OpenTruncating(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

EncodeStatus WriteImageFile(const std::filesystem::path& path, const Encode& encode) {
  // Whether this call made the file decides whether a failure may remove it.
  bool created = true;
  std::FILE* file = CreateNew(path);
  if (file == nullptr && errno == EEXIST) {
    created = false;
    file = OpenTruncating(path);
  }
  if (file == nullptr) return EncodeStatus::kWriteFailed;
  StdioSink sink(file);
  EncodeStatus status = encode(sink);
  if (std::fclose(file) != 0 && status == EncodeStatus::kOk) status = EncodeStatus::kWriteFailed;
  if (status != EncodeStatus::kOk && created) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return status;
}

}  // namespace tomarigi::image_writer
