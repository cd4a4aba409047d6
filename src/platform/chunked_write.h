// Handing a buffer to the file system in pieces of one bounded size: the
// one loop of every writer of whole files (the settings file, BMP captures,
// the image library's JPEG and PNG files). Portable: the caller supplies
// the write call of its own system.
#pragma once

#include <algorithm>
#include <cstddef>

namespace tomarigi {

// The most bytes handed to one write call: within the 32-bit counts of the
// system's calls, and large enough that a whole capture needs only a few.
inline constexpr std::size_t kWriteChunkBytes = std::size_t{1} << 24;

enum class ChunkedWriteResult {
  kComplete,
  kCallFailed,  // a write call reported failure
  // A write call reported success having taken nothing (a full or
  // misbehaving file system): retrying it could go on for ever.
  kNothingTaken,
};

// Writes all `size` bytes through `writeSome(const char* bytes, size_t
// count, size_t& taken) -> bool`, which is offered at most kWriteChunkBytes
// bytes a call, sets how many it took and returns false when the call
// failed. A count above what was offered is taken as what was offered: it
// comes from outside and must not move the loop past the buffer.
template <typename WriteSome>
ChunkedWriteResult WriteInChunks(const void* data, std::size_t size, WriteSome&& writeSome) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t written = 0;
  while (written < size) {
    const std::size_t offered = std::min(size - written, kWriteChunkBytes);
    std::size_t taken = 0;
    if (!writeSome(bytes + written, offered, taken)) return ChunkedWriteResult::kCallFailed;
    if (taken == 0) return ChunkedWriteResult::kNothingTaken;
    written += std::min(taken, offered);
  }
  return ChunkedWriteResult::kComplete;
}

}  // namespace tomarigi
