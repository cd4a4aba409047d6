// A view of 32-bit pixels as a screen capture holds them: rows top-down, each
// pixel blue, green, red and one unused byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tomarigi::image_writer {

struct BgrxImage {
  const uint8_t* pixels = nullptr;  // the top row's first byte
  int32_t width = 0;
  int32_t height = 0;
  ptrdiff_t stride = 0;  // bytes from one row to the next, at least 4 * width

  const uint8_t* Row(int32_t y) const { return pixels + stride * y; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace tomarigi::image_writer
