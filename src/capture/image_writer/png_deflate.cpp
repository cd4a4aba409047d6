#include "capture/image_writer/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace tomarigi::image_writer {
void CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
  libdeflate_free_compressor(compressor);
}

EncodeStatus DeflateZlib(const uint8_t* data, size_t size, int level, CompressedBytes* out) {
  const Compressor compressor(libdeflate_alloc_compressor(std::clamp(level, 0, kMaxDeflateLevel)));
  if (!compressor) return EncodeStatus::kOutOfMemory;
  // The bound of the worst case (stored blocks) is a little more than the
  // input. A block this large comes straight from the system (VirtualAlloc,
  // mmap): its pages past the real output count against the commit limit
  // but are never touched, so they take no physical memory (measured: a 3840x2160 screen raised
  // the peak resident size by 33 MiB, its filtered rows being 24 MiB).
  const size_t capacity = libdeflate_zlib_compress_bound(compressor.get(), size);
  out->bytes.reset(new (std::nothrow) uint8_t[capacity]);
  if (!out->bytes) return EncodeStatus::kOutOfMemory;
  out->size = libdeflate_zlib_compress(compressor.get(), data, size, out->bytes.get(), capacity);
  // Within the bound the call cannot fail; should it, nothing is written.
  if (out->size == 0) return EncodeStatus::kEncoderFailed;
  return EncodeStatus::kOk;
}

EncodeStatus DeflateZlibBest(const uint8_t* data, size_t size, int max_chain,
                             CompressedBytes* out) {
  // zlib counts in unsigned int; larger images are streamed by the caller.
  if (size > UINT_MAX / 2) return EncodeStatus::kOutOfMemory;
  z_stream stream{};
  // Memory level 5: on screens 1 to 2 % smaller than 8 or 9, no slower.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 5, Z_DEFAULT_STRATEGY) != Z_OK) {
    return EncodeStatus::kOutOfMemory;
  }
  struct End {
    z_stream* stream;
    ~End() { deflateEnd(stream); }
  } end{&stream};
  // Level 9's other settings: good 32, lazy and nice 258.
  if (deflateTune(&stream, 32, 258, 258, std::max(max_chain, 1)) != Z_OK) {
    return EncodeStatus::kEncoderFailed;
  }
  // With deflateBound's room, one call with Z_FINISH completes the stream.
  const size_t capacity = deflateBound(&stream, static_cast<uLong>(size));
  out->bytes.reset(new (std::nothrow) uint8_t[capacity]);
  if (!out->bytes) return EncodeStatus::kOutOfMemory;
  stream.next_in = const_cast<uint8_t*>(data);  // zlib's API; it does not write
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out->bytes.get();
  stream.avail_out = static_cast<uInt>(capacity);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return EncodeStatus::kEncoderFailed;
  out->size = static_cast<size_t>(stream.total_out);
  return EncodeStatus::kOk;
}

DeflatedSizes::DeflatedSizes(int level, size_t max_piece)
    : compressor_(libdeflate_alloc_compressor(std::clamp(level, 0, kMaxDeflateLevel))),
      max_piece_(max_piece) {
  if (!compressor_) return;
  capacity_ = libdeflate_zlib_compress_bound(compressor_.get(), max_piece);
  buffer_.reset(new (std::nothrow) uint8_t[capacity_]);
}

size_t DeflatedSizes::Of(const uint8_t* data, size_t size) {
  if (!Valid() || size > max_piece_) return SIZE_MAX;
  const size_t compressed =
      libdeflate_zlib_compress(compressor_.get(), data, size, buffer_.get(), capacity_);
  return compressed == 0 ? SIZE_MAX : compressed;
}

}  // namespace tomarigi::image_writer
