// The tag window as a window of the fake desktop.
#pragma once

#include <string>

#include "platform/fake/fake_desktop.h"
#include "resources/tag_window.h"
#include "tag/tag_view.h"

namespace tomarigi::fake {

class FakeTagView : public TagView {
 public:
  // The window's size in pixels is twips / 15 (1440 twips per inch at 96 dpi) plus one pixel of
  // frame on each side. For example, 3000 twips give 202 pixels, placed at left (1280 - 202) / 2 =
  // 539.
  explicit FakeTagView(FakeDesktop& desktop) {
    // Client area plus a one-pixel frame, centred on a 1280 x 1024 display.
    const int width = res::kTagClientWidthTwips / 15 + 2;
    const int height = res::kTagClientHeightTwips / 15 + 2;
    handle_ = desktop.AddWindow(u"", Rect{(1280 - width) / 2, (1024 - height) / 2,
                                          (1280 - width) / 2 + width, (1024 - height) / 2 + height});
  }

  WindowHandle Handle() const override { return handle_; }
  // Reports the client size in twips from the resources, not the window's pixel size, so it never
  // includes the frame.
  SizeTwips ClientSize() const override {
    return {res::kTagClientWidthTwips, res::kTagClientHeightTwips};
  }
  void SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) override {
    // Stored as edges: right is left + width and bottom is top + height.
    labelBounds = Rect{left, top, left + width, top + height};
  }
  void SetTooltipText(std::u16string_view text) override { tooltip = std::u16string(text); }
  void SetTimerInterval(std::int32_t milliseconds) override { timerInterval = milliseconds; }

  Rect labelBounds;
  // Holds the no-target text until SetTooltipText is first called.
  std::u16string tooltip{res::kTooltipNoTargetAtStart};
  // Stays 0 until the tag view sets an interval.
  std::int32_t timerInterval = 0;

 private:
  WindowHandle handle_ = 0;
};

}  // namespace tomarigi::fake
