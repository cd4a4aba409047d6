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
