#include "capture/image_writer/png_filters.h"

#include <cstdlib>

namespace tomarigi::image_writer {
namespace {

// The predictions, from the byte to the left (a), above (b) and above left
// (c), as the format defines them.
inline uint8_t Average(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) >> 1); }

inline uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  // p = a + b - c; the distances of p from a, b and c, without forming p.
  // They fit 16 bits, which lets the vectoriser work on 8 bytes at a time
  // rather than 4.
  const auto distance_a = static_cast<int16_t>(std::abs(static_cast<int16_t>(b - c)));
  const auto distance_b = static_cast<int16_t>(std::abs(static_cast<int16_t>(a - c)));
  const auto distance_c = static_cast<int16_t>(std::abs(static_cast<int16_t>(a + b - 2 * c)));
  const uint8_t b_or_c = distance_b <= distance_c ? b : c;
  return distance_a <= distance_b && distance_a <= distance_c ? a : b_or_c;
}

// Calls visit(i, filtered byte i) for every byte of the row, in order. The
// filter is a template argument so that each loop is one plain loop.
template <PngFilter kFilter, typename Visit>
inline void Filtered(const uint8_t* row, const uint8_t* above, size_t count, size_t bpp,
                     Visit&& visit) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t x = row[i];
    uint8_t prediction = 0;
    if constexpr (kFilter == PngFilter::kSub) prediction = row[i - bpp];
    if constexpr (kFilter == PngFilter::kUp) prediction = above[i];
    if constexpr (kFilter == PngFilter::kAverage) prediction = Average(row[i - bpp], above[i]);
    if constexpr (kFilter == PngFilter::kPaeth) {
      prediction = Paeth(row[i - bpp], above[i], above[i - bpp]);
    }
    visit(i, static_cast<uint8_t>(x - prediction));
  }
}

// A signed byte's magnitude: 0x01 and 0xFF are both 1 away from zero
// (the smaller of the byte and its negation, 0x80 being 128).
inline uint8_t Magnitude(uint8_t byte) {
  const auto negated = static_cast<uint8_t>(-byte);
  return byte < negated ? byte : negated;
}

// Sums in blocks small enough for 32 bits, which the compiler vectorises
// better than a 64-bit sum.
inline constexpr size_t kSumBlock = size_t{1} << 20;

template <PngFilter kFilter>
uint64_t FilteredSum(const uint8_t* row, const uint8_t* above, size_t count, size_t bpp) {
  uint64_t total = 0;
  for (size_t start = 0; start < count; start += kSumBlock) {
    const size_t block = count - start < kSumBlock ? count - start : kSumBlock;
    uint32_t sum = 0;
    Filtered<kFilter>(row + start, above + start, block, bpp,
                      [&sum](size_t, uint8_t byte) { sum += Magnitude(byte); });
    total += sum;
  }
  return total;
}

template <PngFilter kFilter>
void FilterInto(const uint8_t* row, const uint8_t* above, size_t count, size_t bpp, uint8_t* out) {
  Filtered<kFilter>(row, above, count, bpp, [out](size_t i, uint8_t byte) { out[i] = byte; });
}

}  // namespace

void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t row_bytes,
               size_t bytes_per_pixel, uint8_t* out) {
  switch (filter) {
    case PngFilter::kNone:
      FilterInto<PngFilter::kNone>(row, above, row_bytes, bytes_per_pixel, out);
      return;
    case PngFilter::kSub:
      FilterInto<PngFilter::kSub>(row, above, row_bytes, bytes_per_pixel, out);
      return;
    case PngFilter::kUp:
      FilterInto<PngFilter::kUp>(row, above, row_bytes, bytes_per_pixel, out);
      return;
    case PngFilter::kAverage:
      FilterInto<PngFilter::kAverage>(row, above, row_bytes, bytes_per_pixel, out);
      return;
    case PngFilter::kPaeth:
      FilterInto<PngFilter::kPaeth>(row, above, row_bytes, bytes_per_pixel, out);
      return;
  }
}

uint64_t SumOfMagnitudes(const uint8_t* bytes, size_t count) {
  return FilteredSum<PngFilter::kNone>(bytes, bytes, count, 0);
}

PngFilter ChooseFilter(PngFilterChoice choice, const uint8_t* row, const uint8_t* above,
                       size_t row_bytes, size_t bytes_per_pixel) {
  switch (choice) {
    case PngFilterChoice::kNone: return PngFilter::kNone;
    case PngFilterChoice::kUp: return PngFilter::kUp;
    case PngFilterChoice::kPaeth: return PngFilter::kPaeth;
    case PngFilterChoice::kMinimumSum: break;
  }
  const size_t bpp = bytes_per_pixel;
  const uint64_t sums[kPngFilterCount] = {
      FilteredSum<PngFilter::kNone>(row, above, row_bytes, bpp),
      FilteredSum<PngFilter::kSub>(row, above, row_bytes, bpp),
      FilteredSum<PngFilter::kUp>(row, above, row_bytes, bpp),
      FilteredSum<PngFilter::kAverage>(row, above, row_bytes, bpp),
      FilteredSum<PngFilter::kPaeth>(row, above, row_bytes, bpp),
  };
  int best = 0;
  for (int f = 1; f < kPngFilterCount; ++f) {
    if (sums[f] < sums[best]) best = f;
  }
  return static_cast<PngFilter>(best);
}

}  // namespace tomarigi::image_writer
