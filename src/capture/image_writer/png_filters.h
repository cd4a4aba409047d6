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
  kNone,       // every row unfiltered
  kUp,         // every row with the Up filter
  kPaeth,      // every row with the Paeth filter
  kMinimumSum  // per row the filter whose bytes, read as signed, sum to the
               // least absolute value (libpng's adaptive heuristic)
};

// Writes the filtered bytes of one row (not the filter type byte) to out.
// row and above each have bytes_per_pixel readable bytes before them (zeros
// for the row's left edge).
void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t row_bytes,
               size_t bytes_per_pixel, uint8_t* out);

// The sum of the bytes' absolute values read as signed (0x01 and 0xFF both
// count 1): how far a filtered row is from all zeros.
uint64_t SumOfMagnitudes(const uint8_t* bytes, size_t count);

// The filter choice picks for a row.
PngFilter ChooseFilter(PngFilterChoice choice, const uint8_t* row, const uint8_t* above,
                       size_t row_bytes, size_t bytes_per_pixel);

}  // namespace tomarigi::image_writer
