// Writing a whole buffer to a file, shared by the writers of the settings
// file, of BMP captures and of the image library's files.
#pragma once

#include <cstddef>

#include "platform/chunked_write.h"
#include "platform/win32/handles.h"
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

struct WholeFileResult {
  // 0, or the Win32 error code of the step that failed.
  DWORD error = 0;
  // The file was created; when not, `error` says why it could not be.
  bool created = false;
};

// Creates the file at `path` (`creation`: CREATE_NEW leaves a file already
// there alone, CREATE_ALWAYS replaces it), writes all the bytes and flushes
// them to the disk. After a failure a file this call created is removed
// again, so no half-written file is left behind.
inline WholeFileResult WriteWholeFile(const wchar_t* path, DWORD creation, const void* data,
                                      size_t size) {
  FileHandle file(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return {GetLastError(), false};
  DWORD error = WriteAll(file.Get(), data, size);
  if (!error && !FlushFileBuffers(file.Get())) error = GetLastError();
  if (!file.Close() && !error) error = GetLastError();
  if (error) DeleteFileW(path);
  return {error, true};
}

}  // namespace tomarigi::win32
