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

// A pixel's colour as one number, its unused byte left out: blue in the low
// byte, red in the third.
inline uint32_t PixelColour(const uint8_t* bgrx) {
  return static_cast<uint32_t>(bgrx[0]) | static_cast<uint32_t>(bgrx[1]) << 8 |
         static_cast<uint32_t>(bgrx[2]) << 16;
}

}  // namespace tomarigi::image_writer
