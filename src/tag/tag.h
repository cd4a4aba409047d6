// The tag window's behaviour, kept apart from its Win32 view so the fake
// desktop can drive it: the tracking loop, the title clock, dragging, the
// popup menu's own commands and the frame the other commands run in.
#pragma once

#include <cstdint>

#include "clock/clock_format.h"
#include "clock/title_clock.h"
#include "core/command.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "resources/tag_menu.h"
#include "settings/settings.h"
#include "tag/lent_journal.h"
#include "tag/tag_view.h"
#include "tag/window_events.h"

namespace tomarigi {

struct AppState;

// Mouse buttons as the label's handlers receive them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

class Tag {
 public:
  // `settings` is read on every tick: the settings command changes it.
  Tag(AppState& app, const Settings& settings, Platform& platform, TagView& view,
      MenuCommands& commands);

  // Runs before the window first shows: gives back what an earlier run
  // that did not end properly left lent, then topmost, label over the
  // client area, timer started, own window registered, no target yet.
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
  // A window event the view reports. It may come at any moment the thread
  // waits for the system, also in the middle of a tick: it only notes what
  // it means and asks the view for one follow-up, whatever the burst.
  void OnWindowEvent(const WindowEvent& event);
  // The follow-up an event asked for: the tracking loop runs, as on a tick.
  void OnFollowUp();
  // Places the tag at the anchor of `target` plus the drag offset, kept on
  // the target's monitor.
  void PlaceOn(WindowHandle target);

  // Mouse input of the label; x and y in twips relative to the label.
  void OnLabelMouseDown(std::int16_t button, float x, float y);
  void OnLabelMouseMove(std::int16_t button, float x, float y);
  // Any button's release ends a drag; the right button's opens the menu first.
  void OnLabelMouseUp(std::int16_t button, float x, float y);
  // The mouse was taken away mid-drag (another window captured it, the
  // system cancelled modes): the tag is dropped where it stands.
  void OnDragCancelled();

  // The popup menu's commands: the tag's own (the check items and the
  // exit) and, in their frame, those the program wired up.
  void RunMenuCommand(res::MenuCommand command);
  void ToggleFixedTarget();
  void ToggleTitleClock();
  void ToggleTargetTopMost();
  void Exit();

  // The tag goes back onto its anchor: the next tick places it there.
  void ResetDragOffset();

  const TagMenuState& Menu() const { return menu_; }
  // The target the tag is attached to (0 before the first).
  WindowHandle AttachedTarget() const { return attachedTarget_; }
  // The attached target's own always-on-top state when the tag attached.
  bool TargetTopMost() const { return targetTopMost_; }
  // A command is running: ticks do nothing.
  bool Busy() const { return busy_; }
  // The window whose events the view reports (kNoWindow for none).
  WindowHandle WatchedTarget() const { return watched_; }
  // A follow-up is queued and has not run yet.
  bool FollowUpQueued() const { return followUps_.Waiting(); }
  bool Dragging() const { return dragging_; }
  // Where the tag stands without drag offset, in pixels (of the last
  // target's monitor).
  Point Anchor() const { return anchor_; }
  // Where the label was grabbed, in twips.
  Point DragStart() const { return dragStart_; }
  // How far the user dropped the tag from its anchor, in twips.
  Point DragOffset() const { return dragOffset_; }
  // The windows whose titles carry, or may yet carry, the clock.
  const TitleClockState& TitleClock() const { return titleClock_; }

 private:
  // The attached target gets the always-on-top state it had when the tag
  // attached to it, whatever "常に手前" did meanwhile.
  void GiveTargetItsTopMostStateBack();
  bool IsTopMost(WindowHandle window);
  void Attach();
  void Detach();
  // The view reports the events of the target of the moment.
  void Watch(WindowHandle target);
  void KeepClock();
  void RemoveClock();
  void DragTo(float x, float y);
  void Drop();
  void RunInFrame(Command& command);
  void TakeEffect(CommandEffect effect);
  // What other windows hold of the tag's now: the band "常に手前" put the
  // target in, clocks in titles.
  void RecordWhatIsLent();

  AppState& app_;
  const Settings& settings_;
  Platform& platform_;
  TagView& view_;
  MenuCommands& commands_;
  ClockFormatter clock_;
  TitleClockState titleClock_;
  LentJournal journal_;
  LentThings lentNow_;  // what is lent as of the last record, refilled in place
  TagMenuState menu_;
  WindowHandle attachedTarget_ = kNoWindow;
  bool targetTopMost_ = false;
  bool busy_ = false;
  bool dragging_ = false;
  Point anchor_;
  std::int32_t anchorDpi_ = kDefaultDpi;  // the scale of the monitor anchor_ lies on
  Point dragStart_;
  Point dragOffset_;
  bool closed_ = false;
  FollowUps followUps_;
  WindowHandle watched_ = kNoWindow;
  // A target the system reported destroyed: gone on the next run of the
  // loop even if its handle still answers for a moment.
  WindowHandle destroyedTarget_ = kNoWindow;
};

}  // namespace tomarigi
