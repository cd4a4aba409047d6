/*
 * Tests the tag form's lifetime on a fake desktop. Loading puts the tag window in the topmost
 * band, places its label, registers it as one of the program's own windows and starts the timer.
 * Unloading gives the last target its recorded topmost state back and takes the tag out of the
 * band. Each test reads the SetWindowPos calls and file writes that the fake desktop records.
 */
#include "tag/form1.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/fake_tag_view.h"

namespace tomarigi {
namespace {

using fake::SetWindowPosCall;

class Form1Test : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the view gets a finished desktop and the form gets
  // both. InitializeApp runs in the body, after all of them exist.
  Form1Test() : view(desktop), form(app, desktop, view) { InitializeApp(app, desktop); }

  fake::FakeDesktop desktop;
  AppState app;
  fake::FakeTagView view;
  Form1 form;
};

TEST_F(Form1Test, LoadMakesTheTagTopmostWithoutActivatingIt) {
  form.Form_Load();
  ASSERT_EQ(desktop.setWindowPosCalls.size(), 1u);
  EXPECT_EQ(desktop.setWindowPosCalls[0],
            (SetWindowPosCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, 0x13}));
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
}

TEST_F(Form1Test, LoadCoversTheClientAreaWithTheLabel) {
  form.Form_Load();
  // The label starts at the client origin. The fake records its bounds as a rectangle.
  EXPECT_EQ(view.labelBounds, (Rect{0, 0, 2490, 330}));
  EXPECT_EQ(view.tooltip, u"現在取り付け先はありません");
}

TEST_F(Form1Test, LoadRegistersTheTagAndStartsWithoutTarget) {
  form.Form_Load();
  // The tag takes slot 1, and handle 0 also counts as an own window. The target starts as the
  // tag's own handle, which is how "no target" is held here.
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
  EXPECT_EQ(app.ownWindows.Slot(1), view.Handle());
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(0));
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(app.TargetWindow, view.Handle());
}

TEST_F(Form1Test, TimerRunsAtTheStoredInterval) {
  app.settings.Timing = 250;
  form.Form_Load();
  EXPECT_EQ(view.timerInterval, 250);
}

TEST(TimerIntervalFor, IntervalsThatWouldStopTheTimerGiveTheDefault) {
  // Positive intervals pass through unchanged, up to at least 60000. Zero or negative values fall
  // back to 100.
  EXPECT_EQ(TimerIntervalFor(1), 1);
  EXPECT_EQ(TimerIntervalFor(5000), 5000);
  EXPECT_EQ(TimerIntervalFor(60000), 60000);
  EXPECT_EQ(TimerIntervalFor(0), 100);
  EXPECT_EQ(TimerIntervalFor(-20), 100);
}

TEST_F(Form1Test, ShutdownGivesTheLastTargetItsOwnTopmostStateBack) {
  for (const bool wasTopMost : {false, true}) {
    const WindowHandle target =
        desktop.AddWindow(u"メモ帳", Rect{100, 100, 500, 400}, wasTopMost ? 0 : kWsExTopMost);
    Form1 tag(app, desktop, view);
    tag.Form_Load();
    tag.AttachedTarget = target;
    tag.TargetTopMost = wasTopMost;
    desktop.setWindowPosCalls.clear();

    tag.Form_QueryUnload();
    // There are exactly two calls, and the order matters: the target is restored first, then the
    // tag leaves the topmost band.
    ASSERT_EQ(desktop.setWindowPosCalls.size(), 2u);
    EXPECT_EQ(desktop.setWindowPosCalls[0],
              (SetWindowPosCall{target, wasTopMost ? swp::kTopMost : swp::kNoTopMost, 0, 0, 0, 0,
                                0x13}));
    EXPECT_EQ(desktop.setWindowPosCalls[1],
              (SetWindowPosCall{view.Handle(), swp::kNoTopMost, 0, 0, 0, 0, 0x13}));
    EXPECT_EQ((desktop.Window(target).exStyle & kWsExTopMost) != 0, wasTopMost);
  }
}

TEST_F(Form1Test, ShutdownWithoutAnyTargetOnlyLeavesTheTopmostBand) {
  form.Form_Load();
  desktop.setWindowPosCalls.clear();
  form.Form_QueryUnload();
  // With the target still the tag itself, no restore call is made for a target.
  ASSERT_EQ(desktop.setWindowPosCalls.size(), 1u);
  EXPECT_EQ(desktop.setWindowPosCalls[0].window, view.Handle());
  EXPECT_FALSE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
}

TEST_F(Form1Test, ShutdownRunsOnceWhicheverWayTheWindowCloses) {
  // WM_ENDSESSION and a later WM_CLOSE both reach the form.
  form.Form_Load();
  desktop.setWindowPosCalls.clear();
  // The second call finds the shutdown already done and places nothing.
  form.Form_QueryUnload();
  form.Form_QueryUnload();
  EXPECT_EQ(desktop.setWindowPosCalls.size(), 1u);
}

TEST_F(Form1Test, NothingIsSavedAtStartOrExit) {
  form.Form_Load();
  form.Form_QueryUnload();
  EXPECT_EQ(desktop.fileWrites, 0);
}

}  // namespace
}  // namespace tomarigi
