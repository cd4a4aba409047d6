// Writing a whole buffer to a file handle, shared by the writers of the
// settings file, of BMP captures and of the image library's files.
#pragma once

#include <cstddef>

#include "platform/chunked_write.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// WriteFile's shape, so tests can stand in for a file system.
using WriteFileFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Writes all `size` bytes in chunks of kWriteChunkBytes: 0, or the Win32
// error code of the write that failed. A write that reports success having
// written nothing ends with ERROR_DISK_FULL.
inline DWORD WriteAll(HANDLE file, const void* data, size_t size,
                      WriteFileFunction write = ::WriteFile) {
  DWORD error = 0;
  const ChunkedWriteResult result =
      WriteInChunks(data, size, [&](const char* bytes, size_t count, size_t& taken) {
        DWORD written = 0;
        if (!write(file, bytes, static_cast<DWORD>(count), &written, nullptr)) {
          error = GetLastError();
          return false;
        }
        taken = written;
        return true;
      });
  switch (result) {
    case ChunkedWriteResult::kComplete: return 0;
    case ChunkedWriteResult::kCallFailed: return error ? error : ERROR_WRITE_FAULT;
    case ChunkedWriteResult::kNothingTaken: return ERROR_DISK_FULL;
  }
  return ERROR_WRITE_FAULT;
}

}  // namespace tomarigi::win32
