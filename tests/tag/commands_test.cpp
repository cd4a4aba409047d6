// Dragging the tag, the popup menu and its direct commands, and the modal
// command frame.
#include <gtest/gtest.h>

#include "tag/tag_fixture.h"

namespace tomarigi {
namespace {

using fake::SetWindowPosCall;
using res::MenuCommand;

class CommandsTest : public testing::TagFixture {
 protected:
  // Grabs the label at (x, y) twips, moves the pointer by (dx, dy) pixels
  // and lets go, as the view reports it: while the pointer moves the tag
  // follows, so the pointer ends where it grabbed the label.
  void Drag(float x, float y, int dx, int dy, std::int16_t releasedButton = kLeftButton) {
    form.Label1_MouseDown(kLeftButton, 0, x, y);
    form.Label1_MouseMove(kLeftButton, 0, x + dx * 15.0f, y + dy * 15.0f);
    form.Label1_MouseUp(releasedButton, 0, x, y);
  }
};

TEST_F(CommandsTest, DroppingTheTagSetsItsOffsetFromTheAnchor) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  Drag(600, 150, -30, 0);
  EXPECT_EQ(app.settings.OffsetX, -30);
  EXPECT_EQ(app.settings.OffsetY, 0);
  EXPECT_FALSE(form.Dragging);
  // The same offset on every target from then on.
  const WindowHandle b = AddWindow(u"B", Rect{600, 300, 1000, 700});
  Focus(b);
  EXPECT_EQ(TagRect().left, form.AnchorX - 30);
  EXPECT_EQ(TagRect().top, form.AnchorY);
}

TEST_F(CommandsTest, TheGrabbedPointStaysUnderThePointer) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const Rect before = TagRect();
  form.Label1_MouseDown(kLeftButton, 0, 600.4f, 150.6f);  // made whole: 600, 151
  EXPECT_EQ(form.DragStartX, 600);
  EXPECT_EQ(form.DragStartY, 151);
  form.Label1_MouseMove(kLeftButton, 0, 600 + 10 * 15, 151 - 5 * 15);
  EXPECT_EQ(TagRect().left, before.left + 10);
  EXPECT_EQ(TagRect().top, before.top - 5);
  form.Timer1_Timer();  // the loop does not pull the tag back meanwhile
  EXPECT_EQ(TagRect().left, before.left + 10);
}

TEST_F(CommandsTest, HalfTwipsAreMadeWholeToEven) {
  form.Label1_MouseDown(kLeftButton, 0, 2.5f, 3.5f);
  EXPECT_EQ(form.DragStartX, 2);
  EXPECT_EQ(form.DragStartY, 4);
}

TEST_F(CommandsTest, DroppingWithoutTargetKeepsTheOffsets) {
  app.settings.OffsetX = 7;
  const Rect before = TagRect();
  Drag(600, 150, 40, 20);
  EXPECT_EQ(app.settings.OffsetX, 7);
  EXPECT_EQ(app.settings.OffsetY, 0);
  EXPECT_EQ(TagRect().left, before.left + 40);  // stays where it was dropped
  EXPECT_EQ(TagRect().top, before.top + 20);
}

TEST_F(CommandsTest, ARightClickShowsTheMenuAndChangesNothingElse) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  const Rect before = TagRect();
  form.Label1_MouseDown(kRightButton, 0, 100, 100);
  form.Label1_MouseUp(kRightButton, 0, 100, 100);
  ASSERT_EQ(view.shownMenus.size(), 1u);
  EXPECT_FALSE(form.Dragging);
  EXPECT_EQ(TagRect(), before);
  EXPECT_EQ(app.settings.OffsetX, 0);
}

TEST_F(CommandsTest, ARightReleaseWhileDraggingShowsTheMenuThenDrops) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  Drag(600, 150, 0, 12, kRightButton);
  EXPECT_EQ(view.shownMenus.size(), 1u);
  EXPECT_EQ(app.settings.OffsetY, 12);
  EXPECT_FALSE(form.Dragging);
}

TEST_F(CommandsTest, TheMenuShowsTheProgramsState) {
  form.Label1_MouseUp(kRightButton, 0, 0, 0);
  EXPECT_FALSE(view.shownMenus.back().WindowEnabled);  // no target: window commands off
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}, kWsExTopMost));
  view.nextMenuChoice = MenuCommand::kWindowSet;
  form.Label1_MouseUp(kRightButton, 0, 0, 0);
  view.nextMenuChoice = MenuCommand::kRavelle;
  form.Label1_MouseUp(kRightButton, 0, 0, 0);
  form.Label1_MouseUp(kRightButton, 0, 0, 0);
  const TagMenuState& shown = view.shownMenus.back();
  EXPECT_TRUE(shown.WindowEnabled);
  EXPECT_TRUE(shown.WindowSet);
  EXPECT_TRUE(shown.Ravelle);
  EXPECT_TRUE(shown.TopMost);
}

TEST_F(CommandsTest, ToggleCommands) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  for (const bool expected : {true, false}) {
    form.RunMenuCommand(MenuCommand::kWindowSet);
    form.RunMenuCommand(MenuCommand::kRavelle);
    EXPECT_EQ(form.menu.WindowSet, expected);
    EXPECT_EQ(form.menu.Ravelle, expected);
  }
}

TEST_F(CommandsTest, AlwaysOnTopTogglesTheTargetButNotItsOwnState) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  ResetRecords();
  form.RunMenuCommand(MenuCommand::kTopMost);
  EXPECT_EQ(desktop.setWindowPosCalls[0], (SetWindowPosCall{a, swp::kTopMost, 0, 0, 0, 0, 0x13}));
  EXPECT_TRUE(IsTopMost(a));
  EXPECT_FALSE(form.TargetTopMost);
  form.RunMenuCommand(MenuCommand::kTopMost);
  EXPECT_FALSE(IsTopMost(a));
}

TEST_F(CommandsTest, TheAboutDialogRunsInTheModalFrame) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  const WindowHandle b = AddWindow(u"B", Rect{600, 100, 900, 400});
  Focus(a);
  bool busyMeanwhile = false;
  view.whileModal = [&] {
    busyMeanwhile = form.Busy;
    Focus(b);  // ticks while the dialog is open do nothing
    EXPECT_EQ(app.TargetWindow, a);
  };
  ResetRecords();
  form.RunMenuCommand(MenuCommand::kVersion);
  EXPECT_EQ(view.shownDialogs, std::vector<ModalDialog>{ModalDialog::kAbout});
  EXPECT_TRUE(busyMeanwhile);
  EXPECT_FALSE(form.Busy);
  EXPECT_EQ(desktop.setWindowPosCalls.back(),
            (SetWindowPosCall{view.Handle(), swp::kTopMost, 0, 0, 0, 0, 0x13}));
  form.Timer1_Timer();
  EXPECT_EQ(app.TargetWindow, b);  // tracking resumes
}

TEST_F(CommandsTest, CommandsOfLaterFeaturesDoNothingYet) {
  Focus(AddWindow(u"A", Rect{100, 100, 500, 400}));
  for (const MenuCommand command : {MenuCommand::kCaptureWhole, MenuCommand::kCaptureClient,
                                    MenuCommand::kString, MenuCommand::kSetting,
                                    MenuCommand::kNone}) {
    form.RunMenuCommand(command);
  }
  EXPECT_TRUE(view.shownDialogs.empty());
  EXPECT_FALSE(form.Busy);
}

TEST_F(CommandsTest, ExitFromTheMenuShutsDownAndStopsTheMouseHandler) {
  const WindowHandle a = AddWindow(u"A", Rect{100, 100, 500, 400});
  Focus(a);
  form.Label1_MouseDown(kLeftButton, 0, 10, 10);
  view.nextMenuChoice = MenuCommand::kExit;
  ResetRecords();
  form.Label1_MouseUp(kRightButton, 0, 10, 10);
  EXPECT_TRUE(view.destroyed);
  EXPECT_EQ(app.settings.OffsetX, 0);  // the drop after the menu does not run
  EXPECT_EQ(desktop.setWindowPosCalls.back(),
            (SetWindowPosCall{view.Handle(), swp::kNoTopMost, 0, 0, 0, 0, 0x13}));
}

}  // namespace
}  // namespace tomarigi
