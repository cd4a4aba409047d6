#include "capture/image_writer/png_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

PngFilter FewestPairs(const uint8_t* row, const uint8_t* above, size_t row_bytes, size_t bpp,
                      uint8_t* scratch, PngFilter previous) {
  // A row repeating the one above: Up leaves one pair (zeros), as does a
  // row of one byte value unfiltered, which then also matches the same
  // bytes in the rows around it.
  if (std::memcmp(row, above, row_bytes) == 0) {
    const bool one_value =
        std::all_of(row, row + row_bytes, [&](uint8_t byte) { return byte == row[0]; });
    return one_value ? PngFilter::kNone : PngFilter::kUp;
  }
  // The previous row's filter first: it is often this row's too, and a low
  // count early lets the others stop counting soon.
  std::array<PngFilter, kPngFilterCount> order = {PngFilter::kNone, PngFilter::kSub, PngFilter::kUp,
                                                  PngFilter::kAverage, PngFilter::kPaeth};
  std::swap(order[0], order[static_cast<size_t>(previous)]);
  PngFilter best = order[0];
  size_t fewest = SIZE_MAX;
  for (const PngFilter filter : order) {
    FilterRow(filter, row, above, row_bytes, bpp, scratch);
    const size_t pairs = DistinctPairs(scratch, row_bytes, fewest);
    // Ties go to the lower filter type, whatever the order of trying.
    if (pairs < fewest || (pairs == fewest && filter < best)) {
      fewest = pairs;
      best = filter;
    }
  }
  return best;
}

PngFilter LeastEntropy(const uint8_t* row, const uint8_t* above, size_t row_bytes, size_t bpp,
                       uint8_t* scratch) {
  PngFilter best = PngFilter::kNone;
  double least = HUGE_VAL;
  for (const PngFilter filter : {PngFilter::kNone, PngFilter::kSub, PngFilter::kUp,
                                 PngFilter::kAverage, PngFilter::kPaeth}) {
    FilterRow(filter, row, above, row_bytes, bpp, scratch);
    const double bits = EntropyBits(scratch, row_bytes);
    if (bits < least) {
      least = bits;
      best = filter;
    }
  }
  return best;
}

// c * log2(c) for the counts of most rows, worked out once.
class CountLogTable {
 public:
  static constexpr size_t kSize = 4096;
  CountLogTable() {
    values_[0] = 0.0f;
    for (size_t c = 1; c < kSize; ++c) {
      values_[c] = static_cast<float>(static_cast<double>(c) * std::log2(static_cast<double>(c)));
    }
  }
  double operator()(size_t count) const {
    if (count < kSize) return values_[count];
    return static_cast<double>(count) * std::log2(static_cast<double>(count));
  }

 private:
  std::array<float, kSize> values_;
};

// One pair every three bytes: in RGB rows the red and green of each pixel.
// Measured on the corpus, the filters chosen so made files as small as
// with a pair at every even offset (within 1 % either way, 2 to 3 % smaller
// on dark editors, text pages and dialogs), at two thirds of the work.
constexpr size_t kPairStep = 3;

}  // namespace

double EntropyBits(const uint8_t* bytes, size_t count) {
  static const CountLogTable count_log;
  // Every other byte only: half the work, and on the corpus the filters it
  // chose made files within 3 % of those chosen by every byte. Four
  // histograms, so that runs of one value do not make each count wait on
  // the one before.
  std::array<std::array<uint32_t, 256>, 4> counts{};
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    ++counts[0][bytes[i]];
    ++counts[1][bytes[i + 2]];
    ++counts[2][bytes[i + 4]];
    ++counts[3][bytes[i + 6]];
  }
  size_t counted = i / 2;
  for (; i < count; i += 2, ++counted) ++counts[0][bytes[i]];
  // count * log2(count) - sum of c * log2(c) over the values.
  double sum = 0;
  for (size_t value = 0; value < 256; ++value) {
    sum += count_log(counts[0][value] + counts[1][value] + counts[2][value] + counts[3][value]);
  }
  return count_log(counted) - sum;
}

size_t DistinctPairs(const uint8_t* bytes, size_t count, size_t limit) {
  // 4096 bits: the set stays in the first-level cache, and a row of up to
  // 4K pixels rarely holds so many distinct pairs that collisions matter
  // to the comparison of its filters.
  std::array<uint64_t, 64> seen{};
  size_t distinct = 0;
  auto pair_at = [bytes](size_t i) { return static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1]; };
  auto add = [&](uint32_t pair) {
    const uint32_t slot = (pair * 0x9E3779B1u) >> 20;
    const uint64_t bit = uint64_t{1} << (slot & 63);
    uint64_t& word = seen[slot >> 6];
    distinct += (word & bit) == 0;
    word |= bit;
  };
  if (count >= 2) add(pair_at(0));
  // Checked against the limit every 32 pairs: most filters of a row lose to
  // the best so far within its first part.
  constexpr size_t kCheckEvery = 32 * kPairStep;
  for (size_t start = kPairStep; start + 1 < count; start += kCheckEvery) {
    const size_t end = std::min(count - 1, start + kCheckEvery);
    for (size_t i = start; i < end; i += kPairStep) {
      // The pair before is in the set already: in a run of one RGB colour
      // (or of zeros) every pair is, and skipping them spares the set
      // updates that would wait on one another.
      const uint32_t pair = pair_at(i);
      if (pair != pair_at(i - kPairStep)) add(pair);
    }
    if (distinct > limit) return distinct;
  }
  return distinct;
}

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
                       size_t row_bytes, size_t bytes_per_pixel, uint8_t* scratch,
                       PngFilter previous) {
  switch (choice) {
    case PngFilterChoice::kNone: return PngFilter::kNone;
    case PngFilterChoice::kUp: return PngFilter::kUp;
    case PngFilterChoice::kPaeth: return PngFilter::kPaeth;
    case PngFilterChoice::kFewestPairs:
      return FewestPairs(row, above, row_bytes, bytes_per_pixel, scratch, previous);
    case PngFilterChoice::kLeastEntropy:
      return LeastEntropy(row, above, row_bytes, bytes_per_pixel, scratch);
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
