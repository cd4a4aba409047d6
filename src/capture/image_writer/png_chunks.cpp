/*
 * Frames an already compressed zlib stream as a PNG file. WritePngChunks builds IHDR, an optional
 * PLTE, the IDAT chunks and IEND, and lays each out with ChunkBuffer in one heap buffer sized for
 * the largest chunk. ChunkBuffer writes length, type, data and CRC-32 in place and sends the
 * buffer to the sink before a chunk that would overflow it, so no chunk is split across writes.
 * The first failed write stops all further chunks, and the sink's Failure() is returned.
 */
#include "capture/image_writer/png_chunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace tomarigi::image_writer {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, as PNG stores every length and size.
void PutU32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// Lays out chunks one after another in a buffer, which goes to the sink
// whenever the next chunk would not fit.
class ChunkBuffer {
 public:
  ChunkBuffer(ByteSink& sink, uint8_t* buffer, size_t capacity)
      : sink_(sink), buffer_(buffer), capacity_(capacity) {}

  bool Append(const uint8_t* bytes, size_t size) {
    if (used_ + size > capacity_ && !Flush()) return false;
    std::memcpy(buffer_ + used_, bytes, size);
    used_ += size;
    return true;
  }
  // One chunk; its data is at most capacity - 12 bytes.
  bool Chunk(const char (&type)[5], const uint8_t* data, size_t size) {
    // After a flush the chunk is assumed to fit: with the default capacity of 262144, used 100 and
    // an IDAT of 262132 bytes, the buffer is flushed and the chunk fills it exactly.
    if (used_ + size + 12 > capacity_ && !Flush()) return false;
    uint8_t* at = buffer_ + used_;
    PutU32(at, static_cast<uint32_t>(size));
    std::memcpy(at + 4, type, 4);
    if (size > 0) std::memcpy(at + 8, data, size);
    // The CRC covers type and data but not the length field.
    PutU32(at + 8 + size, libdeflate_crc32(0, at + 4, size + 4));
    used_ += size + 12;
    return true;
  }
  bool Flush() {
    // An empty buffer counts as written without calling the sink.
    const bool written = used_ == 0 || sink_.Write(buffer_, used_);
    used_ = 0;
    return written;
  }

 private:
  ByteSink& sink_;
  uint8_t* buffer_;
  size_t capacity_;
  size_t used_ = 0;
};

}  // namespace

EncodeStatus WritePngChunks(const PngHeader& header, const std::vector<uint32_t>& palette,
                            const uint8_t* zlib_stream, size_t zlib_size, ByteSink& sink,
                            size_t idat_chunk_size) {
  // A size of 0 would leave the IDAT loop's offset stuck at 0.
  idat_chunk_size = std::max<size_t>(idat_chunk_size, 1);
  // Room for the largest chunk: PLTE (3 * 256 bytes) or one IDAT.
  const size_t capacity = std::max<size_t>(idat_chunk_size, 3 * 256) + 12;
  // Non-throwing allocation lets a failure come back as kOutOfMemory.
  const std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[capacity]);
  if (!buffer) return EncodeStatus::kOutOfMemory;
  ChunkBuffer out(sink, buffer.get(), capacity);

  std::array<uint8_t, 13> ihdr{};
  PutU32(ihdr.data(), header.width);
  PutU32(ihdr.data() + 4, header.height);
  ihdr[8] = header.bit_depth;
  ihdr[9] = header.colour_type;
  // Compression method 0, filter method 0, no interlacing.
  bool written = out.Append(kSignature.data(), kSignature.size()) &&
                 out.Chunk("IHDR", ihdr.data(), ihdr.size());
  if (written && !palette.empty()) {
    std::array<uint8_t, 3 * 256> plte{};
    // Colours past 256 are ignored.
    const size_t colours = std::min<size_t>(palette.size(), 256);
    for (size_t i = 0; i < colours; ++i) {
      // 0x00123456 becomes the bytes 0x12, 0x34, 0x56 (red, green, blue).
      plte[3 * i] = static_cast<uint8_t>(palette[i] >> 16);
      plte[3 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
      plte[3 * i + 2] = static_cast<uint8_t>(palette[i]);
    }
    written = out.Chunk("PLTE", plte.data(), 3 * colours);
  }
  // A 600000-byte stream with the default size gives IDAT chunks of 262132, 262132 and 75736
  // bytes.
  for (size_t offset = 0; written && offset < zlib_size; offset += idat_chunk_size) {
    written =
        out.Chunk("IDAT", zlib_stream + offset, std::min(idat_chunk_size, zlib_size - offset));
  }
  // IEND has no data, so its CRC covers only the type; the final Flush sends whatever chunks are
  // still buffered.
  written = written && out.Chunk("IEND", nullptr, 0) && out.Flush();
  return written ? EncodeStatus::kOk : sink.Failure();
}

}  // namespace tomarigi::image_writer
