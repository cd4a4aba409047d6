#include "capture/image_writer/bmp_encoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "capture/image_writer/bmp_rows.h"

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
    ConvertBmpRow(image.Row(y), image.width, row, row_size);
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
  // A block of rows at a time into one buffer that stays in the cache, each
  // block one write: as fast as one buffer of the whole file (measured with
  // blocks of 256 KiB to 4 MiB), without holding a second copy of the image.
  const size_t row_size = BmpRowSize(image.width);
  const size_t rows_per_block = std::max<size_t>(1, kBmpBlockBytes / row_size);
  const size_t block_rows = std::min(rows_per_block, static_cast<size_t>(image.height));
  std::unique_ptr<uint8_t[]> block(new (std::nothrow)
                                       uint8_t[kBmpPixelOffset + block_rows * row_size]);
  if (!block) return EncodeStatus::kOutOfMemory;
  // The header travels with the first block.
  WriteHeader(image.width, image.height, block.get());
  size_t used = kBmpPixelOffset;
  int32_t y = image.height - 1;
  while (y >= 0) {
    uint8_t* row = block.get() + used;
    for (size_t n = 0; n < block_rows && y >= 0; ++n, --y, row += row_size, used += row_size) {
      ConvertBmpRow(image.Row(y), image.width, row, row_size);
    }
    if (!sink.Write(block.get(), used)) return sink.Failure();
    used = 0;
  }
  return EncodeStatus::kOk;
}

}  // namespace tomarigi::image_writer
