// The tag window as a window of the fake desktop.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "resources/tag_face.h"
#include "tag/tag_view.h"

namespace tomarigi::fake {

class FakeTagView : public TagView {
 public:
  // Client area plus a one-pixel frame, at 96 DPI.
  static constexpr int kOuterWidth = res::kTagClientWidthTwips / 15 + 2;
  static constexpr int kOuterHeight = res::kTagClientHeightTwips / 15 + 2;

  explicit FakeTagView(FakeDesktop& desktop) : desktop_(desktop) {
    const int x = (1280 - kOuterWidth) / 2;
    const int y = (1024 - kOuterHeight) / 2;
    handle_ = desktop.AddWindow(u"", Rect{x, y, x + kOuterWidth, y + kOuterHeight});
    // Per-monitor aware, as the real tag window is.
    desktop.Find(handle_)->sizeAtDpi = [](std::int32_t dpi) { return OuterSizeFor(dpi); };
  }

  WindowHandle Handle() const override { return handle_; }
  SizeTwips ClientSize() const override {
    return {res::kTagClientWidthTwips, res::kTagClientHeightTwips};
  }
  static SizePixels OuterSizeFor(std::int32_t dpi) {
    return {PixelsFromTwips(res::kTagClientWidthTwips, dpi) + 2,
            PixelsFromTwips(res::kTagClientHeightTwips, dpi) + 2};
  }
  SizePixels OuterSizeAt(std::int32_t dpi) const override { return OuterSizeFor(dpi); }
  void SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) override {
    labelBounds = Rect{left, top, left + width, top + height};
  }
  void SetTooltipText(std::u16string_view text) override { tooltip = std::u16string(text); }
  void SetShown(bool shown) override {
    desktop_.Find(handle_)->visible = shown;
    shownChanges.push_back(shown);
  }
  void SetTimerInterval(std::int32_t milliseconds) override { timerInterval = milliseconds; }
  void WatchTarget(WindowHandle target) override { watchedTargets.push_back(target); }
  bool QueueFollowUp() override {
    if (!queueAccepts) return false;
    ++queuedFollowUps;
    return true;
  }
  res::MenuCommand ShowPopupMenu(const TagMenuState& state) override {
    shownMenus.push_back(state);
    return std::exchange(nextMenuChoice, res::MenuCommand::kNone);
  }
  void Destroy() override { destroyed = true; }

  Rect labelBounds;
  std::u16string tooltip{res::kTooltipNoTargetAtStart};
  std::int32_t timerInterval = 0;
  // What the user picks the next time the popup menu opens.
  res::MenuCommand nextMenuChoice = res::MenuCommand::kNone;
  std::vector<TagMenuState> shownMenus;
  bool destroyed = false;
  std::vector<bool> shownChanges;  // hidden (false) and shown again (true)
  // Each window whose events the tag asked for, in order (kNoWindow: none).
  std::vector<WindowHandle> watchedTargets;
  // Follow-ups queued so far; whether the message queue takes another.
  int queuedFollowUps = 0;
  bool queueAccepts = true;

 private:
  FakeDesktop& desktop_;
  WindowHandle handle_ = kNoWindow;
};

}  // namespace tomarigi::fake
