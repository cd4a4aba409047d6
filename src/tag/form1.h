// The tag window's behaviour, kept apart from its Win32 view so the fake
// desktop can drive it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tomarigi {

struct AppState;
class TagView;

inline constexpr std::int32_t kDefaultTimerInterval = 100;

// The interval Timer1 runs at for a stored Timing. A hand-edited value
// below 1 would stop the timer (and with it the whole program), so it
// gives the default instead.
std::int32_t TimerIntervalFor(std::int32_t timing);

class Form1 {
 public:
  Form1(AppState& app, Platform& platform, TagView& view);

  // Runs before the window first shows: topmost, label over the client
  // area, timer started, own window registered, no target yet.
  void Form_Load();
  // Runs once however the window closes (exit command, WM_CLOSE from
  // another program, end of the session); never cancels. Gives the last
  // target its own always-on-top state back, leaves the topmost band and
  // removes the title clock.
  void Form_QueryUnload();
  void Timer1_Timer();

  // Fields shared with the tracking loop and the menu commands.
  WindowHandle AttachedTarget = 0;
  bool TargetTopMost = false;
  bool Busy = false;
  bool Dragging = false;

 private:
  AppState& app_;
  Platform& platform_;
  TagView& view_;
  bool unloaded_ = false;
};

}  // namespace tomarigi
