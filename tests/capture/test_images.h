// Synthetic captures for the encoder tests: owned BGRX pixel buffers with a
// chosen stride, filled by small deterministic recipes.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "capture/image_writer/bgrx_image.h"

namespace tomarigi::image_writer::testing {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

class TestImage {
 public:
  // stride_padding: extra bytes after each row (filled with junk, which no
  // encoder may read as pixels).
  TestImage(int32_t width, int32_t height, int32_t stride_padding = 0)
      : width_(width),
        height_(height),
        stride_(static_cast<ptrdiff_t>(width) * 4 + stride_padding),
        bytes_(static_cast<size_t>(stride_ * height), 0xA5) {}

  void Set(int32_t x, int32_t y, Rgb colour, uint8_t unused = 0x5A) {
    uint8_t* at = bytes_.data() + stride_ * y + 4 * x;
    at[0] = colour.b;
    at[1] = colour.g;
    at[2] = colour.r;
    at[3] = unused;  // the fourth byte is not alpha: junk must not matter
  }
  Rgb Get(int32_t x, int32_t y) const {
    const uint8_t* at = bytes_.data() + stride_ * y + 4 * x;
    return {at[2], at[1], at[0]};
  }
  void Fill(const std::function<Rgb(int32_t x, int32_t y)>& recipe) {
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x) Set(x, y, recipe(x, y), static_cast<uint8_t>(x * 7 + y));
  }

  BgrxImage View() const { return {bytes_.data(), width_, height_, stride_}; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // The pixels as RGB triples, rows top-down (what a decoder gives back).
  std::vector<uint8_t> Rgb24() const {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x) {
        const Rgb c = Get(x, y);
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
      }
    return rgb;
  }

 private:
  int32_t width_;
  int32_t height_;
  ptrdiff_t stride_;
  std::vector<uint8_t> bytes_;
};

// How many different colours the image holds.
inline size_t DistinctColours(const TestImage& image) {
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const Rgb c = image.Get(x, y);
      colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
    }
  return colours.size();
}

// Recipes: each a named way to colour an image.
struct Recipe {
  std::string name;
  int colours;  // how many distinct colours it yields at most (0: many)
  std::function<Rgb(int32_t x, int32_t y)> colour;
};

inline uint32_t Hash(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  return value ^ (value >> 16);
}

// A palette of n clearly different colours.
inline Rgb PaletteColour(int i) {
  const uint32_t h = Hash(static_cast<uint32_t>(i) + 1);
  return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16)};
}

// At most n colours; an image at least n pixels wide holds all of them.
inline Recipe Colours(int n) {
  return {std::to_string(n) + "Colours", n,
          [n](int32_t x, int32_t y) { return PaletteColour((x + y * 1031) % n); }};
}

// Smooth gradients with a little texture, like a photo: many colours.
inline Recipe Photo() {
  return {"Photo", 0, [](int32_t x, int32_t y) {
            const double noise =
                static_cast<double>(Hash(static_cast<uint32_t>(x * 7919 + y * 104729)) % 5) - 2;
            auto channel = [&](double v) {
              v += noise;
              return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            return Rgb{channel(128 + 90 * std::sin(x * 0.05) * std::cos(y * 0.03)),
                       channel(120 + 80 * std::cos((x + y) * 0.04)),
                       channel(100 + 70 * std::sin(y * 0.06 + 1.0))};
          }};
}

// A window-like picture: flat panels, a frame, dark "text" strokes and an
// anti-aliased edge: a few hundred colours.
inline Recipe Screen() {
  return {
      "Screen", 0, [](int32_t x, int32_t y) {
        if (y < 12) return Rgb{10, 36, static_cast<uint8_t>(106 + x % 128)};  // title bar
        if (x % 40 < 2 || y % 30 < 1) return Rgb{128, 128, 128};              // frames
        if ((y % 30) > 8 && (y % 30) < 20 && (Hash(static_cast<uint32_t>(x / 3 + y * 17)) & 3) == 0)
          return Rgb{0, 0, 0};      // strokes
        return Rgb{212, 208, 200};  // panels
      }};
}

}  // namespace tomarigi::image_writer::testing
