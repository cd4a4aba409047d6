// Placing rectangles on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tomarigi {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct SizeTwips {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const SizeTwips&, const SizeTwips&) = default;
};

struct SizePixels {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const SizePixels&, const SizePixels&) = default;
};

// The anchor of the tag's top-left corner along one axis of a target from
// `start` to `end`, for a tag `tagSize` long, by its anchor code: 0 just
// outside before the start edge, 1 start edges aligned, 2 centred, 3 end
// edges aligned, 4 just outside after the end edge. A code of a hand-edited
// settings file outside 0..4 anchors at 0, the screen's own edge.
constexpr std::int32_t AnchorFor(std::int32_t code, std::int32_t start, std::int32_t end,
                                 std::int32_t tagSize) {
  switch (code) {
    case 0: return start - tagSize;
    case 1: return start;
    case 2: return start + ((end - start) - tagSize) / 2;
    case 3: return end - tagSize;
    case 4: return end;
    default: return 0;
  }
}

// Twips (1/1440 inch) and pixels at a monitor's dots per inch, rounded to
// the nearest, halves away from zero: the same length converts the same way
// on either side of the origin.
constexpr std::int32_t kTwipsPerInch = 1440;
constexpr std::int32_t ScaledRounded(std::int32_t value, std::int32_t numerator,
                                     std::int32_t denominator) {
  const std::int64_t product = std::int64_t{value} * numerator;
  const std::int64_t half = denominator / 2;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                : (product - half) / denominator);
}
constexpr std::int32_t PixelsFromTwips(std::int32_t twips, std::int32_t dpi) {
  return ScaledRounded(twips, dpi > 0 ? dpi : kDefaultDpi, kTwipsPerInch);
}
constexpr std::int32_t TwipsFromPixels(std::int32_t pixels, std::int32_t dpi) {
  return ScaledRounded(pixels, kTwipsPerInch, dpi > 0 ? dpi : kDefaultDpi);
}

// The top-left corner that keeps a width x height rectangle at (x, y)
// inside `area`, moved as little as possible. The far edges are checked
// last, so a rectangle larger than the area ends at its far edges.
constexpr Point KeepInside(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const Rect& area) {
  if (x < area.left) x = area.left;
  if (y < area.top) y = area.top;
  if (x + width > area.right) x = area.right - width;
  if (y + height > area.bottom) y = area.bottom - height;
  return Point{x, y};
}

}  // namespace tomarigi
