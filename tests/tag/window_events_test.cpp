// The window events the tag follows between its timer's ticks: which of
// them matter for which target, a burst of them run as one pass of the
// tracking loop, and a pass run as the timer's tick would run it.
#include <gtest/gtest.h>

#include "tag/tag_fixture.h"
#include "tag/window_events.h"

namespace tomarigi {
namespace {

constexpr WindowHandle kTarget{0x1234};
constexpr WindowHandle kOther{0x5678};
constexpr std::int32_t kObjectClient = -4;  // OBJID_CLIENT
constexpr std::int32_t kObjectCaret = -8;   // OBJID_CARET
constexpr std::uint32_t kObjectShow = 0x8002;

// The object and child default to the whole window itself, so a call with only an event and a
// window stands for the window, not one of its parts or children.
WindowEvent Event(std::uint32_t event, WindowHandle window,
                  std::int32_t object = win_event::kObjectWindow,
                  std::int32_t child = win_event::kChildSelf) {
  return WindowEvent{event, window, object, child};
}

TEST(WindowEventMeaning, TheTargetsOwnMovesAndMinimisingMatter) {
  for (const std::uint32_t event :
       {win_event::kLocationChange, win_event::kMinimizeStart, win_event::kMinimizeEnd}) {
    // The last argument tells MeaningOf whether the target is fixed; the target's own moves and
    // minimising count either way.
    EXPECT_EQ(MeaningOf(Event(event, kTarget), kTarget, false), EventMeaning::kTargetMay) << event;
    EXPECT_EQ(MeaningOf(Event(event, kTarget), kTarget, true), EventMeaning::kTargetMay) << event;
  }
  // Destruction has a meaning of its own, kTargetGone, rather than kTargetMay.
  EXPECT_EQ(MeaningOf(Event(win_event::kDestroy, kTarget), kTarget, false),
            EventMeaning::kTargetGone);
}

TEST(WindowEventMeaning, OtherWindowsPartsAndChildrenDoNot) {
  for (const std::uint32_t event : {win_event::kLocationChange, win_event::kMinimizeStart,
                                    win_event::kMinimizeEnd, win_event::kDestroy}) {
    EXPECT_EQ(MeaningOf(Event(event, kOther), kTarget, false), EventMeaning::kNothing) << event;
    // An event with the target's handle but naming a part of it, here the caret, is still not the
    // target's event.
    EXPECT_EQ(MeaningOf(Event(event, kTarget, kObjectCaret), kTarget, false),
              EventMeaning::kNothing)
        << event;
    EXPECT_EQ(MeaningOf(Event(event, kTarget, kObjectClient), kTarget, false),
              EventMeaning::kNothing)
        << event;
    // A child id other than kChildSelf makes the event a child's, so it is ignored as well.
    EXPECT_EQ(MeaningOf(Event(event, kTarget, win_event::kObjectWindow, 3), kTarget, false),
              EventMeaning::kNothing)
        << event;
    // Without a target no window's events are the target's.
    EXPECT_EQ(MeaningOf(Event(event, kNoWindow), kNoWindow, false), EventMeaning::kNothing)
        << event;
  }
  // An event number outside the ones weighed above means nothing, even for the target.
  EXPECT_EQ(MeaningOf(Event(kObjectShow, kTarget), kTarget, false), EventMeaning::kNothing);
}

TEST(WindowEventMeaning, TheForegroundMattersUnlessTheTargetIsFixed) {
  // The foreground event counts whichever window it names, kNoWindow included, and also when there
  // is no target; only a fixed target turns it off.
  for (const WindowHandle window : {kTarget, kOther, kNoWindow}) {
    EXPECT_EQ(MeaningOf(Event(win_event::kForeground, window), kTarget, false),
              EventMeaning::kTargetMay);
    EXPECT_EQ(MeaningOf(Event(win_event::kForeground, window), kNoWindow, false),
              EventMeaning::kTargetMay);
    EXPECT_EQ(MeaningOf(Event(win_event::kForeground, window), kTarget, true),
              EventMeaning::kNothing);
  }
}

// Ask answers true only when no follow-up is already waiting, and Done clears that; so a burst of
// asks yields one queued follow-up, and the next ask after Done queues again.
TEST(FollowUpsTest, OneIsQueuedUntilItHasRun) {
  FollowUps followUps;
  EXPECT_TRUE(followUps.Ask());
  EXPECT_FALSE(followUps.Ask());
  EXPECT_TRUE(followUps.Waiting());
  followUps.Done();
  EXPECT_FALSE(followUps.Waiting());
  EXPECT_TRUE(followUps.Ask());
}

class WindowEventsTest : public testing::TagFixture {
 protected:
  void Report(std::uint32_t event, WindowHandle window,
              std::int32_t object = win_event::kObjectWindow,
              std::int32_t child = win_event::kChildSelf) {
    tag.OnWindowEvent(Event(event, window, object, child));
  }
  // The message loop comes to the queued follow-up.
  void RunFollowUp() {
    // A failed assertion here ends only this helper, so the calling test goes on and reports its
    // own failures too.
    ASSERT_TRUE(tag.FollowUpQueued());
    tag.OnFollowUp();
  }
  Point TagPlace() { return Point{TagRect().left, TagRect().top}; }
  static Point PlaceAbove(const Rect& target) {
    // The tag is centred over the target and sits just above its top edge; for {120, 120, 520,
    // 420} the width is 400, so the tag's left is 120 + (400 - kTagWidth) / 2 and its top is 120 -
    // kTagHeight.
    return Point{target.left + (target.Width() - kTagWidth) / 2, target.top - kTagHeight};
  }
};

TEST_F(WindowEventsTest, ABurstOfMovesIsOneMoveOfTheTag) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  // Focusing makes its own desktop calls; clearing the records keeps them out of the counts below.
  ResetRecords();
  // The user drags the window: every step reports; nothing moves yet.
  for (int step = 1; step <= 20; ++step) {
    desktop.Find(notepad)->rect = Rect{100 + step, 100 + step, 500 + step, 400 + step};
    Report(win_event::kLocationChange, notepad);
  }
  // Twenty reports queue a single follow-up, since each ask after the first finds one waiting.
  EXPECT_EQ(view.queuedFollowUps, 1);
  // Reporting alone touches the desktop not at all; all reading and placing waits for the
  // follow-up.
  EXPECT_EQ(desktop.callCount, 0);
  RunFollowUp();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0].window, view.Handle());
  // The tag goes by the window's last rect, the one from step 20, not by any step in between.
  EXPECT_EQ(TagPlace(), PlaceAbove(Rect{120, 120, 520, 420}));
  EXPECT_FALSE(tag.FollowUpQueued());
  // The next move is a burst of its own.
  Report(win_event::kLocationChange, notepad);
  // queuedFollowUps counts across the test, so a second burst raises it to 2.
  EXPECT_EQ(view.queuedFollowUps, 2);
}

TEST_F(WindowEventsTest, EventsOfOtherWindowsAndOfTheTargetsPartsAreIgnored) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  const WindowHandle other = AddWindow(u"他", Rect{600, 100, 900, 400});
  Focus(notepad);
  for (const std::uint32_t event : {win_event::kLocationChange, win_event::kMinimizeStart,
                                    win_event::kMinimizeEnd, win_event::kDestroy}) {
    Report(event, other);
    Report(event, notepad, kObjectCaret);
    Report(event, notepad, win_event::kObjectWindow, 1);
  }
  EXPECT_EQ(view.queuedFollowUps, 0);
  // None of the destroy reports above named the target itself, so it is kept.
  EXPECT_EQ(app.targetWindow, notepad);
}

TEST_F(WindowEventsTest, AForegroundChangeAttachesAtOnce) {
  const WindowHandle first = AddWindow(u"一", Rect{100, 100, 500, 400});
  const WindowHandle second = AddWindow(u"二", Rect{600, 500, 1000, 800});
  Focus(first);
  // The desktop is made to agree with the event before the event is reported.
  desktop.SetForeground(second);
  Report(win_event::kForeground, second);
  RunFollowUp();
  EXPECT_EQ(tag.AttachedTarget(), second);
  EXPECT_EQ(TagPlace(), PlaceAbove(Rect{600, 500, 1000, 800}));
}

TEST_F(WindowEventsTest, TheTargetsDestructionClearsTheTarget) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  desktop.CloseWindow(notepad);
  Report(win_event::kDestroy, notepad);
  RunFollowUp();
  EXPECT_EQ(app.targetWindow, kNoWindow);
  EXPECT_EQ(view.tooltip, res::kTooltipNoTarget);
  // With no target the tag is placed at {0, 0}.
  EXPECT_EQ(TagPlace(), (Point{0, 0}));
}

TEST_F(WindowEventsTest, AFixedTargetReportedDestroyedIsLeftWhileItsHandleStillAnswers) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  tag.ToggleFixedTarget();
  Report(win_event::kDestroy, notepad);
  RunFollowUp();
  EXPECT_EQ(app.targetWindow, kNoWindow);
  // Clearing the target also drops the fixed flag, so the menu no longer shows a fixed target.
  EXPECT_FALSE(tag.Menu().fixedTarget);
  // Only once: a later window given the same handle is a target like any other.
  Focus(notepad);
  EXPECT_EQ(app.targetWindow, notepad);
}

TEST_F(WindowEventsTest, WithAFixedTargetOnlyItsOwnEventsMoveTheTag) {
  const WindowHandle fixed = AddWindow(u"固定", Rect{100, 100, 500, 400});
  const WindowHandle other = AddWindow(u"他", Rect{600, 500, 1000, 800});
  Focus(fixed);
  tag.ToggleFixedTarget();
  desktop.SetForeground(other);
  Report(win_event::kForeground, other);
  Report(win_event::kLocationChange, other);
  // While the target is fixed, another window coming forward or moving queues nothing.
  EXPECT_EQ(view.queuedFollowUps, 0);
  desktop.Find(fixed)->rect = Rect{200, 300, 600, 600};
  Report(win_event::kLocationChange, fixed);
  RunFollowUp();
  EXPECT_EQ(app.targetWindow, fixed);
  EXPECT_EQ(TagPlace(), PlaceAbove(Rect{200, 300, 600, 600}));
}

TEST_F(WindowEventsTest, MinimisingAndRestoringMoveTheTagAsATickWould) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  // With the window at this rect once minimising starts, the tag goes to {0, 0}, as it does with
  // no target.
  desktop.Find(notepad)->rect = Rect{-32000, -32000, -31840, -31973};
  Report(win_event::kMinimizeStart, notepad);
  RunFollowUp();
  EXPECT_EQ(TagPlace(), (Point{0, 0}));
  desktop.Find(notepad)->rect = Rect{100, 100, 500, 400};
  Report(win_event::kMinimizeEnd, notepad);
  RunFollowUp();
  EXPECT_EQ(TagPlace(), PlaceAbove(Rect{100, 100, 500, 400}));
}

TEST_F(WindowEventsTest, TheViewReportsTheEventsOfTheTargetOfTheMoment) {
  const WindowHandle first = AddWindow(u"一", Rect{100, 100, 500, 400});
  const WindowHandle second = AddWindow(u"二", Rect{600, 500, 1000, 800});
  Focus(first);
  // Focusing the same window twice records it once; watchedTargets holds only changes.
  Focus(first);
  Focus(second);
  desktop.CloseWindow(second);
  // The tick finds the closed target and clears it, which records kNoWindow.
  tag.OnTick();
  EXPECT_EQ(tag.WatchedTarget(), kNoWindow);
  Focus(first);
  // Closing the tag stops the watch, which adds a last kNoWindow.
  tag.OnClose();
  EXPECT_EQ(view.watchedTargets,
            (std::vector<WindowHandle>{first, second, kNoWindow, first, kNoWindow}));
}

TEST_F(WindowEventsTest, AFollowUpDuringACommandDoesWhatTheTickDoes) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  const Point before = TagPlace();
  desktop.Find(notepad)->rect = Rect{300, 300, 700, 600};
  commands.whileModal = [&] {
    Report(win_event::kLocationChange, notepad);
    RunFollowUp();  // a dialog's message loop comes to it
    // During the modal command the follow-up moves nothing, as the tick would not.
    EXPECT_EQ(TagPlace(), before);
  };
  tag.RunMenuCommand(res::MenuCommand::kAbout);
  // The first tick after the command places the tag by the window's new rect.
  tag.OnTick();
  EXPECT_EQ(TagPlace(), PlaceAbove(Rect{300, 300, 700, 600}));
}

TEST_F(WindowEventsTest, AFullMessageQueueLetsTheNextEventTryAgain) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  // While the queue refuses, nothing counts as queued, so the next event asks again instead of
  // waiting on a follow-up that never comes.
  view.queueAccepts = false;
  Report(win_event::kLocationChange, notepad);
  EXPECT_FALSE(tag.FollowUpQueued());
  view.queueAccepts = true;
  Report(win_event::kLocationChange, notepad);
  EXPECT_EQ(view.queuedFollowUps, 1);
}

TEST_F(WindowEventsTest, AClosedTagTakesNoEvents) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  tag.OnClose();
  Report(win_event::kLocationChange, notepad);
  Report(win_event::kForeground, notepad);
  // After OnClose neither moves nor foreground changes queue a follow-up.
  EXPECT_EQ(view.queuedFollowUps, 0);
}

}  // namespace
}  // namespace tomarigi
