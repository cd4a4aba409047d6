#include "tag/tag.h"

#include <cmath>

#include "core/app_state.h"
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

Tag::Tag(AppState& app, const Settings& settings, Platform& platform, TagView& view,
         MenuCommands& commands)
    : app_(app),
      settings_(settings),
      platform_(platform),
      view_(view),
      commands_(commands),
      journal_(platform, app.appFolder + std::u16string(kLentJournalName)) {}

void Tag::OnLoad() {
  // Before the first tick: the target it attaches to must show its own
  // state, not what the earlier run lent it.
  journal_.GiveBackWhatEndedRunsLeft(titleClock_);
  // The titles taken over are sent now; the ticks send them again until
  // they are known to have arrived.
  RemoveClock();
  RecordWhatIsLent();
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  const SizeTwips client = view_.ClientSize();
  view_.SetLabelBounds(0, 0, client.width, client.height);
  view_.SetTimerInterval(TimerIntervalFor(settings_.timing));
  app_.ownWindows.RegisterOwnWindow(view_.Handle());
  app_.targetWindow = kNoWindow;
}

void Tag::OnClose() {
  if (closed_) return;
  closed_ = true;
  Watch(kNoWindow);
  GiveTargetItsTopMostStateBack();
  platform_.PlaceWindow(view_.Handle(), swp::kNoTopMost, 0, 0, 0, 0, kZOrderOnly);
  RestoreTitles(titleClock_, platform_, kTitleRestoreWaitMs);
  // A title that did not arrive in time stays recorded for the next run.
  RecordWhatIsLent();
}

// --- Tracking loop ---------------------------------------------------------------

void Tag::OnTick() {
  if (busy_ || closed_) return;
  if (!menu_.fixedTarget) {
    const WindowHandle foreground = platform_.ForegroundWindow();
    if (!app_.ownWindows.IsOwnWindow(foreground)) app_.targetWindow = foreground;
  }
  if (app_.ownWindows.IsOwnWindow(app_.targetWindow)) return;
  if (app_.targetWindow != attachedTarget_) Attach();

  const bool destroyed = app_.targetWindow != kNoWindow && app_.targetWindow == destroyedTarget_;
  destroyedTarget_ = kNoWindow;
  if (!destroyed && platform_.WindowExists(app_.targetWindow)) {
    PlaceOn(app_.targetWindow);
    if (menu_.titleClock) {
      KeepClock();
    } else {
      RemoveClock();
    }
  } else {
    Detach();
  }
  RecordWhatIsLent();
  Watch(app_.targetWindow);
}

void Tag::OnWindowEvent(const WindowEvent& event) {
  if (closed_) return;
  const EventMeaning meaning = MeaningOf(event, app_.targetWindow, menu_.fixedTarget);
  if (meaning == EventMeaning::kNothing) return;
  if (meaning == EventMeaning::kTargetGone) destroyedTarget_ = event.window;
  // A full queue takes no follow-up: the next event tries again, and the
  // timer runs the loop meanwhile.
  if (followUps_.Ask() && !view_.QueueFollowUp()) followUps_.Done();
}

void Tag::OnFollowUp() {
  followUps_.Done();
  OnTick();
}

void Tag::Watch(WindowHandle target) {
  if (target == watched_) return;
  watched_ = target;
  view_.WatchTarget(target);
}

bool Tag::IsTopMost(WindowHandle window) {
  return (platform_.ExtendedStyle(window) & kWsExTopMost) != 0;
}

void Tag::GiveTargetItsTopMostStateBack() {
  if (attachedTarget_ == kNoWindow) return;
  platform_.PlaceWindow(attachedTarget_, TopMostBand(targetTopMost_), 0, 0, 0, 0, kZOrderOnly);
}

void Tag::Attach() {
  GiveTargetItsTopMostStateBack();  // to the window left behind
  targetTopMost_ = IsTopMost(app_.targetWindow);
  menu_.targetTopMost = targetTopMost_;
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
  view_.SetTooltipText(AttachedTooltip(ReadWindowTitle(platform_, app_.targetWindow)));
  menu_.windowCommandsEnabled = true;
  attachedTarget_ = app_.targetWindow;
}

void Tag::Detach() {
  RemoveClock();
  app_.targetWindow = kNoWindow;
  view_.SetTooltipText(res::kTooltipNoTarget);
  menu_.fixedTarget = false;
  menu_.windowCommandsEnabled = false;
  platform_.PlaceWindow(view_.Handle(), swp::kTop, 0, 0, 0, 0, kMoveOnly);
}

void Tag::KeepClock() {
  const LocalDateTime now = platform_.LocalTime();
  const std::u16string& text =
      clock_.Format(settings_.formatText,
                    MakeClockTime(now.year, now.month, now.day, now.hour, now.minute, now.second));
  // Another window that had the clock gets its own title back meanwhile.
  SetTitleClock(titleClock_, platform_, app_.targetWindow, text,
                ClockSideFor(settings_.clockPosition));
}

void Tag::RemoveClock() { RemoveTitleClock(titleClock_, platform_); }

void Tag::PlaceOn(WindowHandle target) {
  const Rect rect = platform_.WindowRect(target);
  // The tag takes the scale of the monitor it is put on, the target's.
  const Monitor monitor = platform_.MonitorOf(target);
  anchorDpi_ = monitor.dpi;
  const SizePixels tag = view_.OuterSizeAt(monitor.dpi);
  anchor_.x = AnchorFor(settings_.positionX, rect.left, rect.right, tag.width);
  anchor_.y = AnchorFor(settings_.positionY, rect.top, rect.bottom, tag.height);
  // Kept on the monitor that holds the target.
  const Point at = KeepInside(anchor_.x + PixelsFromTwips(dragOffset_.x, monitor.dpi),
                              anchor_.y + PixelsFromTwips(dragOffset_.y, monitor.dpi), tag.width,
                              tag.height, monitor.rect);

  if (dragging_) return;
  if (menu_.targetTopMost) {
    // Above the target, which is itself in the topmost band.
    platform_.PlaceWindow(view_.Handle(), swp::kTopMost, at.x, at.y, 0, 0, kMoveAndZOrder);
  } else {
    // A tag already in place is left alone: the window system handles a
    // move to the same place as fully as any other (about half of an idle
    // tick's time under Wine), and most ticks find the target where it was.
    const Rect now = platform_.WindowRect(view_.Handle());
    if (now.left == at.x && now.top == at.y) return;
    platform_.PlaceWindow(view_.Handle(), swp::kTop, at.x, at.y, 0, 0, kMoveOnly);
  }
}

// --- Dragging --------------------------------------------------------------------

void Tag::OnLabelMouseDown(std::int16_t button, float x, float y) {
  if (button != kLeftButton) return;
  dragging_ = true;
  dragStart_ = Point{WholeTwips(x), WholeTwips(y)};
}

void Tag::OnLabelMouseMove(std::int16_t, float x, float y) {
  if (dragging_) DragTo(x, y);
}

void Tag::OnLabelMouseUp(std::int16_t button, float x, float y) {
  if (button == kRightButton) RunMenuCommand(view_.ShowPopupMenu(menu_));
  if (!dragging_ || closed_) return;
  DragTo(x, y);
  Drop();
}

void Tag::OnDragCancelled() {
  if (!dragging_ || closed_) return;
  Drop();
}

void Tag::Drop() {
  dragging_ = false;
  if (app_.targetWindow == kNoWindow) return;
  const Rect tag = platform_.WindowRect(view_.Handle());
  // Kept in twips: a target moved to a monitor of another scale keeps the
  // tag at the same physical distance from its anchor.
  dragOffset_ = Point{TwipsFromPixels(tag.left - anchor_.x, anchorDpi_),
                      TwipsFromPixels(tag.top - anchor_.y, anchorDpi_)};
}

void Tag::DragTo(float x, float y) {
  // The grabbed point stays under the pointer: the tag moves by how far the
  // pointer is from where it grabbed the label.
  // The label's twips are those of the tag's own monitor.
  const std::int32_t dpi = platform_.MonitorOf(view_.Handle()).dpi;
  const Rect tag = platform_.WindowRect(view_.Handle());
  platform_.PlaceWindow(
      view_.Handle(), swp::kTop, tag.left + PixelsFromTwips(WholeTwips(x) - dragStart_.x, dpi),
      tag.top + PixelsFromTwips(WholeTwips(y) - dragStart_.y, dpi), 0, 0, kMoveOnly);
}

void Tag::ResetDragOffset() { dragOffset_ = Point{}; }

// --- Commands --------------------------------------------------------------------

void Tag::RunMenuCommand(res::MenuCommand command) {
  if (Command* wired = commands_.Find(command)) {
    RunInFrame(*wired);
  } else if (command == res::MenuCommand::kFixTarget) {
    ToggleFixedTarget();
  } else if (command == res::MenuCommand::kTitleClock) {
    ToggleTitleClock();
  } else if (command == res::MenuCommand::kTargetTopMost) {
    ToggleTargetTopMost();
  } else if (command == res::MenuCommand::kExit) {
    Exit();
  }
}

void Tag::ToggleFixedTarget() { menu_.fixedTarget = !menu_.fixedTarget; }

void Tag::ToggleTitleClock() { menu_.titleClock = !menu_.titleClock; }

void Tag::ToggleTargetTopMost() {
  // targetTopMost_ stays: the window gets its own state back when the tag
  // leaves. The system may refuse the change (an elevated program's
  // window): the check mark shows what the window really is.
  menu_.targetTopMost = platform_.SetTopMost(attachedTarget_, !menu_.targetTopMost);
  RecordWhatIsLent();
}

void Tag::RecordWhatIsLent() {
  // Runs on every tick: the record of the last tick is refilled in place,
  // so a steady tick reuses its vectors and title buffers.
  LentThings& lent = lentNow_;
  lent.topMost.clear();
  // Closing gives the band back whether or not the window took it in time.
  if (!closed_ && attachedTarget_ != kNoWindow && menu_.targetTopMost != targetTopMost_) {
    lent.topMost.push_back(LentTopMost{attachedTarget_, targetTopMost_});
  }
  std::size_t count = 0;
  for (const ClockedWindow& clocked : titleClock_.windows) {
    if (clocked.clockLength == 0) continue;
    if (count == lent.clocks.size()) lent.clocks.emplace_back();
    LentClock& clock = lent.clocks[count++];
    clock.window = clocked.window;
    clock.baseTitle.assign(clocked.baseTitle);
    clock.side = clocked.side;
    clock.clockLength = clocked.clockLength;
  }
  lent.clocks.resize(count);
  journal_.Record(lent);
}

void Tag::Exit() {
  OnClose();
  view_.Destroy();
}

void Tag::RunInFrame(Command& command) {
  const CommandFrame frame = command.Frame();
  busy_ = true;
  if (frame.hidesTag) view_.SetShown(false);
  // The next tick writes the clock again.
  if (frame.removesTitleClock) RemoveClock();
  const CommandEffect effect = command.Run(CommandContext{view_.Handle(), app_.targetWindow});
  if (frame.hidesTag) view_.SetShown(true);
  busy_ = false;
  TakeEffect(effect);
  // A dialog may have pushed the tag down within the topmost band.
  if (closed_ || frame.hidesTag) return;
  platform_.PlaceWindow(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, kZOrderOnly);
}

void Tag::TakeEffect(CommandEffect effect) {
  switch (effect) {
    case CommandEffect::kNone: break;
    case CommandEffect::kSettingsChanged:
      // The anchors and the clock take the new settings from the next tick on.
      ResetDragOffset();
      view_.SetTimerInterval(TimerIntervalFor(settings_.timing));
      break;
  }
}

}  // namespace tomarigi
