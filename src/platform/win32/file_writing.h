// Writing a whole buffer to a file handle, shared by the writers of the
// settings file and of captures.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// WriteFile's shape, so tests can stand in for a file system.
using WriteFileFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Writes all `size` bytes in chunks of at most 16 MB: 0, or the Win32 error
// code of the write that failed. A write that reports success having
// written nothing (a full or misbehaving file system) ends with
// ERROR_DISK_FULL: retrying it could go on for ever.
inline DWORD WriteAll(HANDLE file, const void* data, size_t size,
                      WriteFileFunction write = ::WriteFile) {
  const auto* bytes = static_cast<const char*>(data);
  size_t written = 0;
  DWORD error = 0;
  while (!error && written < size) {
    DWORD chunk = 0;
    const DWORD toWrite = static_cast<DWORD>(std::min<size_t>(size - written, 1u << 24));
    if (!write(file, bytes + written, toWrite, &chunk, nullptr)) {
      error = GetLastError();
      if (!error) error = ERROR_WRITE_FAULT;
    } else if (chunk == 0) {
      error = ERROR_DISK_FULL;
    }
    written += std::min<size_t>(chunk, toWrite);
  }
  return error;
}

}  // namespace tomarigi::win32
