/*
 * Checks the time-format dialog's logic against a fake view and a fake desktop. The fixture builds
 * the dialog, registers two other windows first and calls OnLoad, which must run before any click.
 * Each test then plays the user: it sets the view's selection and calls the dialog's handlers. It
 * checks the list, explanation and format text that the dialog writes back into the view.
 */
#include "clock/time_format_dialog.h"

#include <gtest/gtest.h>

#include "clock/fake_time_format_view.h"
#include "core/own_windows.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

class TimeFormatDialogTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so desktop and ownWindows exist before view and
  // dialog take references to them.
  TimeFormatDialogTest() : view(desktop), dialog(ownWindows, desktop, view) {
    // These two registrations leave two entries besides the dialog's own, which is why the closing
    // test expects a count of 2.
    ownWindows.RegisterOwnWindow(WindowHandle{0x77});  // the tag
    ownWindows.RegisterOwnWindow(WindowHandle{0x88});  // the settings dialog
    dialog.OnLoad();
  }
  // The user clicks the list's entry at `position`.
  void Click(int position) {
    // The selection is set on the view first because OnEntryClicked reads the clicked position
    // from the view.
    view.selected = position;
    dialog.OnEntryClicked();
  }

  fake::FakeDesktop desktop;
  OwnWindowRegistry ownWindows;
  fake::FakeTimeFormatView view;
  TimeFormatDialog dialog;
};

TEST_F(TimeFormatDialogTest, OpensInSimpleModeWithThePresetsAndAnEmptyFormat) {
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_TRUE(ownWindows.IsOwnWindow(view.Handle()));
  ASSERT_EQ(view.entries.size(), 12u);
  EXPECT_EQ(view.entries.front(), u"yyyy/mm/dd");
  EXPECT_EQ(view.entries.back(), u"h時m分s秒");
  EXPECT_EQ(view.format, u"");
  EXPECT_EQ(view.explanation, u"");
}

TEST_F(TimeFormatDialogTest, APresetShowsItsExampleAndAppendsTwice) {
  // Position 10 is the second-to-last of the twelve simple presets.
  Click(10);  // h時m分
  EXPECT_EQ(view.explanation, u"午後５時３０分の場合\r\n17時30分");
  dialog.OnAppend();
  dialog.OnAppend();
  EXPECT_EQ(view.format, u"h時m分h時m分");
}

TEST_F(TimeFormatDialogTest, DetailedModeListsTheTokensWithTheirDescriptions) {
  dialog.OnModeSelected(CatalogueMode::kDetailed);
  ASSERT_EQ(view.entries.size(), 38u);
  // Switching modes refills the list and leaves no entry selected.
  EXPECT_FALSE(view.selected);
  Click(0);  // ":"
  EXPECT_EQ(view.explanation, desktop.ResourceString(201));
  EXPECT_FALSE(view.explanation.empty());
  Click(25);  // "yyyy"
  dialog.OnReplace();
  EXPECT_EQ(view.format, u"yyyy");
  // A detailed entry's text is appended exactly as listed, spaces included.
  Click(32);  // "t t t t t "
  dialog.OnAppend();
  EXPECT_EQ(view.format, u"yyyyt t t t t ");
}

// After the mode switch nothing is selected, so OnAppend and OnReplace change nothing. The
// explanation still shows simple entry 0's example.
TEST_F(TimeFormatDialogTest, SwitchingModesLeavesNothingSelectedSoAppendAndReplaceWait) {
  Click(0);
  dialog.OnModeSelected(CatalogueMode::kDetailed);
  dialog.OnAppend();
  dialog.OnReplace();
  EXPECT_EQ(view.format, u"");
  EXPECT_EQ(view.explanation, u"１９８４年１月１７日の場合\r\n1984/01/17");  // kept until a click
}

// A click on the mode button that is already selected selects nothing new:
// the list and the entry the user picked stay.
TEST_F(TimeFormatDialogTest, TheSelectedModesButtonClickedAgainKeepsTheListAndItsSelection) {
  for (const CatalogueMode mode : {CatalogueMode::kSimple, CatalogueMode::kDetailed}) {
    dialog.OnModeSelected(mode);
    Click(3);
    // fills counts list refills. An unchanged count shows the repeated OnModeSelected did not
    // rebuild the list.
    const int fills = view.fills;
    dialog.OnModeSelected(mode);
    EXPECT_EQ(view.fills, fills);
    EXPECT_EQ(view.selected, 3);
    dialog.OnAppend();
  }
  // The expected text is simple entry 3 followed by detailed entry 3, in the loop's order, both
  // read from resources.
  EXPECT_EQ(view.format, desktop.ResourceString(304) + desktop.ResourceString(104));
}

TEST_F(TimeFormatDialogTest, DefaultIsTheStoredDefaultWithoutItsTrailingBlank) {
  view.format = u"xyz";
  dialog.OnDefault();
  EXPECT_EQ(view.format, u" <yyyy/mm/dd hh:mm:ss>");
  // 22 characters: the leading space and the bracketed pattern, with the stored trailing blank
  // dropped.
  EXPECT_EQ(view.format.size(), 22u);
}

TEST_F(TimeFormatDialogTest, OkHandsBackTheTextEvenWhenEmptyAndCancelNothing) {
  dialog.OnOk();
  EXPECT_TRUE(view.closeRequested);
  // OnOk sets a result even for empty text, so an empty format and a cancelled dialog stay
  // distinguishable.
  ASSERT_TRUE(dialog.Result());
  EXPECT_EQ(*dialog.Result(), u"");

  fake::FakeTimeFormatView other(desktop);
  TimeFormatDialog cancelled(ownWindows, desktop, other);
  cancelled.OnLoad();
  other.format = u"hh";
  cancelled.OnCancel();
  EXPECT_TRUE(other.closeRequested);
  EXPECT_FALSE(cancelled.Result());
}

TEST_F(TimeFormatDialogTest, ClosingLeavesTheTopmostBandAndTheRegistry) {
  dialog.OnClose();
  EXPECT_FALSE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_FALSE(ownWindows.IsOwnWindow(view.Handle()));
  // Only the dialog's handle leaves the registry; the fixture's two registrations remain.
  EXPECT_EQ(ownWindows.OwnWindowCount(), 2);
}

}  // namespace
}  // namespace tomarigi
