#include "tag/form1.h"

#include "clock/title_clock.h"
#include "core/app_state.h"
#include "tag/tag_view.h"

namespace tomarigi {

namespace {
// Every repositioning of the tag or of a target carries NOACTIVATE: the
// tag must never take the foreground or the keyboard focus from the user.
constexpr std::uint32_t kZOrderOnly = swp::kNoSize | swp::kNoMove | swp::kNoActivate;
}  // namespace

std::int32_t TimerIntervalFor(std::int32_t timing) {
  return timing >= 1 ? timing : kDefaultTimerInterval;
}

Form1::Form1(AppState& app, Platform& platform, TagView& view)
    : app_(app), platform_(platform), view_(view) {}

void Form1::Form_Load() {
  platform_.SetWindowPos(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  const SizeTwips client = view_.ClientSize();
  view_.SetLabelBounds(0, 0, client.width, client.height);
  view_.SetTimerInterval(TimerIntervalFor(app_.settings.Timing));
  app_.ownWindows.RegisterOwnWindow(view_.Handle());
  app_.TargetWindow = view_.Handle();
}

void Form1::Form_QueryUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (AttachedTarget != 0) {
    platform_.SetWindowPos(AttachedTarget, TargetTopMost ? swp::kTopMost : swp::kNoTopMost, 0, 0,
                           0, 0, kZOrderOnly);
  }
  platform_.SetWindowPos(view_.Handle(), swp::kNoTopMost, 0, 0, 0, 0, kZOrderOnly);
  RestoreTitle(app_, platform_);
}

void Form1::Timer1_Timer() {
  if (Busy) return;
}

}  // namespace tomarigi
