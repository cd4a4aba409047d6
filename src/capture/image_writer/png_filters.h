// The five PNG row filters and the choice of one per row.
//
// Rows are handed over with bytes_per_pixel readable zero bytes in front of
// them (the "pixel" left of the first one), and the row above likewise; the
// top row's row above is all zeros. Every filter then reads the same
// neighbours for every byte, and the loops carry no dependency from one byte
// to the next, so the compiler can vectorise them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tomarigi::image_writer {

enum class PngFilter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
inline constexpr int kPngFilterCount = 5;

// How a row's filter is chosen.
enum class PngFilterChoice : uint8_t {
  kNone,         // every row unfiltered
  kUp,           // every row with the Up filter
  kPaeth,        // every row with the Paeth filter
  kMinimumSum,   // per row the filter whose bytes, read as signed, sum to the
                 // least absolute value (libpng's adaptive heuristic)
  kFewestPairs,  // per row the filter whose bytes hold the fewest distinct
                 // pairs of neighbouring bytes (see DistinctPairs)
  kLeastEntropy  // per row the filter whose bytes need the fewest bits
                 // coded by their own frequencies (see EntropyBits)
};

// Writes the filtered bytes of one row (not the filter type byte) to out.
// row and above each have bytes_per_pixel readable bytes before them (zeros
// for the row's left edge).
void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t row_bytes,
               size_t bytes_per_pixel, uint8_t* out);

// The sum of the bytes' absolute values read as signed (0x01 and 0xFF both
// count 1): how far a filtered row is from all zeros.
uint64_t SumOfMagnitudes(const uint8_t* bytes, size_t count);

// How many distinct pairs of neighbouring bytes the bytes hold, taking one
// pair every three bytes (at offsets 0, 3, 6, ...: in RGB rows each pixel's
// red and green) and counting them in a set of 4096 hashed pairs (so at
// most 4096), or any number above `limit` once more than that are found.
// Few pairs mean a row made of a few repeated patterns, which deflate's
// matches take in long pieces; the minimum sum rewards small bytes
// instead, which only its codes exploit.
size_t DistinctPairs(const uint8_t* bytes, size_t count, size_t limit);

// The bits the bytes at even offsets take coded by their own frequencies
// (order-0 entropy times their count). On smooth shading, where every filter leaves many small
// values, it tells which leaves them most alike; pairs and sums cannot.
double EntropyBits(const uint8_t* bytes, size_t count);

// The filter choice picks for a row. scratch (row_bytes writable bytes) is
// needed by kFewestPairs and kLeastEntropy only, which filter the row each
// way into it (kFewestPairs starting with the filter of the previous row).
PngFilter ChooseFilter(PngFilterChoice choice, const uint8_t* row, const uint8_t* above,
                       size_t row_bytes, size_t bytes_per_pixel, uint8_t* scratch = nullptr,
                       PngFilter previous = PngFilter::kNone);

}  // namespace tomarigi::image_writer
