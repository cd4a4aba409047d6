// The bytes the C runtime's heap holds for the program, to see whether a
// call keeps memory it should have given back.
#pragma once

#include <cstddef>
#include <optional>

#if defined(_WIN32)
#include <malloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tomarigi::image_writer::testing {

// Nothing where the heap cannot be asked (or a sanitizer replaces it).
inline std::optional<std::size_t> HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return std::nullopt;
#elif defined(_WIN32)
  _HEAPINFO entry{};
  std::size_t used = 0;
  int status;
  while ((status = _heapwalk(&entry)) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  if (status != _HEAPEND && status != _HEAPEMPTY) return std::nullopt;
  return used;
#elif defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return std::nullopt;
#endif
}

}  // namespace tomarigi::image_writer::testing
