// The zlib stream of a PNG file's image data, made from the whole filtered
// image in one call: by libdeflate, which compresses better than zlib at the
// same speed (or as well, faster) but only whole buffers, or by zlib where
// its search is tuned. The filtered image and the compressed bytes are both
// in memory at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "capture/image_writer/byte_sink.h"

struct libdeflate_compressor;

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

// Compresses data into a zlib stream with zlib's best level, its search for
// earlier matches cut at max_chain places of each 3-byte string (level 9
// follows 4096). kOk, kOutOfMemory, or kEncoderFailed.
EncodeStatus DeflateZlibBest(const uint8_t* data, size_t size, int max_chain, CompressedBytes* out);

// Owns one libdeflate compressor.
struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const;
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// Measures what pieces of data compress to, one compressor and one output
// buffer for them all: for trials, where the bytes themselves are not kept.
class DeflatedSizes {
 public:
  // Pieces of up to max_piece bytes at level (clamped to 0..12).
  DeflatedSizes(int level, size_t max_piece);

  // False when the compressor or the buffer could not be had.
  bool Valid() const { return compressor_ && buffer_; }
  // The piece's size as a zlib stream of its own; SIZE_MAX when not Valid
  // or when the piece is larger than max_piece.
  size_t Of(const uint8_t* data, size_t size);

 private:
  Compressor compressor_;
  size_t max_piece_;
  size_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace tomarigi::image_writer
