// One capture row as a BMP row: the fourth byte of every pixel dropped (blue,
// green, red stay in that order), the row padded with zeros to its stored
// size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tomarigi::image_writer {

// source: width BGRX pixels; row: row_size bytes (at least 3 * width).
void ConvertBmpRow(const uint8_t* source, int32_t width, uint8_t* row, size_t row_size);

}  // namespace tomarigi::image_writer
