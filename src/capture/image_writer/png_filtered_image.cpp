#include "capture/image_writer/png_filtered_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace tomarigi::image_writer {
namespace {

// Room before each unfiltered row for the zero "pixel" left of it (at most
// 3 bytes for RGB) and one byte after it for the 4-byte stores of the RGB
// conversion.
constexpr size_t kLeftMargin = 8;
constexpr size_t kRightMargin = 8;

// Two unfiltered rows, the current one and the one above, each with zeros
// to its left; the row above the top row is all zeros.
class RowPair {
 public:
  explicit RowPair(size_t row_bytes) : row_bytes_(row_bytes) {
    const size_t stride = kLeftMargin + row_bytes + kRightMargin;
    // The two rows, then room for the filter choice to try filters in.
    memory_.reset(new (std::nothrow) uint8_t[3 * stride]);
    if (!memory_) return;
    std::memset(memory_.get(), 0, 3 * stride);
    current_ = memory_.get() + kLeftMargin;
    above_ = memory_.get() + stride + kLeftMargin;
    scratch_ = memory_.get() + 2 * stride;
  }
  bool Valid() const { return memory_ != nullptr; }
  uint8_t* current() { return current_; }
  const uint8_t* above() const { return above_; }
  // The current row becomes the row above the next one.
  void Advance() { std::swap(current_, above_); }

  // Filters the current row into out: its filter type byte, then its bytes.
  uint8_t* FilterInto(PngFilterChoice choice, size_t bytes_per_pixel, uint8_t* out) {
    const PngFilter filter =
        ChooseFilter(choice, current_, above_, row_bytes_, bytes_per_pixel, scratch_, previous_);
    previous_ = filter;
    *out = static_cast<uint8_t>(filter);
    FilterRow(filter, current_, above_, row_bytes_, bytes_per_pixel, out + 1);
    return out + 1 + row_bytes_;
  }

 private:
  size_t row_bytes_;
  std::unique_ptr<uint8_t[]> memory_;
  uint8_t* current_ = nullptr;
  uint8_t* above_ = nullptr;
  uint8_t* scratch_ = nullptr;
  PngFilter previous_ = PngFilter::kNone;
};

void PackIndices(const uint8_t* source, int32_t width, int bit_depth, uint8_t* out) {
  if (bit_depth == 8) {
    std::memcpy(out, source, static_cast<size_t>(width));
    return;
  }
  const int per_byte = 8 / bit_depth;
  for (int32_t x = 0; x < width; x += per_byte) {
    uint8_t byte = 0;
    const int count = std::min<int32_t>(per_byte, width - x);
    for (int i = 0; i < count; ++i) {
      byte |= static_cast<uint8_t>(source[x + i] << (8 - bit_depth * (i + 1)));
    }
    *out++ = byte;
  }
}

bool Allocate(size_t size, FilteredImage* out) {
  out->bytes.reset(new (std::nothrow) uint8_t[size]);
  out->size = out->bytes ? size : 0;
  return out->bytes != nullptr;
}

// One BGRX pixel as red, green, blue in the low three bytes (little-endian).
uint32_t RgbOf(uint32_t bgrx) {
  return (bgrx & 0xFF) << 16 | (bgrx & 0xFF00) | (bgrx >> 16 & 0xFF);
}

}  // namespace

void ConvertRowToRgb(const uint8_t* source, int32_t width, uint8_t* out) {
  int32_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Each pixel is stored as 4 bytes, the next one 3 bytes on: out has room
    // for the one byte written past the last pixel.
    for (; x < width; ++x, source += 4, out += 3) {
      uint32_t pixel;
      std::memcpy(&pixel, source, 4);
      const uint32_t rgb = RgbOf(pixel);
      std::memcpy(out, &rgb, 4);
    }
  }
  for (; x < width; ++x, source += 4, out += 3) {
    out[0] = source[2];
    out[1] = source[1];
    out[2] = source[0];
  }
}

size_t PngRowBytes(int32_t width, int bits_per_pixel) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bits_per_pixel) + 7) / 8;
}

size_t FilteredImageSize(int32_t width, int32_t height, int bits_per_pixel) {
  if (width <= 0 || height <= 0) return 0;
  return (1 + PngRowBytes(width, bits_per_pixel)) * static_cast<size_t>(height);
}

EncodeStatus FilterTruecolour(const BgrxImage& image, PngFilterChoice choice, FilteredImage* out) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  if (!Allocate(FilteredImageSize(image.width, image.height, 24), out)) {
    return EncodeStatus::kOutOfMemory;
  }
  return FilterTruecolourRows(image, 0, image.height, choice, out->bytes.get());
}

EncodeStatus FilterTruecolourRows(const BgrxImage& image, int32_t first, int32_t count,
                                  PngFilterChoice choice, uint8_t* out) {
  if (image.Empty() || image.pixels == nullptr || first < 0 || count < 0 ||
      count > image.height - first) {
    return EncodeStatus::kInvalidArgument;
  }
  const size_t row_bytes = PngRowBytes(image.width, 24);
  RowPair rows(row_bytes);
  if (!rows.Valid()) return EncodeStatus::kOutOfMemory;
  if (first > 0) {
    ConvertRowToRgb(image.Row(first - 1), image.width, rows.current());
    rows.Advance();
  }
  for (int32_t y = first; y < first + count; ++y, rows.Advance()) {
    ConvertRowToRgb(image.Row(y), image.width, rows.current());
    out = rows.FilterInto(choice, 3, out);
  }
  return EncodeStatus::kOk;
}

EncodeStatus FilterIndices(const uint8_t* indices, int32_t width, int32_t height, int bit_depth,
                           PngFilterChoice choice, FilteredImage* out) {
  if (width <= 0 || height <= 0 || indices == nullptr) return EncodeStatus::kInvalidArgument;
  const size_t row_bytes = PngRowBytes(width, bit_depth);
  RowPair rows(row_bytes);
  if (!rows.Valid() || !Allocate(FilteredImageSize(width, height, bit_depth), out)) {
    return EncodeStatus::kOutOfMemory;
  }
  uint8_t* to = out->bytes.get();
  const auto pixels_per_row = static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y, rows.Advance()) {
    PackIndices(indices + pixels_per_row * static_cast<size_t>(y), width, bit_depth,
                rows.current());
    // Filters work on whole bytes: one byte is the "pixel" of packed rows.
    to = rows.FilterInto(choice, 1, to);
  }
  return EncodeStatus::kOk;
}

}  // namespace tomarigi::image_writer
