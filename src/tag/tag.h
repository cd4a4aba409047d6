// The tag window's behaviour, kept apart from its Win32 view so the fake
// desktop can drive it: the tracking loop, dragging, the popup menu's
// commands and the modal command frame.
#pragma once

#include <cstdint>

#include "capture/capture_command.h"
#include "clock/clock_format.h"
#include "platform/platform.h"
#include "resources/tag_menu.h"
#include "tag/tag_view.h"

namespace tomarigi {

struct AppState;

// Mouse buttons as the label's handlers receive them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

class Tag {
 public:
  Tag(AppState& app, Platform& platform, TagView& view, CaptureView& captureView);

  // Runs before the window first shows: topmost, label over the client
  // area, timer started, own window registered, no target yet.
  void OnLoad();
  // Runs once however the program ends (exit command, WM_CLOSE from
  // another program, end of the session, a quit message); never cancels.
  // Gives the last target its own always-on-top state back, leaves the
  // topmost band and removes the title clock, waiting a bounded time for
  // the titles to arrive.
  void OnClose();

  // The tracking loop: follows the foreground window (unless fixed),
  // attaches to new targets, notices closed ones, places the tag and keeps
  // the title clock.
  void OnTick();
  // Places the tag at the anchor of `target` plus the drag offset, kept on
  // the target's monitor.
  void MoveWindow(WindowHandle target);

  // Mouse input of the label; x and y in twips relative to the label.
  void OnLabelMouseDown(std::int16_t button, float x, float y);
  void OnLabelMouseMove(std::int16_t button, float x, float y);
  // Any button's release ends a drag; the right button's opens the menu first.
  void OnLabelMouseUp(std::int16_t button, float x, float y);
  // The mouse was taken away mid-drag (another window captured it, the
  // system cancelled modes): the tag is dropped where it stands.
  void OnDragCancelled();

  void ToggleFixedTarget();
  void ToggleTitleClock();
  void ToggleTargetTopMost();
  // The capture: the tag hides and tracking pauses while the target's
  // pixels are copied and delivered.
  void CaptureTarget(CaptureArea area);
  void ShowAbout();
  // The settings dialog: the clock leaves the title while it is open; saved
  // settings take effect (the timer's interval at once, the anchors, clock
  // and capture settings from the next tick on) and the drag offset is reset.
  void ShowSettings();
  void HarvestTexts();
  void Exit();
  void RunMenuCommand(res::MenuCommand command);

  // The tag goes back onto its anchor: the next tick places it there.
  void ResetDragOffset();

  // Fields shared by the tracking loop and the commands.
  TagMenuState menu;
  WindowHandle attachedTarget = 0;
  bool targetTopMost = false;  // the attached target's own state when the tag attached
  bool busy = false;
  bool dragging = false;
  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  // Where the label was grabbed, in twips.
  std::int32_t dragStartX = 0;
  std::int32_t dragStartY = 0;
  // How far the user dropped the tag from its anchor, in pixels.
  std::int32_t dragOffsetX = 0;
  std::int32_t dragOffsetY = 0;

 private:
  // The attached target gets the always-on-top state it had when the tag
  // attached to it, whatever "常に手前" did meanwhile.
  void GiveTargetItsTopMostStateBack();
  bool IsTopMost(WindowHandle window);
  void Attach();
  void Detach();
  void KeepClock();
  void RemoveClock();
  void DragTo(float x, float y);
  void Drop();
  // Busy while the dialog runs, the tag back on top of the topmost band after.
  template <typename ShowDialog>
  void RunModalFrame(ShowDialog show);

  AppState& app_;
  Platform& platform_;
  TagView& view_;
  ClockFormatter clock_;
  CaptureCommand capture_;
  bool closed_ = false;
};

}  // namespace tomarigi
