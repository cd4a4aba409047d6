#include "tag/tag.h"

#include <cmath>

#include "clock/title_clock.h"
#include "core/app_state.h"
#include "platform/geometry.h"
#include "resources/tag_face.h"

namespace tomarigi {

namespace {
// Moves of the tag carry NOACTIVATE too, like its z-order changes.
using swp::kZOrderOnly;
constexpr std::uint32_t kMoveAndZOrder = swp::kNoSize | swp::kNoActivate;
constexpr std::uint32_t kMoveOnly = swp::kNoSize | swp::kNoZOrder | swp::kNoActivate;

constexpr WindowHandle TopMostBand(bool topMost) {
  return topMost ? swp::kTopMost : swp::kNoTopMost;
}

// Twips are made whole to the nearest integer, halves to even. The pointer
// can be far outside the label while the tag holds the mouse (wide
// multi-monitor desks), so the result keeps 32 bits.
std::int32_t WholeTwips(float twips) { return static_cast<std::int32_t>(std::lrint(twips)); }

std::u16string AttachedTooltip(std::u16string_view title) {
  std::u16string text(res::kTooltipAttachedBefore);
  text += title;
  text += res::kTooltipAttachedAfter;
  return text;
}
}  // namespace

Tag::Tag(AppState& app, Platform& platform, TagView& view, CaptureView& captureView)
    : app_(app), platform_(platform), view_(view), capture_(app, platform, captureView) {}

void Tag::OnLoad() {
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  const SizeTwips client = view_.ClientSize();
  view_.SetLabelBounds(0, 0, client.width, client.height);
  view_.SetTimerInterval(TimerIntervalFor(app_.settings.timing));
  app_.ownWindows.RegisterOwnWindow(view_.Handle());
  app_.targetWindow = view_.Handle();
}

void Tag::OnClose() {
  if (closed_) return;
  closed_ = true;
  GiveTargetItsTopMostStateBack();
  platform_.PlaceWindow(view_.Handle(), swp::kNoTopMost, 0, 0, 0, 0, kZOrderOnly);
  RestoreTitles(app_.titleClock, platform_, kTitleRestoreWaitMs);
}

// --- Tracking loop ---------------------------------------------------------------

void Tag::OnTick() {
  if (busy || closed_) return;
  if (!menu.fixedTarget) {
    const WindowHandle foreground = platform_.ForegroundWindow();
    if (!app_.ownWindows.IsOwnWindow(foreground)) app_.targetWindow = foreground;
  }
  if (app_.ownWindows.IsOwnWindow(app_.targetWindow)) return;
  if (app_.targetWindow != attachedTarget) Attach();

  if (platform_.WindowExists(app_.targetWindow)) {
    MoveWindow(app_.targetWindow);
    if (menu.titleClock) {
      KeepClock();
    } else {
      RemoveClock();
    }
  } else {
    Detach();
  }
}

bool Tag::IsTopMost(WindowHandle window) {
  return (platform_.ExtendedStyle(window) & kWsExTopMost) != 0;
}

void Tag::GiveTargetItsTopMostStateBack() {
  if (attachedTarget == 0) return;
  platform_.PlaceWindow(attachedTarget, TopMostBand(targetTopMost), 0, 0, 0, 0, kZOrderOnly);
}

void Tag::Attach() {
  GiveTargetItsTopMostStateBack();  // to the window left behind
  targetTopMost = IsTopMost(app_.targetWindow);
  menu.targetTopMost = targetTopMost;
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  view_.SetTooltipText(AttachedTooltip(GetWindowTitle(platform_, app_.targetWindow)));
  menu.windowCommandsEnabled = true;
  attachedTarget = app_.targetWindow;
}

void Tag::Detach() {
  RemoveClock();
  app_.targetWindow = view_.Handle();
  view_.SetTooltipText(res::kTooltipNoTarget);
  menu.fixedTarget = false;
  menu.windowCommandsEnabled = false;
  platform_.PlaceWindow(view_.Handle(), swp::kTop, 0, 0, 0, 0, kMoveOnly);
}

void Tag::KeepClock() {
  const LocalDateTime now = platform_.LocalTime();
  const std::u16string& text =
      clock_.Format(app_.settings.formatText,
                    MakeClockTime(now.year, now.month, now.day, now.hour, now.minute, now.second));
  // Another window that had the clock gets its own title back meanwhile.
  SetTitleClock(app_.titleClock, platform_, app_.targetWindow, text,
                ClockSideFor(app_.settings.clockPosition));
}

void Tag::RemoveClock() {
  SetTitleClock(app_.titleClock, platform_, 0, u"", ClockSide::kBeforeTitle);
}

void Tag::MoveWindow(WindowHandle target) {
  const SizePixels tag = view_.OuterSize();
  const Rect rect = platform_.WindowRect(target);
  anchorX = AnchorFor(app_.settings.positionX, rect.left, rect.right, tag.width);
  anchorY = AnchorFor(app_.settings.positionY, rect.top, rect.bottom, tag.height);
  // Kept on the monitor that holds the target.
  const Point at = KeepInside(anchorX + dragOffsetX, anchorY + dragOffsetY, tag.width, tag.height,
                              platform_.MonitorRect(target));

  if (dragging) return;
  if (menu.targetTopMost) {
    // Above the target, which is itself in the topmost band.
    platform_.PlaceWindow(view_.Handle(), swp::kTopMost, at.x, at.y, 0, 0, kMoveAndZOrder);
  } else {
    platform_.PlaceWindow(view_.Handle(), swp::kTop, at.x, at.y, 0, 0, kMoveOnly);
  }
}

// --- Dragging --------------------------------------------------------------------

void Tag::OnLabelMouseDown(std::int16_t button, float x, float y) {
  if (button != kLeftButton) return;
  dragging = true;
  dragStartX = WholeTwips(x);
  dragStartY = WholeTwips(y);
}

void Tag::OnLabelMouseMove(std::int16_t, float x, float y) {
  if (dragging) DragTo(x, y);
}

void Tag::OnLabelMouseUp(std::int16_t button, float x, float y) {
  if (button == kRightButton) RunMenuCommand(view_.ShowPopupMenu(menu));
  if (!dragging || closed_) return;
  DragTo(x, y);
  Drop();
}

void Tag::OnDragCancelled() {
  if (!dragging || closed_) return;
  Drop();
}

void Tag::Drop() {
  dragging = false;
  if (app_.targetWindow == view_.Handle()) return;
  const Rect tag = platform_.WindowRect(view_.Handle());
  dragOffsetX = tag.left - anchorX;
  dragOffsetY = tag.top - anchorY;
}

void Tag::DragTo(float x, float y) {
  // The grabbed point stays under the pointer: the tag moves by how far the
  // pointer is from where it grabbed the label.
  const DisplayMetrics display = platform_.Display();
  const Rect tag = platform_.WindowRect(view_.Handle());
  const std::int32_t leftTwips = tag.left * display.twipsPerPixelX + WholeTwips(x) - dragStartX;
  const std::int32_t topTwips = tag.top * display.twipsPerPixelY + WholeTwips(y) - dragStartY;
  platform_.PlaceWindow(view_.Handle(), swp::kTop, leftTwips / display.twipsPerPixelX,
                        topTwips / display.twipsPerPixelY, 0, 0, kMoveOnly);
}

void Tag::ResetDragOffset() {
  dragOffsetX = 0;
  dragOffsetY = 0;
}

// --- Commands --------------------------------------------------------------------

void Tag::RunMenuCommand(res::MenuCommand command) {
  switch (command) {
    case res::MenuCommand::kFixTarget: ToggleFixedTarget(); break;
    case res::MenuCommand::kTitleClock: ToggleTitleClock(); break;
    case res::MenuCommand::kTargetTopMost: ToggleTargetTopMost(); break;
    case res::MenuCommand::kCaptureWhole: CaptureTarget(CaptureArea::kWholeWindow); break;
    case res::MenuCommand::kCaptureClient: CaptureTarget(CaptureArea::kClientArea); break;
    case res::MenuCommand::kSettings: ShowSettings(); break;
    case res::MenuCommand::kAbout: ShowAbout(); break;
    case res::MenuCommand::kHarvestTexts: HarvestTexts(); break;
    case res::MenuCommand::kExit: Exit(); break;
    default: break;
  }
}

void Tag::ToggleFixedTarget() { menu.fixedTarget = !menu.fixedTarget; }

void Tag::ToggleTitleClock() { menu.titleClock = !menu.titleClock; }

void Tag::ToggleTargetTopMost() {
  // targetTopMost stays: the window gets its own state back when the tag
  // leaves. The system may refuse the change (an elevated program's
  // window): the check mark shows what the window really is.
  menu.targetTopMost = platform_.SetTopMost(attachedTarget, !menu.targetTopMost);
}

void Tag::CaptureTarget(CaptureArea area) {
  view_.SetShown(false);
  busy = true;
  capture_.Capture(app_.targetWindow, area);
  view_.SetShown(true);
  busy = false;
}

void Tag::ShowAbout() {
  RunModalFrame([this] { view_.ShowAboutBox(); });
}

void Tag::ShowSettings() {
  RunModalFrame([this] {
    // The next tick writes the clock again, with the new format and side.
    RemoveClock();
    if (std::optional<Settings> saved = view_.ShowSettingsDialog()) {
      app_.settings = std::move(*saved);
      ResetDragOffset();
    }
    view_.SetTimerInterval(TimerIntervalFor(app_.settings.timing));
  });
}

void Tag::HarvestTexts() {
  RunModalFrame([this] { view_.ShowHarvestViewer(); });
}

void Tag::Exit() {
  OnClose();
  view_.Destroy();
}

template <typename ShowDialog>
void Tag::RunModalFrame(ShowDialog show) {
  busy = true;
  show();
  busy = false;
  if (closed_) return;
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
}

}  // namespace tomarigi
