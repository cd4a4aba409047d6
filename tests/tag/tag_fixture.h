// A started program on the fake desktop: settings loaded, the tag window
// loaded and showing, no target yet.
#pragma once

#include <gtest/gtest.h>

#include "capture/fake_capture_view.h"
#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"
#include "tag/fake_tag_view.h"
#include "tag/tag.h"

namespace tomarigi::testing {

// The flags of the tag's moves: never activating, the z-order kept or set.
inline constexpr std::uint32_t kMoveOnly = swp::kNoSize | swp::kNoZOrder | swp::kNoActivate;
inline constexpr std::uint32_t kMoveAndZOrder = swp::kNoSize | swp::kNoActivate;

class TagFixture : public ::testing::Test {
 protected:
  static constexpr int kTagWidth = fake::FakeTagView::kOuterWidth;    // 168
  static constexpr int kTagHeight = fake::FakeTagView::kOuterHeight;  // 24

  TagFixture() : view(desktop), captureView(desktop), tag(app, desktop, view, captureView) {
    InitializeApp(app, desktop);
    tag.OnLoad();
  }

  WindowHandle AddWindow(std::u16string title, Rect rect, std::int32_t exStyle = 0) {
    return desktop.AddWindow(std::move(title), rect, exStyle);
  }
  // The user brings a window to the front and the timer ticks.
  void Focus(WindowHandle window) {
    desktop.SetForeground(window);
    tag.OnTick();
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

  fake::FakeDesktop desktop;
  AppState app;
  fake::FakeTagView view;
  fake::FakeCaptureView captureView;
  Tag tag;
};

}  // namespace tomarigi::testing
