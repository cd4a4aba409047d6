// The tracking loop: which window is the target, attaching and leaving,
// where the tag goes, and the title clock on each tick.
#include <gtest/gtest.h>

#include "tag/tag_fixture.h"

namespace tomarigi {
namespace {

using fake::PlaceWindowCall;

class TrackingTest : public testing::TagFixture {};

// Neither kNoWindow nor the tag's own window is ever attached, so no placement is made and the
// window commands stay disabled.
TEST_F(TrackingTest, NothingHappensWithoutAForeignForegroundWindow) {
  ResetRecords();
  Focus(kNoWindow);
  Focus(view.Handle());
  EXPECT_EQ(app.targetWindow, kNoWindow);
  EXPECT_TRUE(desktop.placeWindowCalls.empty());
  EXPECT_FALSE(tag.Menu().windowCommandsEnabled);
}

TEST_F(TrackingTest, OwnWindowsAndNoWindowKeepTheTarget) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  const WindowHandle dialog = AddWindow(u"Tomarigi - バージョン情報", Rect{0, 0, 200, 100});
  app.ownWindows.RegisterOwnWindow(dialog);
  // Each foreground is one the program treats as its own or as none, so the earlier target stays
  // both current and attached.
  for (const WindowHandle foreground : {view.Handle(), dialog, kNoWindow}) {
    Focus(foreground);
    EXPECT_EQ(app.targetWindow, notepad);
    EXPECT_EQ(tag.AttachedTarget(), notepad);
  }
}

TEST_F(TrackingTest, AttachingTakesTheTargetsStateAndShowsItsTitle) {
  const WindowHandle pinned = AddWindow(u"付箋", Rect{100, 100, 500, 400}, kWsExTopMost);
  ResetRecords();
  Focus(pinned);
  EXPECT_EQ(tag.AttachedTarget(), pinned);
  EXPECT_TRUE(tag.TargetTopMost());
  EXPECT_TRUE(tag.Menu().targetTopMost);
  EXPECT_TRUE(tag.Menu().windowCommandsEnabled);
  EXPECT_EQ(view.tooltip, u"現在、付箋に取り付け中");
  // The move that follows is not checked; only the first call, the re-entry into the band, is.
  ASSERT_GE(desktop.placeWindowCalls.size(), 2u);
  // The tag goes back on top of the topmost band, then moves.
  EXPECT_EQ(desktop.placeWindowCalls[0],
            (PlaceWindowCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
}

TEST_F(TrackingTest, TheWindowLeftBehindGetsItsOwnTopmostStateBack) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400}, kWsExTopMost);
  Focus(a);
  tag.ToggleTargetTopMost();  // the user makes A always-on-top
  EXPECT_TRUE(IsTopMost(a));
  Focus(b);
  // Leaving A restores the non-topmost state it had on attaching, not the state the user gave it.
  EXPECT_FALSE(IsTopMost(a));
  EXPECT_TRUE(tag.Menu().targetTopMost);  // B's own state
  Focus(a);
  // B is restored to the topmost state it had on attaching, so it keeps the bit.
  EXPECT_TRUE(IsTopMost(b));  // B had it before: it keeps it
  EXPECT_FALSE(tag.Menu().targetTopMost);
}

TEST_F(TrackingTest, TheTooltipKeepsTheTitleOfTheMomentOfAttaching) {
  const WindowHandle editor = AddWindow(u"a.txt", Rect{100, 100, 500, 400});
  Focus(editor);
  desktop.Find(editor)->title = u"b.txt";
  Focus(editor);
  // The tooltip is set only on attaching, so a later title change is not shown.
  EXPECT_EQ(view.tooltip, u"現在、a.txtに取り付け中");
}

TEST_F(TrackingTest, DefaultPlaceIsCentredOnTopOfTheTarget) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  // With the 400-wide target, the left edge is 100 + (400 - 168) / 2 = 216 and the top is 100 - 24
  // = 76.
  EXPECT_EQ(tag.Anchor().x, 100 + (400 - kTagWidth) / 2);
  EXPECT_EQ(tag.Anchor().y, 100 - kTagHeight);
  EXPECT_EQ(TagRect().left, tag.Anchor().x);
  EXPECT_EQ(TagRect().top, tag.Anchor().y);
  // The target moves and grows: the tag follows on the next tick.
  desktop.Find(notepad)->rect = Rect{300, 250, 900, 700};
  tag.OnTick();
  // For the 600-wide target this gives 300 + 216 = 516 and a top of 226.
  EXPECT_EQ(TagRect().left, 300 + (600 - kTagWidth) / 2);
  EXPECT_EQ(TagRect().top, 250 - kTagHeight);
}

TEST_F(TrackingTest, PlacesAreKeptOnTheScreen) {
  const struct {
    const char* name;
    std::int32_t positionX, positionY;
    Rect target;
    int x, y;
  } cases[] = {
      {"minimized target", 2, 0, Rect{-32000, -32000, -31840, -31973}, 0, 0},
      {"maximized target, tag above", 2, 0, Rect{-8, -8, 1288, 1000}, -8 + (1296 - kTagWidth) / 2,
       0},
      {"right of a target at the right edge", 4, 1, Rect{1000, 100, 1300, 400}, 1280 - kTagWidth,
       100},
      {"below a target at the bottom", 1, 4, Rect{100, 700, 500, 1020}, 100, 1024 - kTagHeight},
      {"unknown codes", 7, 9, Rect{100, 100, 500, 400}, 0, 0},
  };
  // The cases are traced with the tag at 168 x 24. A minimized target is placed at 0, 0. A
  // maximized target centres to 556 with its top clamped to 0. A tag right of a target at the
  // right edge stops at 1280 - 168 = 1112. A tag below a target at the bottom stops at 1024 - 24 =
  // 1000. Unknown codes put each coordinate at 0.
  for (const auto& c : cases) {
    settings.positionX = c.positionX;
    settings.positionY = c.positionY;
    const WindowHandle target = AddWindow(u"窓", c.target);
    Focus(target);
    EXPECT_EQ(TagRect().left, c.x) << c.name;
    EXPECT_EQ(TagRect().top, c.y) << c.name;
  }
}

TEST_F(TrackingTest, OffsetsApplyEvenToUnknownCodes) {
  settings.positionX = 7;
  Focus(AddWindow(u"窓", Rect{100, 100, 500, 400}));
  // 5 and 9 pixels, reported as 75 and 135 twips by Drag.
  Drag(600, 150, 5, 9);
  tag.OnTick();
  // With an unknown horizontal code the base is 0, so only the offset of 5 remains, while y
  // follows the default vertical code.
  EXPECT_EQ(TagRect().left, 5);
  EXPECT_EQ(TagRect().top, 100 - kTagHeight + 9);
}

TEST_F(TrackingTest, ATagLargerThanTheScreenEndsBeforeItsStart) {
  desktop.SetMonitors({Rect{0, 0, 100, 20}});
  Focus(AddWindow(u"窓", Rect{10, 10, 60, 18}));
  // Clamping to the end, 100 - 168 = -68, wins over clamping to the start, so the tag overhangs
  // the left and top edges.
  EXPECT_EQ(TagRect().left, 100 - kTagWidth);
  EXPECT_EQ(TagRect().top, 20 - kTagHeight);
}

TEST_F(TrackingTest, TheTagStaysOnTheMonitorOfItsTarget) {
  const Rect primary{0, 0, 1280, 1024};
  const struct {
    const char* name;
    Rect second;
    Rect target;
    std::int32_t positionX, positionY;
    int x, y;
  } cases[] = {
      {"right of the primary, maximized", Rect{1280, 0, 3200, 1080}, Rect{1272, -8, 3208, 1048}, 2,
       0, 1272 + (1936 - kTagWidth) / 2, 0},
      {"right of the primary, past its right edge", Rect{1280, 0, 3200, 1080},
       Rect{3000, 100, 3300, 400}, 4, 1, 3200 - kTagWidth, 100},
      {"left of the primary, at its left edge", Rect{-1920, 0, 0, 1080},
       Rect{-1920, 200, -1500, 600}, 0, 1, -1920, 200},
      {"left of the primary, maximized", Rect{-1920, 0, 0, 1080}, Rect{-1928, -8, 8, 1048}, 2, 0,
       -1928 + (1936 - kTagWidth) / 2, 0},
      {"above the primary, tag above the target", Rect{0, -1024, 1280, 0},
       Rect{100, -1024, 500, -700}, 1, 0, 100, -1024},
      {"above the primary, below the target", Rect{0, -1024, 1280, 0}, Rect{100, -400, 500, -10}, 1,
       4, 100, -kTagHeight},
  };
  // The tag is clamped to the monitor its target is on. For example, 3200 - 168 = 3032 on the
  // right monitor, and -24 just above the primary for the last case.
  for (const auto& c : cases) {
    desktop.SetMonitors({primary, c.second});
    settings.positionX = c.positionX;
    settings.positionY = c.positionY;
    Focus(AddWindow(u"窓", c.target));
    EXPECT_EQ(TagRect().left, c.x) << c.name;
    EXPECT_EQ(TagRect().top, c.y) << c.name;
  }
}

TEST_F(TrackingTest, TheTagMovesWithTheZOrderItNeeds) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  desktop.Find(notepad)->rect = Rect{100, 110, 500, 410};
  ResetRecords();
  tag.OnTick();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  // The target moved 10 down, so the tag moves to 216, 86. kMoveOnly carries kNoZOrder, so the
  // kTop insert point is ignored.
  EXPECT_EQ(desktop.placeWindowCalls[0],
            (PlaceWindowCall{view.Handle(), swp::kTop, 216, 86, 0, 0, testing::kMoveOnly}));
  desktop.Find(notepad)->rect = Rect{100, 100, 500, 400};
  tag.ToggleTargetTopMost();
  ResetRecords();
  tag.OnTick();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  // Above a topmost target the move must also re-enter the band, so the z-order flag is dropped
  // and kTopMost is given.
  EXPECT_EQ(desktop.placeWindowCalls[0], (PlaceWindowCall{view.Handle(), swp::kTopMost, 216, 76, 0,
                                                          0, testing::kMoveAndZOrder}));
}

TEST_F(TrackingTest, ATagInPlaceIsNotMovedAgainUnlessItMustStayAboveATopmostTarget) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  ResetRecords();
  tag.OnTick();
  // A tag already in place makes no call at all.
  EXPECT_TRUE(desktop.placeWindowCalls.empty());
  // Above an always-on-top target it takes its place in the band on every tick.
  tag.ToggleTargetTopMost();
  tag.OnTick();
  ResetRecords();
  // The first tick after the toggle is skipped because it may move the tag. The second shows the
  // band being re-entered even with nothing to move.
  tag.OnTick();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0].insertAfter, swp::kTopMost);
}

TEST_F(TrackingTest, WhileDraggingTheAnchorIsComputedButTheTagNotMoved) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  tag.OnLabelMouseDown(kLeftButton, 600, 150);
  desktop.Find(notepad)->rect = Rect{200, 200, 600, 500};
  ResetRecords();
  tag.OnTick();
  EXPECT_TRUE(desktop.placeWindowCalls.empty());
  // The anchor follows the target while the tag stays where the pointer holds it.
  EXPECT_EQ(tag.Anchor().x, 200 + (400 - kTagWidth) / 2);
}

TEST_F(TrackingTest, ATickWhileBusyDoesNothing) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  const WindowHandle other = AddWindow(u"他", Rect{0, 0, 10, 10});
  // Runs while the About box is modal. Any Focus then must reach no platform call and keep the
  // target.
  commands.whileModal = [&] {
    ASSERT_TRUE(tag.Busy());
    ResetRecords();
    Focus(other);
    EXPECT_EQ(desktop.callCount, 0);
    EXPECT_EQ(app.targetWindow, notepad);
  };
  tag.RunMenuCommand(res::MenuCommand::kAbout);
}

TEST_F(TrackingTest, FixedModeIgnoresTheForeground) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  tag.ToggleFixedTarget();
  Focus(b);
  EXPECT_EQ(app.targetWindow, a);
  // The position tracks A, so B's focus moved nothing.
  EXPECT_EQ(TagRect().left, 100 + (400 - kTagWidth) / 2);
}

TEST_F(TrackingTest, AClosedTargetSendsTheTagToTheCornerAndEndsFixedMode) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  tag.ToggleFixedTarget();
  desktop.SetForeground(b);
  desktop.CloseWindow(a);
  ResetRecords();
  tag.OnTick();
  // Only the last call is checked: the tag goes to 0, 0 without changing z-order.
  EXPECT_EQ(desktop.placeWindowCalls.back(),
            (PlaceWindowCall{view.Handle(), swp::kTop, 0, 0, 0, 0, testing::kMoveOnly}));
  EXPECT_EQ(TagRect().left, 0);
  EXPECT_EQ(TagRect().top, 0);
  EXPECT_EQ(app.targetWindow, kNoWindow);
  EXPECT_FALSE(tag.Menu().fixedTarget);
  EXPECT_FALSE(tag.Menu().windowCommandsEnabled);
  // Unlike the tooltip set at load, this one ends with a full stop.
  EXPECT_EQ(view.tooltip, u"現在取り付け先はありません。");
  // The attached target stays recorded after the window closes, even though app.targetWindow is
  // cleared.
  EXPECT_EQ(tag.AttachedTarget(), a);  // kept
  // Fixed mode has ended, so the next tick attaches to B, the foreground.
  tag.OnTick();                        // follows the foreground again
  EXPECT_EQ(app.targetWindow, b);
}

TEST_F(TrackingTest, TheDesktopAndTheTaskbarAreTargetsLikeAnyOther) {
  // A window with an empty title is still a target.
  const WindowHandle taskbar = AddWindow(u"", Rect{0, 984, 1280, 1024});
  Focus(taskbar);
  EXPECT_EQ(app.targetWindow, taskbar);
  EXPECT_EQ(TagRect().top, 984 - kTagHeight);
}

TEST_F(TrackingTest, NoCallOfTheTickAsksForActivation) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  tag.ToggleTargetTopMost();
  Focus(b);
  tag.OnTick();
  desktop.CloseWindow(b);
  tag.OnTick();
  tag.RunMenuCommand(res::MenuCommand::kAbout);
  tag.OnClose();
  ASSERT_FALSE(desktop.placeWindowCalls.empty());
  for (const PlaceWindowCall& call : desktop.placeWindowCalls) {
    // Every placement recorded over ticks, closing, a modal command and exit carries kNoActivate.
    EXPECT_TRUE(call.flags & swp::kNoActivate) << "flags " << call.flags;
  }
}

// --- Cost of a tick ---------------------------------------------------------------

TEST_F(TrackingTest, ASteadyTickMakesAtMostFivePlatformCalls) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  ResetRecords();
  tag.OnTick();
  // Foreground, WindowExists, the target's rectangle, its monitor, the tag's move.
  EXPECT_LE(desktop.callCount, 5);
}

TEST_F(TrackingTest, WithTheClockOnASteadyTickReadsTheTitleAndWritesOncePerSecond) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  tag.ToggleTitleClock();
  tag.OnTick();
  ResetRecords();
  const size_t writes = desktop.titleWrites.size();
  tag.OnTick();
  // 17:30:30 is the fake's starting time, so the clock text is unchanged and nothing is written.
  EXPECT_LE(desktop.callCount, 7);  // + the time and one title read
  EXPECT_EQ(desktop.titleWrites.size(), writes);
  // A new second means new clock text, so exactly one title write follows.
  desktop.SetLocalTime({2003, 1, 17, 17, 30, 31});
  tag.OnTick();
  EXPECT_EQ(desktop.titleWrites.size(), writes + 1);
}

TEST_F(TrackingTest, WithTheClockOffASteadyTickDoesNotReadTheTitle) {
  const WindowHandle notepad = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(notepad);
  tag.ToggleTitleClock();
  tag.OnTick();
  tag.ToggleTitleClock();
  // Switching the clock off writes the base title back on this tick.
  tag.OnTick();  // the removal
  EXPECT_EQ(Title(notepad), u"メモ帳");
  // Only after this tick does the title stop being read on every tick.
  tag.OnTick();  // the title is known back: the journal forgets the clock
  ResetRecords();
  desktop.titleReads = 0;
  tag.OnTick();
  EXPECT_EQ(desktop.titleReads, 0);
  EXPECT_LE(desktop.callCount, 5);
}

// --- The title clock on each tick ---------------------------------------------------

TEST_F(TrackingTest, TheClockFollowsTheTargetAndLeavesNoTrace) {
  const WindowHandle a = AddWindow(u"窓A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"窓B", Rect{600, 100, 900, 400});
  Focus(a);
  tag.ToggleTitleClock();
  tag.OnTick();
  // The default format puts a space, the date and time in angle brackets and another space before
  // the title.
  EXPECT_EQ(Title(a), u" <2003/01/17 17:30:30> 窓A");
  Focus(b);  // A gets its title back and B the clock, in the same tick
  EXPECT_EQ(Title(a), u"窓A");
  EXPECT_EQ(Title(b), u" <2003/01/17 17:30:30> 窓B");
  tag.ToggleTitleClock();
  tag.OnTick();
  EXPECT_EQ(Title(b), u"窓B");
}

TEST_F(TrackingTest, TheClockUsesTheFormatAndSideOfTheSettings) {
  settings.formatText = u"[hh:mm]";
  settings.clockPosition = 1;
  const WindowHandle a = AddWindow(u"窓A", Rect{100, 100, 500, 400});
  Focus(a);
  tag.ToggleTitleClock();
  tag.OnTick();
  // Side 1 appends the clock after the title with no space added, since the format supplies none.
  EXPECT_EQ(Title(a), u"窓A[17:30]");
}

TEST_F(TrackingTest, AClosedTargetWithTheClockOnIsLeftAlone) {
  const WindowHandle a = AddWindow(u"窓A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"窓B", Rect{600, 100, 900, 400});
  Focus(a);
  tag.ToggleTitleClock();
  tag.OnTick();
  desktop.CloseWindow(a);
  tag.OnTick();
  // The closed target's title is not touched, and the setting stays on for the next target.
  EXPECT_TRUE(tag.Menu().titleClock);  // stays on for the next target
  Focus(b);
  EXPECT_EQ(Title(b), u" <2003/01/17 17:30:30> 窓B");
}

TEST_F(TrackingTest, ShutdownLeavesNoClockAndNoBorrowedTopmostState) {
  const WindowHandle a = AddWindow(u"窓A", Rect{100, 100, 500, 400});
  Focus(a);
  tag.ToggleTitleClock();
  tag.ToggleTargetTopMost();
  tag.OnTick();
  // Exit also destroys the view, beyond what OnClose is checked for.
  tag.Exit();
  EXPECT_EQ(Title(a), u"窓A");
  EXPECT_FALSE(IsTopMost(a));
  EXPECT_FALSE(IsTopMost(view.Handle()));
  EXPECT_TRUE(view.destroyed);
}

TEST_F(TrackingTest, ABusyTargetGetsTheClockWhenItAnswersAndItsTitleBackAtExit) {
  const WindowHandle a = AddWindow(u"窓A", Rect{100, 100, 500, 400});
  // The window answers title writes only after this many milliseconds.
  desktop.Find(a)->busyForMs = 300;
  Focus(a);
  tag.ToggleTitleClock();
  tag.OnTick();
  // The write is queued rather than waited for, so the tick returns before the title changes.
  EXPECT_EQ(Title(a), u"窓A");  // the write waits for the program; the tick does not
  // Delivers every queued write to busy windows at once.
  desktop.titles.LetBusyProgramsAnswer();
  EXPECT_EQ(Title(a), u" <2003/01/17 17:30:30> 窓A");
  desktop.SetLocalTime({2003, 1, 17, 17, 30, 31});
  // This tick queues a new clock text that is still pending when Exit runs.
  tag.OnTick();  // under way as the program ends
  tag.Exit();
  EXPECT_EQ(Title(a), u"窓A");
  // Exit leaves no window in the title clock's bookkeeping, including the one with a write still
  // pending.
  EXPECT_TRUE(tag.TitleClock().windows.empty());
}

}  // namespace
}  // namespace tomarigi
