// Which part of a window a capture of the whole window copies.
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/platform.h"

namespace tomarigi {

// The area copied, in screen pixels, and where it starts in the window's
// own device context (whose origin is the window rectangle's corner).
struct FrameArea {
  Rect area;
  Point fromWindowCorner;
  friend bool operator==(const FrameArea&, const FrameArea&) = default;
};

// Modern Windows draws invisible resize borders outside the visible frame:
// the capture is of the frame the user sees, as the compositor reports it.
// That report is only trusted when it is a non-empty part of the window
// rectangle: one that is not (the two measured at different scales, or
// nothing reported, as under Wine) leaves the window rectangle itself.
constexpr FrameArea WholeWindowArea(const Rect& window, const std::optional<Rect>& visibleFrame) {
  if (visibleFrame) {
    const Rect& f = *visibleFrame;
    const bool inside = f.left >= window.left && f.top >= window.top && f.right <= window.right &&
                        f.bottom <= window.bottom;
    if (inside && f.Width() > 0 && f.Height() > 0) {
      return FrameArea{f, Point{f.left - window.left, f.top - window.top}};
    }
  }
  return FrameArea{window, Point{0, 0}};
}

}  // namespace tomarigi
