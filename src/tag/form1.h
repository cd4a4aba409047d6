// The tag window's behaviour, kept apart from its Win32 view so the fake
// desktop can drive it: the tracking loop, dragging, the popup menu's
// commands and the modal command frame.
#pragma once

#include <cstdint>
#include <functional>

#include "clock/clock_format.h"
#include "platform/platform.h"
#include "resources/tag_menu.h"
#include "tag/tag_view.h"

namespace tomarigi {

struct AppState;

inline constexpr std::int32_t kDefaultTimerInterval = 100;

// The interval Timer1 runs at for a stored Timing. A hand-edited value
// below 1 would stop the timer (and with it the whole program), so it
// gives the default instead.
std::int32_t TimerIntervalFor(std::int32_t timing);

// The anchor of the tag's top-left corner for an anchor code (0..4) along
// one axis of the target's rectangle; any other code gives 0.
std::int32_t AnchorFor(std::int32_t code, std::int32_t start, std::int32_t end,
                       std::int32_t tagSize);

// Mouse buttons as the label's handlers receive them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;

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

  // The tracking loop: follows the foreground window (unless fixed),
  // attaches to new targets, notices closed ones, places the tag and keeps
  // the title clock.
  void Timer1_Timer();
  // Places the tag at the anchor of `target` plus the drag offset, kept on
  // the target's monitor.
  void MoveWindow(WindowHandle target);

  // Mouse input of Label1; x and y in twips relative to the label.
  void Label1_MouseDown(std::int16_t button, std::int16_t shift, float x, float y);
  void Label1_MouseMove(std::int16_t button, std::int16_t shift, float x, float y);
  void Label1_MouseUp(std::int16_t button, std::int16_t shift, float x, float y);

  void Menu_WindowSet_Click();
  void Menu_Ravelle_Click();
  void Menu_TopMost_Click();
  void Menu_Version_Click();
  void Menu_Exit_Click();
  void RunMenuCommand(res::MenuCommand command);

  // Fields shared by the tracking loop and the commands.
  TagMenuState menu;
  WindowHandle AttachedTarget = 0;
  bool TargetTopMost = false;
  bool Busy = false;
  bool Dragging = false;
  std::int32_t AnchorX = 0;
  std::int32_t AnchorY = 0;
  std::int16_t DragStartX = 0;
  std::int16_t DragStartY = 0;

 private:
  // The attached target gets the always-on-top state it had when the tag
  // attached to it, whatever "常に手前" did meanwhile.
  void GiveTargetItsTopMostStateBack();
  void Attach();
  void Detach();
  void KeepClock();
  void RemoveClock();
  void DragTo(float x, float y);
  // Busy while the dialog runs, the tag back on top of the topmost band after.
  void RunModalFrame(ModalDialog dialog);

  AppState& app_;
  Platform& platform_;
  TagView& view_;
  ClockFormatter clock_;
  bool unloaded_ = false;
};

}  // namespace tomarigi
