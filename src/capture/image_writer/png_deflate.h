// The zlib stream of a PNG file's image data, made by libdeflate from the
// whole filtered image in one call: libdeflate compresses better than zlib at
// the same speed (or as well, faster) but only whole buffers, so the
// filtered image and the compressed bytes are both in memory at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

struct CompressedBytes {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

// libdeflate's levels: 0 (stored) to 12 (slowest, smallest).
inline constexpr int kMaxDeflateLevel = 12;

// Compresses data into a zlib stream at level (clamped to 0..12). kOk, or
// kOutOfMemory when the compressor or the output buffer cannot be had.
EncodeStatus DeflateZlib(const uint8_t* data, size_t size, int level, CompressedBytes* out);

}  // namespace tomarigi::image_writer
