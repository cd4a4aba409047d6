// dragging the tag, the popup menu and its direct commands, and the modal
// command frame.
#include <gtest/gtest.h>

#include <functional>

#include "tag/tag_fixture.h"

namespace tomarigi {
namespace {

using fake::PlaceWindowCall;
using res::MenuCommand;

// Drag offsets are kept in twips: 15 to the pixel at 96 DPI.
class CommandsTest : public testing::TagFixture {};

// The drag is given in pixels, and the offset is stored as -30 × 15 = -450 twips.
TEST_F(CommandsTest, DroppingTheTagSetsItsOffsetFromTheAnchor) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  Drag(600, 150, -30, 0);
  EXPECT_EQ(tag.DragOffset().x, -30 * 15);
  EXPECT_EQ(tag.DragOffset().y, 0);
  EXPECT_FALSE(tag.Dragging());
  // The same offset on every target from then on.
  const WindowHandle b = AddWindow(u"B", Rect{600, 300, 1000, 700});
  Focus(b);
  // On B the tag sits 30 pixels left of B's anchor. The offset is therefore kept relative to
  // whatever anchor the current target gives, not to window A.
  EXPECT_EQ(TagRect().left, tag.Anchor().x - 30);
  EXPECT_EQ(TagRect().top, tag.Anchor().y);
}

TEST_F(CommandsTest, TheGrabbedPointStaysUnderThePointer) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const Rect before = TagRect();
  // Coordinates from the label are in twips. Each one is rounded to a whole number when the drag
  // starts.
  tag.OnLabelMouseDown(kLeftButton, 600.4f, 150.6f);  // made whole: 600, 151
  EXPECT_EQ(tag.DragStart().x, 600);
  EXPECT_EQ(tag.DragStart().y, 151);
  // The pointer moves +150 and -75 twips from the rounded start. At 15 twips to the pixel, that is
  // 10 pixels right and 5 up.
  tag.OnLabelMouseMove(kLeftButton, 600 + 10 * 15, 151 - 5 * 15);
  EXPECT_EQ(TagRect().left, before.left + 10);
  EXPECT_EQ(TagRect().top, before.top - 5);
  tag.OnTick();  // the loop does not pull the tag back meanwhile
  EXPECT_EQ(TagRect().left, before.left + 10);
}

TEST_F(CommandsTest, APointerFarFromTheLabelMovesTheTagTheRightWay) {
  // The tag holds the mouse while dragged: on a wide desk the pointer can be
  // more than 32,767 twips (about 2,200 pixels) from where it grabbed.
  desktop.SetMonitors({Rect{0, 0, 1280, 1024}, Rect{1280, 0, 7680, 1440}});
  // The second monitor runs from x 1280 to 7680, which leaves room for a move thousands of pixels
  // wide.
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const Rect before = TagRect();
  tag.OnLabelMouseDown(kLeftButton, 600, 150);
  // The deltas are 37,500 and -34,500 twips, both past 32,767 in size. The tag must still move the
  // full 2,500 pixels right and 2,300 up.
  tag.OnLabelMouseMove(kLeftButton, 600 + 2500 * 15, 150 - 2300 * 15);
  EXPECT_EQ(TagRect().left, before.left + 2500);
  EXPECT_EQ(TagRect().top, before.top - 2300);
}

// Each case starts a left-button drag of 20 pixels and then ends it a different way. A
// middle-button release ends a left-button drag too.
TEST_F(CommandsTest, EveryWayTheMouseIsLetGoEndsTheDrag) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const struct {
    const char* how;
    std::function<void(Tag&)> letGo;
  } cases[] = {
      {"middle button released", [](Tag& t) { t.OnLabelMouseUp(kMiddleButton, 600, 150); }},
      {"another window took the mouse", [](Tag& t) { t.OnDragCancelled(); }},
  };
  for (const auto& c : cases) {
    tag.OnLabelMouseDown(kLeftButton, 600, 150);
    tag.OnLabelMouseMove(kLeftButton, 600 + 20 * 15, 150);
    c.letGo(tag);
    EXPECT_FALSE(tag.Dragging()) << c.how;
    // Dropped where it stands: the offset keeps it there.
    EXPECT_EQ(tag.DragOffset().x, 20 * 15) << c.how;
    tag.OnTick();
    EXPECT_EQ(TagRect().left, tag.Anchor().x + 20) << c.how;
    // Clearing the offset and ticking puts the tag back on its anchor, so the next case starts
    // from the same place.
    tag.ResetDragOffset();
    tag.OnTick();
  }
  tag.OnDragCancelled();  // without a drag: nothing happens
  // The earlier reset left the offset at zero, and a cancel with no drag running keeps it there.
  EXPECT_EQ(tag.DragOffset().x, 0);
}

TEST_F(CommandsTest, HalfTwipsAreMadeWholeToEven) {
  // 2.5 rounds down to 2 and 3.5 rounds up to 4: halves go to the nearest even number, not always
  // up.
  tag.OnLabelMouseDown(kLeftButton, 2.5f, 3.5f);
  EXPECT_EQ(tag.DragStart().x, 2);
  EXPECT_EQ(tag.DragStart().y, 4);
}

TEST_F(CommandsTest, DroppingWithoutTargetKeepsTheOffsets) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  // A first drag with a target sets the offset to 7 × 15 = 105 twips.
  Drag(600, 150, 7, 0);
  desktop.CloseWindow(a);
  tag.OnTick();  // no target now
  ASSERT_EQ(app.targetWindow, kNoWindow);
  const Rect before = TagRect();
  // A drag with no target moves the tag 40 and 20 pixels but leaves the stored offsets as they
  // were.
  Drag(600, 150, 40, 20);
  EXPECT_EQ(tag.DragOffset().x, 7 * 15);
  EXPECT_EQ(tag.DragOffset().y, 0);
  EXPECT_EQ(TagRect().left, before.left + 40);  // stays where it was dropped
  EXPECT_EQ(TagRect().top, before.top + 20);
}

TEST_F(CommandsTest, ARightClickShowsTheMenuAndChangesNothingElse) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const Rect before = TagRect();
  // A right press followed by a right release opens the menu once.
  tag.OnLabelMouseDown(kRightButton, 100, 100);
  tag.OnLabelMouseUp(kRightButton, 100, 100);
  ASSERT_EQ(view.shownMenus.size(), 1u);
  EXPECT_FALSE(tag.Dragging());
  EXPECT_EQ(TagRect(), before);
  EXPECT_EQ(tag.DragOffset().x, 0);
}

TEST_F(CommandsTest, ARightReleaseWhileDraggingShowsTheMenuThenDrops) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  // With the right button, the menu opens on release and the drop still runs afterwards, storing
  // 12 × 15 = 180 twips.
  Drag(600, 150, 0, 12, kRightButton);
  EXPECT_EQ(view.shownMenus.size(), 1u);
  EXPECT_EQ(tag.DragOffset().y, 12 * 15);
  EXPECT_FALSE(tag.Dragging());
}

TEST_F(CommandsTest, TheMenuShowsTheProgramsState) {
  tag.OnLabelMouseUp(kRightButton, 0, 0);
  // With no target, the menu's window commands are disabled.
  EXPECT_FALSE(view.shownMenus.back().windowCommandsEnabled);  // no target: window commands off
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}, kWsExTopMost));
  view.nextMenuChoice = MenuCommand::kFixTarget;
  tag.OnLabelMouseUp(kRightButton, 0, 0);
  view.nextMenuChoice = MenuCommand::kTitleClock;
  tag.OnLabelMouseUp(kRightButton, 0, 0);
  tag.OnLabelMouseUp(kRightButton, 0, 0);
  const TagMenuState& shown = view.shownMenus.back();
  EXPECT_TRUE(shown.windowCommandsEnabled);
  EXPECT_TRUE(shown.fixedTarget);
  EXPECT_TRUE(shown.titleClock);
  // The target was created with the topmost style, and the menu shows that without any command
  // having run.
  EXPECT_TRUE(shown.targetTopMost);
}

TEST_F(CommandsTest, ToggleCommands) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  // Each pass runs both toggles once, so the first pass turns them on and the second turns them
  // off.
  for (const bool expected : {true, false}) {
    tag.RunMenuCommand(MenuCommand::kFixTarget);
    tag.RunMenuCommand(MenuCommand::kTitleClock);
    EXPECT_EQ(tag.Menu().fixedTarget, expected);
    EXPECT_EQ(tag.Menu().titleClock, expected);
  }
}

TEST_F(CommandsTest, AlwaysOnTopTogglesTheTargetButNotItsOwnState) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  ResetRecords();
  tag.RunMenuCommand(MenuCommand::kTargetTopMost);
  // The target is moved only in z-order, with zero position and size.
  EXPECT_EQ(desktop.placeWindowCalls[0],
            (PlaceWindowCall{a, swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
  EXPECT_TRUE(IsTopMost(a));
  // The target becomes topmost, yet tag.TargetTopMost() stays false, so the command's effect is
  // kept apart from that recorded state.
  EXPECT_FALSE(tag.TargetTopMost());
  tag.RunMenuCommand(MenuCommand::kTargetTopMost);
  EXPECT_FALSE(IsTopMost(a));
}

TEST_F(CommandsTest, AlwaysOnTopRefusedByTheSystemLeavesTheCheckMarkOff) {
  // An elevated program's window refuses a normal program's change.
  const WindowHandle admin = AddWindow(u"管理者: コマンド プロンプト", Rect{100, 100, 500, 400});
  // The fake desktop turns down any topmost change for this window.
  desktop.Find(admin)->refusesTopMost = true;
  Focus(admin);
  tag.RunMenuCommand(MenuCommand::kTargetTopMost);
  EXPECT_FALSE(IsTopMost(admin));
  // The check mark follows what the window actually became, not what was asked for.
  EXPECT_FALSE(tag.Menu().targetTopMost);
  tag.OnLabelMouseUp(kRightButton, 0, 0);
  EXPECT_FALSE(view.shownMenus.back().targetTopMost);
  ResetRecords();
  tag.OnTick();  // the tag is not put above the target's band for nothing
  for (const fake::PlaceWindowCall& call : desktop.placeWindowCalls) {
    EXPECT_NE(call.insertAfter, swp::kTopMost);
  }
}

TEST_F(CommandsTest, TheAboutDialogRunsInTheModalFrame) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  bool busyMeanwhile = false;
  commands.whileModal = [&] {
    busyMeanwhile = tag.Busy();
    // Focusing B while the dialog is open leaves the target on A.
    Focus(b);  // ticks while the dialog is open do nothing
    EXPECT_EQ(app.targetWindow, a);
  };
  ResetRecords();
  tag.RunMenuCommand(MenuCommand::kAbout);
  EXPECT_EQ(commands.shownDialogs, std::vector<std::string>{"about"});
  EXPECT_TRUE(busyMeanwhile);
  EXPECT_FALSE(tag.Busy());
  // After the dialog, the tag's own window is put back in the topmost band as the last placement.
  EXPECT_EQ(desktop.placeWindowCalls.back(),
            (PlaceWindowCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
  tag.OnTick();
  EXPECT_EQ(app.targetWindow, b);  // tracking resumes
}

TEST_F(CommandsTest, TheSettingsDialogTakesTheClockOutAndItsSavedSettingsTakeEffect) {
  const WindowHandle a = AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  Focus(a);
  tag.ToggleTitleClock();
  tag.OnTick();
  ASSERT_NE(Title(a), u"メモ帳");
  Drag(600, 150, -30, 0);
  ASSERT_EQ(tag.DragOffset().x, -30 * 15);
  // The copy differs from the current settings only in timing and clock position.
  Settings saved = settings;
  saved.timing = 250;
  saved.clockPosition = 1;
  // The fake takes this value with std::exchange, so it answers one opening only.
  commands.settingsDialogSaves = saved;
  std::u16string titleMeanwhile;
  commands.whileModal = [&] {
    titleMeanwhile = Title(a);
    EXPECT_TRUE(tag.Busy());
  };
  tag.RunMenuCommand(MenuCommand::kSettings);
  EXPECT_EQ(commands.shownDialogs, std::vector<std::string>{"settings"});
  EXPECT_EQ(titleMeanwhile, u"メモ帳");  // the clock is out while the dialog is open
  EXPECT_EQ(settings, saved);
  EXPECT_EQ(view.timerInterval, 250);
  // Saved settings clear the drag offset, which was -450 twips before the dialog.
  EXPECT_EQ(tag.DragOffset().x, 0);
  EXPECT_FALSE(tag.Busy());
  tag.OnTick();  // the clock comes back on its new side
  // With clock position 1, the clock follows the title after a space. The first seven characters
  // are the three of the title, the space and "<20".
  EXPECT_EQ(Title(a).substr(0, 7), u"メモ帳 <20");
}

TEST_F(CommandsTest, ACancelledSettingsDialogChangesNothing) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  Drag(600, 150, -30, 0);
  const Settings before = settings;
  // settingsDialogSaves is empty here, so the dialog counts as cancelled.
  tag.RunMenuCommand(MenuCommand::kSettings);
  EXPECT_EQ(settings, before);
  EXPECT_EQ(tag.DragOffset().x, -30 * 15);
  // The timer keeps the 100 it started with.
  EXPECT_EQ(view.timerInterval, 100);
}

TEST_F(CommandsTest, ACaptureHidesTheTagAndPausesTrackingMeanwhile) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  const Rect before = TagRect();
  tag.RunMenuCommand(MenuCommand::kCaptureClient);
  ASSERT_EQ(captureView.grabs.size(), 1u);
  // The client-area command grabs the current target, not the whole window.
  EXPECT_EQ(captureView.grabs[0].window, a);
  EXPECT_FALSE(captureView.grabs[0].whole);
  ASSERT_TRUE(captureView.clipboard);
  // The tag is hidden once for the grab and shown once after it.
  EXPECT_EQ(view.shownChanges, (std::vector<bool>{false, true}));
  EXPECT_FALSE(tag.Busy());
  EXPECT_EQ(TagRect(), before);  // back where it was
  // The whole-window command reaches the same grab path with its flag set.
  tag.RunMenuCommand(MenuCommand::kCaptureWhole);
  EXPECT_TRUE(captureView.grabs.back().whole);
}

TEST_F(CommandsTest, TheTextViewerRunsInTheModalFrameOnAFixedTarget) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  std::vector<WindowHandle> targetsMeanwhile;
  commands.whileModal = [&] {
    EXPECT_TRUE(tag.Busy());
    // Every harvest while the viewer is open reads the same window.
    for (const WindowHandle front : {b, a, b}) {
      Focus(front);
      targetsMeanwhile.push_back(app.targetWindow);
    }
  };
  ResetRecords();
  tag.RunMenuCommand(MenuCommand::kHarvestTexts);
  EXPECT_EQ(commands.shownDialogs, std::vector<std::string>{"harvest"});
  // Owned by the tag, on the target of the moment the menu was used.
  ASSERT_EQ(commands.contexts.size(), 1u);
  // The dialog is opened with the tag as owner and, as target, the window in front when the menu
  // was used.
  EXPECT_EQ(commands.contexts[0].tag, view.Handle());
  EXPECT_EQ(commands.contexts[0].target, a);
  EXPECT_EQ(targetsMeanwhile, (std::vector<WindowHandle>{a, a, a}));
  EXPECT_FALSE(tag.Busy());
  EXPECT_EQ(desktop.placeWindowCalls.back(),
            (PlaceWindowCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
  tag.OnTick();
  EXPECT_EQ(app.targetWindow, b);  // tracking resumes
}

TEST_F(CommandsTest, ADismissedMenuDoesNothing) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  ResetRecords();
  // kNone stands for a menu closed without a choice.
  tag.RunMenuCommand(MenuCommand::kNone);
  EXPECT_TRUE(commands.shownDialogs.empty());
  // No placement call is made either, so the tag is not pushed back into the topmost band.
  EXPECT_TRUE(desktop.placeWindowCalls.empty());
  EXPECT_FALSE(tag.Busy());
}

TEST_F(CommandsTest, ExitFromTheMenuShutsDownAndStopsTheMouseHandler) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  // A left press starts a drag before the right release opens the menu.
  tag.OnLabelMouseDown(kLeftButton, 10, 10);
  view.nextMenuChoice = MenuCommand::kExit;
  ResetRecords();
  tag.OnLabelMouseUp(kRightButton, 10, 10);
  EXPECT_TRUE(view.destroyed);
  // After Exit, the drop that normally follows the menu does not run, so the offset stays zero.
  EXPECT_EQ(tag.DragOffset().x, 0);  // the drop after the menu does not run
  // The last call takes the tag out of the topmost band.
  EXPECT_EQ(desktop.placeWindowCalls.back(),
            (PlaceWindowCall{view.Handle(), swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly}));
}

}  // namespace
}  // namespace tomarigi
