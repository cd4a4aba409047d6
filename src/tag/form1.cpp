/*
 * Drives the tag window that rides on another program's window. Each timer tick picks a target
 * (the foreground window unless the target is fixed), attaches when it changes, places the tag at
 * an anchor of the target's rectangle plus a stored offset, and keeps or removes the title clock.
 * The label's mouse handlers drag the tag, and on release its new position becomes the offset from
 * the anchor. Menu commands flip flags in menu that the tick reads, and Busy stops ticks while a
 * modal dialog runs.
 */
#include "tag/form1.h"

#include <cmath>

#include "clock/title_clock.h"
#include "core/app_state.h"
#include "resources/tag_window.h"

namespace tomarigi {

namespace {
// Moves of the tag carry NOACTIVATE too, like its z-order changes.
using swp::kZOrderOnly;
constexpr std::uint32_t kMoveAndZOrder = swp::kNoSize | swp::kNoActivate;
constexpr std::uint32_t kMoveOnly = swp::kNoSize | swp::kNoZOrder | swp::kNoActivate;

constexpr WindowHandle TopMostBand(bool topMost) {
  return topMost ? swp::kTopMost : swp::kNoTopMost;
}

// Twips are made whole to the nearest integer, halves to even.
std::int16_t WholeTwips(float twips) { return static_cast<std::int16_t>(std::lrint(twips)); }

std::u16string AttachedTooltip(std::u16string_view title) {
  std::u16string text(res::kTooltipAttachedBefore);
  text += title;
  text += res::kTooltipAttachedAfter;
  return text;
}
}  // namespace

std::int32_t TimerIntervalFor(std::int32_t timing) {
  // For example, 250 stays 250, while 0 or -3 give kDefaultTimerInterval.
  return timing >= 1 ? timing : kDefaultTimerInterval;
}

std::int32_t AnchorFor(std::int32_t code, std::int32_t start, std::int32_t end,
                       std::int32_t tagSize) {
  // With start 100, end 500 and tagSize 80: code 0 gives 20 (just before start), 1 gives 100, 2
  // gives 100 + 320/2 = 260, 3 gives 420 and 4 gives 500 (just past end).
  switch (code) {
    case 0: return start - tagSize;
    case 1: return start;
    case 2: return start + ((end - start) - tagSize) / 2;
    case 3: return end - tagSize;
    case 4: return end;
    default: return 0;
  }
}

Form1::Form1(AppState& app, Platform& platform, TagView& view)
    : app_(app), platform_(platform), view_(view) {}

void Form1::Form_Load() {
  platform_.SetWindowPos(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  const SizeTwips client = view_.ClientSize();
  view_.SetLabelBounds(0, 0, client.width, client.height);
  view_.SetTimerInterval(TimerIntervalFor(app_.settings.Timing));
  app_.ownWindows.RegisterOwnWindow(view_.Handle());
  // The tag's own handle as target means no target: ticks stop at the own-window check until a
  // foreign foreground window replaces it.
  app_.TargetWindow = view_.Handle();
}

void Form1::Form_QueryUnload() {
  // A second call does nothing, so the band and title are given back once.
  if (unloaded_) return;
  unloaded_ = true;
  // The target gets its band back before the tag leaves the topmost band.
  GiveTargetItsTopMostStateBack();
  platform_.SetWindowPos(view_.Handle(), swp::kNoTopMost, 0, 0, 0, 0, kZOrderOnly);
  RestoreTitle(app_, platform_);
}

// --- Tracking loop ---------------------------------------------------------------

void Form1::Timer1_Timer() {
  if (Busy || unloaded_) return;
  // Foreground windows of this program are skipped, so clicking the tag or its dialogs keeps the
  // current target.
  if (!menu.WindowSet) {
    const WindowHandle foreground = platform_.GetForegroundWindow();
    if (!app_.ownWindows.IsOwnWindow(foreground)) app_.TargetWindow = foreground;
  }
  if (app_.ownWindows.IsOwnWindow(app_.TargetWindow)) return;
  // AttachedTarget starts at 0, so the first real target always attaches.
  if (app_.TargetWindow != AttachedTarget) Attach();

  // A target that has closed fails IsWindow, and Detach turns the tag back to having no target.
  if (platform_.IsWindow(app_.TargetWindow)) {
    MoveWindow(app_.TargetWindow);
    if (menu.Ravelle) {
      KeepClock();
    } else if (app_.titleClock.ClockWindow != 0) {
      RemoveClock();
    }
  } else {
    Detach();
  }
}

void Form1::GiveTargetItsTopMostStateBack() {
  if (AttachedTarget == 0) return;
  platform_.SetWindowPos(AttachedTarget, TopMostBand(TargetTopMost), 0, 0, 0, 0, kZOrderOnly);
}

void Form1::Attach() {
  // The window left behind is restored before the new target's own topmost state is read and
  // stored.
  GiveTargetItsTopMostStateBack();  // to the window left behind
  TargetTopMost = (platform_.GetWindowLong(app_.TargetWindow, kGwlExStyle) & kWsExTopMost) != 0;
  // The menu's check starts out showing the target's real state.
  menu.TopMost = TargetTopMost;
  platform_.SetWindowPos(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  view_.SetTooltipText(AttachedTooltip(GetWindowTitle(platform_, app_.TargetWindow)));
  menu.WindowEnabled = true;
  AttachedTarget = app_.TargetWindow;
}

void Form1::Detach() {
  if (menu.Ravelle && app_.titleClock.ClockWindow != 0) RemoveClock();
  app_.TargetWindow = view_.Handle();
  view_.SetTooltipText(res::kTooltipNoTarget);
  // Clearing WindowSet makes the next tick follow the foreground window again.
  menu.WindowSet = false;
  menu.WindowEnabled = false;
  // With kMoveOnly the z-order is kept and the tag is moved to 0, 0.
  platform_.SetWindowPos(view_.Handle(), swp::kTop, 0, 0, 0, 0, kMoveOnly);
}

void Form1::KeepClock() {
  const LocalDateTime now = platform_.LocalTime();
  const std::u16string& text =
      clock_.Format(app_.settings.FormatText,
                    MakeClockTime(now.year, now.month, now.day, now.hour, now.minute, now.second));
  WindowHandle target = app_.TargetWindow;
  // A clock shown on a different window is removed before the current target gets it.
  if (target != app_.titleClock.ClockWindow && app_.titleClock.ClockWindow != 0) RemoveClock();
  SetTitleClock(app_, platform_, target, text);
}

void Form1::RemoveClock() {
  WindowHandle window = 0;
  SetTitleClock(app_, platform_, window, u"");
}

void Form1::MoveWindow(WindowHandle target) {
  const SizePixels tag = view_.OuterSize();
  const Rect rect = platform_.GetWindowRect(target);
  // The anchors are stored so Label1_MouseUp can turn a drop position into offsets.
  AnchorX = AnchorFor(app_.settings.PositionX, rect.left, rect.right, tag.width);
  AnchorY = AnchorFor(app_.settings.PositionY, rect.top, rect.bottom, tag.height);
  std::int32_t x = AnchorX + app_.settings.OffsetX;
  std::int32_t y = AnchorY + app_.settings.OffsetY;

  // Kept on the monitor that holds the target; the far edges are checked
  // last, so a tag larger than the monitor ends before its start.
  const Rect monitor = platform_.MonitorRect(target);
  if (x < monitor.left) x = monitor.left;
  if (y < monitor.top) y = monitor.top;
  // With a monitor from 0 to 1920 and a tag 200 wide, x = 1800 becomes 1720.
  if (x + tag.width > monitor.right) x = monitor.right - tag.width;
  if (y + tag.height > monitor.bottom) y = monitor.bottom - tag.height;

  // During a drag the anchors still follow the target, but the pointer keeps control of the tag's
  // position.
  if (Dragging) return;
  if (menu.TopMost) {
    // Above the target, which is itself in the topmost band.
    platform_.SetWindowPos(view_.Handle(), swp::kTopMost, x, y, 0, 0, kMoveAndZOrder);
  } else {
    platform_.SetWindowPos(view_.Handle(), swp::kTop, x, y, 0, 0, kMoveOnly);
  }
}

// --- Dragging --------------------------------------------------------------------

void Form1::Label1_MouseDown(std::int16_t button, std::int16_t, float x, float y) {
  if (button != kLeftButton) return;
  Dragging = true;
  // The grab point is kept in twips relative to the label, as the handlers receive it.
  DragStartX = WholeTwips(x);
  DragStartY = WholeTwips(y);
}

void Form1::Label1_MouseMove(std::int16_t, std::int16_t, float x, float y) {
  if (Dragging) DragTo(x, y);
}

void Form1::Label1_MouseUp(std::int16_t button, std::int16_t, float x, float y) {
  // A right click shows the menu even during a drag, and its command may close the form, hence the
  // unloaded_ check next.
  if (button == kRightButton) RunMenuCommand(view_.ShowPopupMenu(menu));
  if (!Dragging || unloaded_) return;
  DragTo(x, y);
  Dragging = false;
  // Without a target there is no anchor to measure from, so the offsets stay as they were.
  if (app_.TargetWindow == view_.Handle()) return;
  const Rect tag = platform_.GetWindowRect(view_.Handle());
  // For example, tag.left 300 and AnchorX 260 store OffsetX 40, and the next MoveWindow puts the
  // tag back at 260 + 40.
  app_.settings.OffsetX = tag.left - AnchorX;
  app_.settings.OffsetY = tag.top - AnchorY;
}

void Form1::DragTo(float x, float y) {
  // The grabbed point stays under the pointer: the tag moves by how far the
  // pointer is from where it grabbed the label.
  const DisplayMetrics display = platform_.Display();
  const Rect tag = platform_.GetWindowRect(view_.Handle());
  // With tag.left 100 px, 15 twips per pixel, pointer at 450 twips and DragStartX 300: 1500 + 450
  // - 300 = 1650 twips, so 110 px after integer division.
  const std::int32_t leftTwips = tag.left * display.twipsPerPixelX + WholeTwips(x) - DragStartX;
  const std::int32_t topTwips = tag.top * display.twipsPerPixelY + WholeTwips(y) - DragStartY;
  platform_.SetWindowPos(view_.Handle(), swp::kTop, leftTwips / display.twipsPerPixelX,
                         topTwips / display.twipsPerPixelY, 0, 0, kMoveOnly);
}

// --- Commands --------------------------------------------------------------------

void Form1::RunMenuCommand(res::MenuCommand command) {
  switch (command) {
    case res::MenuCommand::kWindowSet: Menu_WindowSet_Click(); break;
    case res::MenuCommand::kRavelle: Menu_Ravelle_Click(); break;
    case res::MenuCommand::kTopMost: Menu_TopMost_Click(); break;
    case res::MenuCommand::kVersion: Menu_Version_Click(); break;
    case res::MenuCommand::kExit: Menu_Exit_Click(); break;
    // Any other command does nothing here.
    default: break;  // capture, texts and settings come with their features
  }
}

void Form1::Menu_WindowSet_Click() { menu.WindowSet = !menu.WindowSet; }

void Form1::Menu_Ravelle_Click() { menu.Ravelle = !menu.Ravelle; }

void Form1::Menu_TopMost_Click() {
  menu.TopMost = !menu.TopMost;
  // TargetTopMost stays: the window gets its own state back when the tag leaves.
  platform_.SetWindowPos(AttachedTarget, TopMostBand(menu.TopMost), 0, 0, 0, 0, kZOrderOnly);
}

void Form1::Menu_Version_Click() { RunModalFrame(ModalDialog::kAbout); }

void Form1::Menu_Exit_Click() {
  Form_QueryUnload();
  view_.Destroy();
}

void Form1::RunModalFrame(ModalDialog dialog) {
  // While Busy is set, Timer1_Timer returns at once, so the tag stays still during the dialog.
  Busy = true;
  view_.ShowModal(dialog);
  Busy = false;
  // The tag is brought back to the top of the topmost band once the dialog has closed.
  platform_.SetWindowPos(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
}

}  // namespace tomarigi
