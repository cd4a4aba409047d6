// A started program on the fake desktop: the tag loaded and showing, no
// target yet.
#pragma once

#include <gtest/gtest.h>

#include "tag/tag_scene.h"

namespace tomarigi::testing {

// The flags of the tag's moves: never activating, the z-order kept or set.
inline constexpr std::uint32_t kMoveOnly = swp::kNoSize | swp::kNoZOrder | swp::kNoActivate;
inline constexpr std::uint32_t kMoveAndZOrder = swp::kNoSize | swp::kNoActivate;

class TagFixture : public ::testing::Test, public TagScene {
 protected:
  TagFixture() { tag.OnLoad(); }

  WindowHandle AddWindow(std::u16string title, Rect rect, std::int32_t exStyle = 0) {
    return desktop.AddWindow(std::move(title), rect, exStyle);
  }
  // The user brings a window to the front and the timer ticks.
  void Focus(WindowHandle window) {
    desktop.SetForeground(window);
    tag.OnTick();
  }
  // Grabs the label at (x, y) twips, moves the pointer by (dx, dy) pixels
  // and lets go, as the view reports it: while the pointer moves the tag
  // follows, so the pointer ends where it grabbed the label.
  void Drag(float x, float y, int dx, int dy, std::int16_t releasedButton = kLeftButton) {
    tag.OnLabelMouseDown(kLeftButton, x, y);
    tag.OnLabelMouseMove(kLeftButton, x + static_cast<float>(dx) * 15.0f,
                         y + static_cast<float>(dy) * 15.0f);
    tag.OnLabelMouseUp(releasedButton, x, y);
  }
  Rect TagRect() { return desktop.Window(view.Handle()).rect; }
  bool IsTopMost(WindowHandle window) {
    return (desktop.Window(window).exStyle & kWsExTopMost) != 0;
  }
  const std::u16string& Title(WindowHandle window) { return desktop.Find(window)->title; }
  void ResetRecords() {
    desktop.placeWindowCalls.clear();
    desktop.callCount = 0;
  }
};

}  // namespace tomarigi::testing
