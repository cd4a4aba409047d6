/*
 * Checks what the tag does at load and at close, before any ticking. It joins the topmost band
 * without moving, sizing or activating, registers its window as the program's own, and starts its
 * timer at the stored interval. At close it gives the last target back the band state it had on
 * attaching, then leaves the band itself. Placements are checked through the fake desktop's record
 * of calls.
 */
#include "tag/tag.h"

#include <gtest/gtest.h>

#include "tag/tag_fixture.h"

namespace tomarigi {
namespace {

using fake::PlaceWindowCall;

// The tag built but not yet loaded.
class TagTest : public ::testing::Test, public testing::TagScene {};

TEST_F(TagTest, LoadMakesTheTagTopmostWithoutActivatingIt) {
  tag.OnLoad();
  // Exactly one placement: only a z-order change, with zero position and size.
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0],
            (PlaceWindowCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
}

TEST_F(TagTest, LoadCoversTheClientAreaWithTheLabel) {
  tag.OnLoad();
  // Bounds are in the label's own units, not the outer pixel size of the tag.
  EXPECT_EQ(view.labelBounds, (Rect{0, 0, 2490, 330}));
  EXPECT_EQ(view.tooltip, u"現在取り付け先はありません");
}

TEST_F(TagTest, LoadRegistersTheTagAndStartsWithoutTarget) {
  tag.OnLoad();
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
  EXPECT_EQ(app.ownWindows.Slot(1), view.Handle());
  // kNoWindow counts as the program's own, so a foreground of none never becomes a target.
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(kNoWindow));
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(app.targetWindow, kNoWindow);
}

TEST_F(TagTest, TimerRunsAtTheStoredInterval) {
  settings.timing = 250;
  tag.OnLoad();
  EXPECT_EQ(view.timerInterval, 250);
}

TEST(TagShutdownTest, GivesTheLastTargetItsOwnTopmostStateBack) {
  // Both starting states, so a restore cannot pass by always clearing or always setting the bit.
  for (const bool wasTopMost : {false, true}) {
    testing::TagScene scene;
    scene.tag.OnLoad();
    const WindowHandle target =
        scene.desktop.AddWindow(u"メモ帳", Rect{100, 100, 500, 400}, wasTopMost ? kWsExTopMost : 0);
    scene.desktop.SetForeground(target);
    scene.tag.OnTick();
    scene.tag.ToggleTargetTopMost();  // "常に手前" changed it meanwhile
    ASSERT_NE((scene.desktop.Window(target).exStyle & kWsExTopMost) != 0, wasTopMost);
    scene.desktop.placeWindowCalls.clear();

    scene.tag.OnClose();
    // The target is restored first and the tag leaves the band second, in this order.
    ASSERT_EQ(scene.desktop.placeWindowCalls.size(), 2u);
    EXPECT_EQ(scene.desktop.placeWindowCalls[0],
              (PlaceWindowCall{target, wasTopMost ? swp::kTopMost : swp::kNoTopMost, 0, 0, 0, 0,
                               swp::kZOrderOnly}));
    EXPECT_EQ(
        scene.desktop.placeWindowCalls[1],
        (PlaceWindowCall{scene.view.Handle(), swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
    EXPECT_EQ((scene.desktop.Window(target).exStyle & kWsExTopMost) != 0, wasTopMost);
  }
}

TEST_F(TagTest, ShutdownWithoutAnyTargetOnlyLeavesTheTopmostBand) {
  tag.OnLoad();
  desktop.placeWindowCalls.clear();
  tag.OnClose();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0].window, view.Handle());
  EXPECT_FALSE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
}

TEST_F(TagTest, ShutdownRunsOnceWhicheverWayTheWindowCloses) {
  // WM_ENDSESSION and a later WM_CLOSE both reach the tag.
  tag.OnLoad();
  desktop.placeWindowCalls.clear();
  tag.OnClose();
  tag.OnClose();
  // The second close adds no call, so the work runs once however many close paths reach the tag.
  EXPECT_EQ(desktop.placeWindowCalls.size(), 1u);
}

TEST_F(TagTest, NothingIsSavedAtStartOrExit) {
  tag.OnLoad();
  tag.OnClose();
  // Neither start nor close writes any file when nothing was lent.
  EXPECT_EQ(desktop.fileWrites, 0);
}

}  // namespace
}  // namespace tomarigi
