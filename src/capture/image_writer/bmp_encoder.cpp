#include "capture/image_writer/bmp_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace tomarigi::image_writer {
namespace {

void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void WriteHeader(int32_t width, int32_t height, uint8_t* out) {
  std::memset(out, 0, kBmpPixelOffset);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out + 2, static_cast<uint32_t>(BmpFileSize(width, height)));
  PutU32(out + 10, kBmpPixelOffset);
  PutU32(out + 14, 40);
  PutU32(out + 18, static_cast<uint32_t>(width));
  PutU32(out + 22, static_cast<uint32_t>(height));
  PutU16(out + 26, 1);
  PutU16(out + 28, 24);
  // Compression, image size, resolution, colours used and important, and
  // the one colour-table entry stay zero.
}

uint64_t Load64(const uint8_t* at) {
  uint64_t value;
  std::memcpy(&value, at, 8);
  return value;
}

// One image row to one stored row: drops every fourth byte, zero-pads.
void ConvertRow(const uint8_t* source, int32_t width, uint8_t* row, size_t row_size) {
  int32_t x = 0;
  uint8_t* out = row;
  // Four pixels (16 bytes) become 12: two 8-byte loads, one 8- and one
  // 4-byte store (little-endian byte order throughout).
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 4 <= width; x += 4, source += 16, out += 12) {
      const uint64_t a = Load64(source);
      const uint64_t b = Load64(source + 8);
      const uint64_t first = (a & 0xFFFFFF) | ((a >> 8) & 0xFFFFFF000000) | (b << 48);
      const uint32_t second = static_cast<uint32_t>(((b >> 16) & 0xFF) | ((b >> 24) & 0xFFFFFF00));
      std::memcpy(out, &first, 8);
      std::memcpy(out + 8, &second, 4);
    }
  }
  for (; x < width; ++x, source += 4, out += 3) {
    out[0] = source[0];
    out[1] = source[1];
    out[2] = source[2];
  }
  std::memset(out, 0, row_size - static_cast<size_t>(out - row));
}

}  // namespace

size_t BmpFileSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return kBmpPixelOffset + BmpRowSize(width) * static_cast<size_t>(height);
}

void EncodeBmpInto(const BgrxImage& image, uint8_t* out) {
  if (image.Empty()) return;
  WriteHeader(image.width, image.height, out);
  const size_t row_size = BmpRowSize(image.width);
  uint8_t* row = out + kBmpPixelOffset;
  for (int32_t y = image.height - 1; y >= 0; --y, row += row_size) {
    ConvertRow(image.Row(y), image.width, row, row_size);
  }
}

std::vector<uint8_t> EncodeBmp(const BgrxImage& image) {
  std::vector<uint8_t> bytes(BmpFileSize(image.width, image.height));
  EncodeBmpInto(image, bytes.data());
  return bytes;
}

EncodeStatus WriteBmp(const BgrxImage& image, ByteSink& sink) {
  if (image.Empty()) return EncodeStatus::kOk;
  if (image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  // The whole file in one buffer and one write: measured faster than writing
  // it in cache-sized blocks, which costs the file system more per byte.
  const size_t size = BmpFileSize(image.width, image.height);
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  if (!bytes) return EncodeStatus::kOutOfMemory;
  EncodeBmpInto(image, bytes.get());
  if (!sink.Write(bytes.get(), size)) return sink.Failure();
  return EncodeStatus::kOk;
}

}  // namespace tomarigi::image_writer
