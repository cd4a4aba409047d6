// TransG32.dll: the exports declared in image_writer_api.h. Copies the
// requested area of the DC's bitmap (DibCopy), encodes it with the portable
// encoders and writes the file through a Win32 handle, so failures carry the
// system's error codes.
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "capture/image_writer/byte_sink.h"
#include "capture/image_writer/image_writer_api.h"
#include "capture/image_writer/jpeg_encoder.h"
#include "capture/image_writer/png_encoder.h"
#include "capture/image_writer/win32/dib_copy.h"

namespace tomarigi::image_writer::win32 {
namespace {

using tomarigi::win32::FileHandle;

// Writes through a file handle, remembering the system's error code.
class HandleSink final : public ByteSink {
 public:
  // Each Write replaces error_ with what WriteAll returned for that call, so error_ holds the code
  // of the latest write, and zero means it succeeded.
  explicit HandleSink(HANDLE file) : file_(file) {}
  bool Write(const uint8_t* data, size_t size) noexcept override {
    error_ = tomarigi::win32::WriteAll(file_, data, size);
    return error_ == 0;
  }
  // When the encoder reports kWriteFailed but no Write recorded a code, this still gives a nonzero
  // code, so Finish reports a failure and not a success.
  DWORD error() const { return error_ ? error_ : ERROR_WRITE_FAULT; }

 private:
  HANDLE file_;
  DWORD error_ = 0;
};

// --- Saving ------------------------------------------------------------------------------------

using Encoder = std::function<EncodeStatus(const BgrxImage&, ByteSink&)>;

// The bitmap is copied before the file is created, so a failed capture leaves nothing on disk.
// CREATE_ALWAYS replaces any file already at the path, and every failure after creation deletes it
// again.
DWORD Save(HDC dc, int32_t width, int32_t height, const wchar_t* path, const Encoder& encode) {
  if (width <= 0 || height <= 0 || path == nullptr || path[0] == L'\0') {
    return ERROR_INVALID_PARAMETER;
  }
  DibCopy capture;
  if (const DWORD error = capture.Read(dc, width, height)) return error;

  // Share mode 0 keeps other handles off the file while it is written.
  FileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.Valid()) return GetLastError();
  HandleSink sink(file.Get());
  DWORD error = 0;
  // Each encoder status becomes the Win32 code that Finish passes to SetLastError.
  switch (encode(capture.image(), sink)) {
    case EncodeStatus::kOk: break;
    case EncodeStatus::kInvalidArgument: error = ERROR_INVALID_PARAMETER; break;
    case EncodeStatus::kOutOfMemory: error = ERROR_NOT_ENOUGH_MEMORY; break;
    case EncodeStatus::kWriteFailed: error = sink.error(); break;
    case EncodeStatus::kEncoderFailed: error = ERROR_INVALID_DATA; break;
  }
  // Closing can fail on its own, for example when it flushes. That is reported only when encoding
  // succeeded, so the first error is the one returned. Zero from GetLastError falls back to
  // ERROR_WRITE_FAULT.
  if (!file.Close() && error == 0) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  // The handle was closed on the line above. With share mode 0, the delete would otherwise be
  // refused by this process's own handle.
  if (error != 0) DeleteFileW(path);
  return error;
}

// Runs a save and turns its outcome into the exports' result and last error.
// No exception leaves the DLL.
int32_t Finish(const std::function<DWORD()>& save) {
  // Every path below sets error, so SetLastError always receives a defined value.
  DWORD error;
  try {
    error = save();
  } catch (const std::bad_alloc&) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    error = ERROR_INVALID_DATA;
  }
  // It is also called with 0 on success, so callers never see a stale code left by an earlier
  // call.
  SetLastError(error);
  return error == 0 ? 1 : 0;
}

// An ANSI path in the process's ANSI code page as UTF-16; 0 or an error.
DWORD WidenAnsiPath(const char* path, std::wstring* wide) {
  if (path == nullptr) return ERROR_INVALID_PARAMETER;
  // With -1 the input runs up to its NUL and the length counts it. MB_ERR_INVALID_CHARS makes
  // bytes that are invalid in the code page fail instead of being replaced.
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 0) return GetLastError() ? GetLastError() : ERROR_NO_UNICODE_TRANSLATION;
  wide->resize(static_cast<size_t>(length));
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide->data(), length) <= 0) {
    return GetLastError() ? GetLastError() : ERROR_NO_UNICODE_TRANSLATION;
  }
  // For example "a.png" gives length 6, and the string keeps 5 characters.
  wide->resize(static_cast<size_t>(length - 1));  // without the terminating NUL
  return 0;
}

DWORD SaveJpeg(HDC dc, int32_t width, int32_t height, const wchar_t* path, uint8_t quality,
               int32_t progressive) {
  // JPEG stores sizes in 16 bits: refuse before any work.
  if (width > 65500 || height > 65500) return ERROR_INVALID_PARAMETER;
  // The options are built once and captured by reference. The lambda runs only inside Save, so the
  // reference stays valid.
  const JpegOptions options{ClampJpegQuality(quality), progressive != 0};
  return Save(dc, width, height, path, [&](const BgrxImage& image, ByteSink& sink) {
    return EncodeJpeg(image, options, sink);
  });
}

DWORD SavePng(HDC dc, int32_t width, int32_t height, const wchar_t* path, uint8_t mode) {
  const PngMode png_mode = PngModeFromByte(mode);
  return Save(dc, width, height, path, [&](const BgrxImage& image, ByteSink& sink) {
    return EncodePng(image, png_mode, sink);
  });
}

}  // namespace
}  // namespace tomarigi::image_writer::win32

using tomarigi::image_writer::win32::Finish;
using tomarigi::image_writer::win32::SaveJpeg;
using tomarigi::image_writer::win32::SavePng;
using tomarigi::image_writer::win32::WidenAnsiPath;

extern "C" {

// Finish turns the DWORD into 1 for success or 0 for failure, and leaves the code in the last
// error.
int32_t DCSavetoJPEGW(HDC dc, int32_t width, int32_t height, const wchar_t* path, uint8_t quality,
                      int32_t progressive) {
  return Finish([&] { return SaveJpeg(dc, width, height, path, quality, progressive); });
}

int32_t DCSavetoPNGW(HDC dc, int32_t width, int32_t height, const wchar_t* path, uint8_t mode) {
  return Finish([&] { return SavePng(dc, width, height, path, mode); });
}

// The sizes are checked before the path is widened, so bad sizes report ERROR_INVALID_PARAMETER
// even when the path is null or cannot be converted. A bad_alloc from the wstring is caught by
// Finish.
int32_t DCSavetoJPEG(HDC dc, int32_t width, int32_t height, const char* path, uint8_t quality,
                     int32_t progressive) {
  return Finish([&]() -> DWORD {
    if (width <= 0 || height <= 0) return ERROR_INVALID_PARAMETER;
    std::wstring wide;
    if (const DWORD error = WidenAnsiPath(path, &wide)) return error;
    return SaveJpeg(dc, width, height, wide.c_str(), quality, progressive);
  });
}

int32_t DCSavetoPNG(HDC dc, int32_t width, int32_t height, const char* path, uint8_t mode) {
  return Finish([&]() -> DWORD {
    if (width <= 0 || height <= 0) return ERROR_INVALID_PARAMETER;
    std::wstring wide;
    if (const DWORD error = WidenAnsiPath(path, &wide)) return error;
    return SavePng(dc, width, height, wide.c_str(), mode);
  });
}

}  // extern "C"
