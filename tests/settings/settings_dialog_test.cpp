/*
 * Tests for the settings dialog, run against a fake desktop and a fake view. Each test sets the
 * fake view's controls, then calls the dialog's handlers (OnLoad, OnScroll, OnOptionClicked, OnOk,
 * OnCancel, OnClose and the button handlers) as window messages would. It then checks the view,
 * the Setting.ini bytes and the record returned by Saved. The fixture starts the program on the
 * fake desktop and loads `settings` from Setting.ini, and the dialog is built over the app state,
 * that record, the desktop and the view. Tests open the dialog with OnLoad before any other
 * handler, and StartWith can reload the file before that.
 */
#include "settings/settings_dialog.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"
#include "settings/fake_settings_view.h"
#include "support.h"

namespace tomarigi {
namespace {

// The settings dialog's controls by name.
using enum res::SettingsControl;
using res::kClockPositionOptions;
using res::kPngModeOptions;

constexpr char16_t kIniPath[] = u"C:\\Tools\\Tomarigi\\Setting.ini";

class SettingsDialogTest : public ::testing::Test {
 protected:
  // The members are built in declaration order: desktop, app and settings first, then the view on
  // the desktop, then the dialog on all four.
  SettingsDialogTest() : view(desktop), dialog(app, settings, desktop, view) {
    // The file is put in the program folder before Start, so the start sees it there. The one test
    // that needs the image library absent clears app.imageLibraryPresent by hand.
    desktop.PutFile(u"C:\\Tools\\Tomarigi\\TransG32.dll", "MZ");
    Start();
    // This registration outlives the dialog: after OnClose the own-window count is expected to
    // fall back to exactly 1.
    app.ownWindows.RegisterOwnWindow(WindowHandle{0x77});  // the tag window
  }
  // The program starts on a Setting.ini of that text.
  void StartWith(std::u16string_view ini, bool utf16 = false) {
    // Without `utf16` the text is written as Shift-JIS bytes, which is the usual case here.
    desktop.PutFile(kIniPath, utf16 ? testing::Utf16File(ini) : testing::Sjis(ini));
    Start();
    // Registered again after this start, as the constructor does, so that close tests see the same
    // single leftover window.
    app.ownWindows.RegisterOwnWindow(WindowHandle{0x77});
  }
  void Start() {
    InitializeApp(app, desktop);
    settings = LoadSettings(desktop, app);
  }
  // Opens the dialog on the settings a Setting.ini gives.
  void OpenOn(std::u16string_view ini) {
    StartWith(ini);
    dialog.OnLoad();
  }
  // Gives "<missing>" instead of an empty optional, so a failed comparison prints something
  // readable.
  std::string IniBytes() const { return desktop.FileBytes(kIniPath).value_or("<missing>"); }

  fake::FakeDesktop desktop;
  AppState app;
  Settings settings;
  fake::FakeSettingsView view;
  SettingsDialog dialog;
};

// X=0 and Y=0 give the preview spot (2085, 645), the first entries of the anchor tables below. The
// folder read without a trailing backslash is shown with one.
TEST_F(SettingsDialogTest, LoadingShowsEverySettingAndJoinsTheProgramsWindows) {
  OpenOn(
      u"[Main]\r\nTiming=1\r\n[Position]\r\nX=0\r\nY=0\r\n[Capture]\r\nType=1\r\nSaveType=1\r\n"
      u"SaveFolder=D:\\写真\r\nFileType=2\r\nJpeg_Value=1\r\nJpeg_Progressive=1\r\n"
      u"Png_Value=1\r\n[Ravelle]\r\nPosition=1\r\nFormatText=\"hh:mm\"\r\n");
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(view.ScrollValue(kTimingBar), 1);
  EXPECT_EQ(view.Text(kTimingValue), u"1ms");
  EXPECT_EQ(view.Text(kQualityValue), u"1");
  EXPECT_EQ(view.previewTag, std::make_pair(2085, 645));
  EXPECT_TRUE(view.Checked(kToFile));
  EXPECT_TRUE(view.Checked(kNameByTime));
  EXPECT_EQ(view.Text(kFolder), u"D:\\写真\\");
  EXPECT_TRUE(view.Checked(kPng));
  EXPECT_TRUE(view.Checked(kProgressive));
  EXPECT_TRUE(view.Checked(kPngFast));
  EXPECT_TRUE(view.Checked(kClockAfter));
  EXPECT_EQ(view.Text(kClockFormat), u"hh:mm");
}

TEST_F(SettingsDialogTest, ThePreviewFollowsTheAnchorCodes) {
  const std::int32_t lefts[] = {2085, 2340, 2580, 2820, 3075};
  const std::int32_t tops[] = {645, 780, 1020, 1260, 1395};
  // Each anchor code from 0 to 4 picks the same index in both tables; for example, code 2 gives
  // (2580, 1020).
  for (int code = 0; code < 5; ++code) {
    EXPECT_EQ(PreviewPosition(code, code), (PreviewSpot{lefts[code], tops[code]})) << code;
  }
  dialog.OnLoad();
  view.SetScrollValue(kHorizontalAnchor, 4);
  view.SetScrollValue(kVerticalAnchor, 1);
  // One scroll event recomputes the preview from both anchor bars: horizontal 4 and vertical 1
  // give (3075, 780).
  dialog.OnScroll(kHorizontalAnchor);
  EXPECT_EQ(view.previewTag, std::make_pair(3075, 780));
}

TEST_F(SettingsDialogTest, ValueLabelsFollowTheirBars) {
  dialog.OnLoad();
  EXPECT_EQ(view.Text(kTimingValue), u"100ms");
  EXPECT_EQ(view.Text(kQualityValue), u"100");
  view.SetScrollValue(kTimingBar, 4999);
  view.SetScrollValue(kQualityBar, 7);
  // Only the timing bar's event is sent, yet the quality label also follows its bar.
  dialog.OnScroll(kTimingBar);
  EXPECT_EQ(view.Text(kTimingValue), u"4999ms");
  EXPECT_EQ(view.Text(kQualityValue), u"7");
}

TEST_F(SettingsDialogTest, FileOptionsShowOnlyForFilesAndFolderOnlyForDateNames) {
  dialog.OnLoad();  // defaults: clipboard, ask for the name
  EXPECT_FALSE(view.Shown(kFileFrame));
  EXPECT_FALSE(view.Shown(kFolder));
  // view.Click only changes the fake's check state. The dialog reacts only when OnOptionClicked is
  // called, so every click here is paired with that call.
  view.Click(kToFile);
  dialog.OnOptionClicked(kToFile);
  EXPECT_TRUE(view.Shown(kFileFrame));
  EXPECT_FALSE(view.Shown(kFolder));
  EXPECT_FALSE(view.Shown(kBmp));
  EXPECT_TRUE(view.Shown(kJpegFrame));  // JPEG and PNG frames do not depend on the naming
  EXPECT_TRUE(view.Shown(kPngFrame));
  view.Click(kNameByTime);
  dialog.OnOptionClicked(kNameByTime);
  EXPECT_TRUE(view.Shown(kFolder));
  EXPECT_TRUE(view.Shown(kPng));
  view.Click(kToClipboard);
  dialog.OnOptionClicked(kToClipboard);
  EXPECT_FALSE(view.Shown(kFolder));
  EXPECT_FALSE(view.Shown(kProgressive));
}

TEST_F(SettingsDialogTest, WithoutTheImageLibraryOnlyBitmapsAreOffered) {
  desktop.PutFile(kIniPath, testing::Sjis(u"[Capture]\r\nType=1\r\nSaveType=1\r\nFileType=2\r\n"));
  app.imageLibraryPresent = false;
  // Loaded with the library flag false, so the stored FileType=2 is shown as BMP in the dialog.
  settings = LoadSettings(desktop, app.appFolder, false);
  dialog.OnLoad();
  EXPECT_TRUE(view.Shown(kBmp));
  EXPECT_TRUE(view.Checked(kBmp));
  for (const res::SettingsControl control : {kJpeg, kPng, kJpegFrame, kPngFrame}) {
    EXPECT_FALSE(view.Shown(control)) << res::Index(control);
  }
}

TEST_F(SettingsDialogTest, OptionValueIsTheFirstSelectedButtonOrTheCount) {
  dialog.OnLoad();
  EXPECT_EQ(dialog.OptionValue(kPngModeOptions), 0);
  view.Click(kPngSmall);
  // The PNG buttons count from 0, so the small-file button is index 2.
  EXPECT_EQ(dialog.OptionValue(kPngModeOptions), 2);
  view.Click(kClockAfter);  // around the label between the two
  EXPECT_EQ(dialog.OptionValue(kClockPositionOptions), 1);
  view.checked.clear();
  // With nothing checked, the group's button count is returned; the PNG group's is 3.
  EXPECT_EQ(dialog.OptionValue(kPngModeOptions), 3);
}

TEST_F(SettingsDialogTest, OkStoresEveryControlAndSavesBeforeClosing) {
  OpenOn(u"; mine\r\n[Main]\r\nTiming=100\r\n");
  view.SetScrollValue(kTimingBar, 250);
  view.SetScrollValue(kHorizontalAnchor, 4);
  view.SetScrollValue(kVerticalAnchor, 3);
  view.Click(kToFile);
  view.Click(kNameByTime);
  view.SetText(kFolder, u"E:\\キャプチャ");
  view.Click(kJpeg);
  view.SetScrollValue(kQualityBar, 85);
  view.SetChecked(kProgressive, true);
  view.Click(kPngSmall);
  view.SetText(kClockFormat, u"");
  view.Click(kClockAfter);
  // OK reads every control at once, whether or not an option handler ran after the clicks.
  dialog.OnOk();
  ASSERT_TRUE(view.closeRequested);
  ASSERT_TRUE(dialog.Saved());
  const Settings& s = *dialog.Saved();
  EXPECT_EQ(s.timing, 250);
  EXPECT_EQ(s.positionX, 4);
  EXPECT_EQ(s.positionY, 3);
  EXPECT_EQ(s.captureType, 1);
  EXPECT_EQ(s.saveType, 1);
  EXPECT_EQ(s.saveFolder, u"E:\\キャプチャ\\");
  EXPECT_EQ(s.fileType, 1);
  EXPECT_EQ(s.jpegQuality, 85);
  EXPECT_EQ(s.jpegProgressive, 1);
  EXPECT_EQ(s.pngMode, 2);
  EXPECT_EQ(s.formatText, u"");
  EXPECT_EQ(s.clockPosition, 1);
  // The existing comment and [Main] stay first, and the missing sections follow with a blank line
  // between sections. Non-negative numbers get a leading blank, and the format is always quoted,
  // so the empty format is written as "".
  EXPECT_EQ(IniBytes(),
            testing::Sjis(u"; mine\r\n[Main]\r\nTiming= 250\r\n\r\n[Position]\r\nX= 4\r\n"
                          u"Y= 3\r\n\r\n[Capture]\r\nType= 1\r\nSaveType= 1\r\n"
                          u"SaveFolder=E:\\キャプチャ\\\r\nFileType= 1\r\n"
                          u"Jpeg_Value= 85\r\nJpeg_Progressive= 1\r\nPng_Value= 2\r\n"
                          u"\r\n[Ravelle]\r\nPosition= 1\r\nFormatText=\"\"\r\n"));
  // Reloading the written file gives back exactly the record OK stored.
  EXPECT_EQ(LoadSettings(desktop, app.appFolder, true), s);
}

TEST_F(SettingsDialogTest, TheFolderGetsOneTrailingBackslashAndHiddenValuesAreStoredToo) {
  const struct {
    // `typed` is what the folder box holds at OK; `stored` is the expected saveFolder. An empty
    // box becomes a lone backslash.
    std::u16string typed, stored;
  } cases[] = {{u"", u"\\"}, {u"C:\\a", u"C:\\a\\"}, {u"C:\\a\\", u"C:\\a\\"}};
  for (const auto& c : cases) {
    fake::FakeSettingsView fresh(desktop);
    // A fresh view and dialog for each case, so earlier cases leave no boxes or registrations
    // behind. OnClose at the end of each case unregisters the window.
    SettingsDialog d(app, settings, desktop, fresh);
    d.OnLoad();  // clipboard: the folder box is hidden
    fresh.SetText(kFolder, c.typed);
    d.OnOk();
    ASSERT_TRUE(d.Saved());
    EXPECT_EQ(d.Saved()->saveFolder, c.stored);
    d.OnClose();
  }
}

TEST_F(SettingsDialogTest, OutOfRangeValuesAreShownAsTheyWork) {
  OpenOn(
      u"[Main]\r\nTiming=0\r\n[Position]\r\nX=7\r\nY=-2\r\n[Capture]\r\nType=5\r\n"
      u"SaveType=-1\r\nFileType=9\r\nJpeg_Value=255\r\nJpeg_Progressive=2\r\nPng_Value=3\r\n"
      u"[Ravelle]\r\nPosition=4\r\n");
  // The stored values are shown clamped or mapped to what they do: X=7 to 4, Y=-2 to 0, quality
  // 255 to 100, FileType=9 to BMP. Nonzero Type, SaveType, Progressive and Position values select
  // the second option.
  EXPECT_EQ(view.ScrollValue(kTimingBar), 100);  // the timer runs at 100 ms for 0
  EXPECT_EQ(view.ScrollValue(kHorizontalAnchor), 4);
  EXPECT_EQ(view.ScrollValue(kVerticalAnchor), 0);
  EXPECT_TRUE(view.Checked(kToFile));
  EXPECT_TRUE(view.Checked(kNameByTime));
  EXPECT_TRUE(view.Checked(kBmp));
  EXPECT_EQ(view.ScrollValue(kQualityBar), 100);
  EXPECT_TRUE(view.Checked(kProgressive));
  EXPECT_TRUE(view.Checked(kPngNormal));
  EXPECT_TRUE(view.Checked(kClockAfter));
  dialog.OnOk();
  ASSERT_TRUE(dialog.Saved());
  // OK then stores the shown values, not the out-of-range ones read from the file.
  EXPECT_EQ(dialog.Saved()->timing, 100);
  EXPECT_EQ(dialog.Saved()->fileType, 0);
  EXPECT_EQ(dialog.Saved()->clockPosition, 1);
  // The label helpers clamp too: timings above 5000 show 5000, and qualities below 1 show 1.
  EXPECT_EQ(ShownTiming(5001), 5000);
  EXPECT_EQ(ShownJpegQuality(0), 1);
}

TEST_F(SettingsDialogTest, AFailedSaveKeepsTheDialogOpenWithTheEdits) {
  OpenOn(u"[Main]\r\nTiming=100\r\n");
  const std::string before = IniBytes();
  // From here every write of Setting.ini fails with desktop.failureReason, which the warning must
  // quote along with the path.
  desktop.FailWritesOf(kIniPath);
  view.SetScrollValue(kTimingBar, 300);
  dialog.OnOk();
  EXPECT_FALSE(view.closeRequested);
  EXPECT_FALSE(dialog.Saved());
  ASSERT_EQ(view.warnings.size(), 1u);
  EXPECT_NE(view.warnings[0].find(u"設定を保存できませんでした。"), std::u16string::npos);
  EXPECT_NE(view.warnings[0].find(kIniPath), std::u16string::npos);
  EXPECT_NE(view.warnings[0].find(desktop.failureReason), std::u16string::npos);
  // The edits stay in the controls, and the loaded record keeps its old timing.
  EXPECT_EQ(view.ScrollValue(kTimingBar), 300);
  EXPECT_EQ(IniBytes(), before);
  EXPECT_EQ(settings.timing, 100);
}

TEST_F(SettingsDialogTest, AFolderShiftJisCannotHoldIsNeverStored) {
  OpenOn(u"[Main]\r\nTiming=100\r\n");
  const std::string before = IniBytes();
  view.SetText(kFolder, u"D:\\사진");
  dialog.OnOk();
  EXPECT_FALSE(view.closeRequested);
  ASSERT_EQ(view.warnings.size(), 1u);
  // The folder in the warning already carries the trailing backslash that storing would add.
  EXPECT_NE(view.warnings[0].find(u"D:\\사진\\"), std::u16string::npos);
  EXPECT_EQ(IniBytes(), before);
}

TEST_F(SettingsDialogTest, AFormatShiftJisCannotHoldIsNeverStored) {
  OpenOn(u"[Main]\r\nTiming=100\r\n");
  const std::string before = IniBytes();
  view.SetText(kClockFormat, u"사진 <hh:mm>");
  dialog.OnOk();
  EXPECT_FALSE(view.closeRequested);
  EXPECT_FALSE(dialog.Saved());
  ASSERT_EQ(view.warnings.size(), 1u);
  // The warning is the resource text, a line break, then the refused text in double quotes.
  EXPECT_EQ(view.warnings[0], std::u16string(res::kFormatNotStorable) + u"\r\n\"사진 <hh:mm>\"");
  EXPECT_EQ(IniBytes(), before);
  EXPECT_EQ(view.Text(kClockFormat), u"사진 <hh:mm>");
}

TEST_F(SettingsDialogTest, BothBoxesRefusedAreToldInOneMessage) {
  OpenOn(u"[Main]\r\nTiming=100\r\n");
  view.SetText(kFolder, u"D:\\사진");
  view.SetText(kClockFormat, u"\U0001F600");
  dialog.OnOk();
  ASSERT_EQ(view.warnings.size(), 1u);
  // When both boxes are refused, the folder's part comes first, then a blank line, then the
  // format's part, all in one warning.
  EXPECT_EQ(view.warnings[0], std::u16string(res::kFolderNotStorable) +
                                  u"\r\n\"D:\\사진\\\"\r\n\r\n" +
                                  std::u16string(res::kFormatNotStorable) + u"\r\n\"\U0001F600\"");
}

// What OK stores is what the program runs with and what the next start
// loads, whatever the boxes hold: or OK refuses it and stores nothing.
struct BoxesCase {
  // Shown as the case name in the test names and in failure output.
  const char* name;
  std::u16string folder, format;
  // True when only a Shift-JIS file refuses the case.
  bool refusedInShiftJis;  // a UTF-16 Setting.ini takes every one
};

// Makes gtest print the case by its name instead of its bytes.
void PrintTo(const BoxesCase& c, std::ostream* out) { *out << c.name; }

class SettingsDialogRestartTest : public SettingsDialogTest,
                                  public ::testing::WithParamInterface<BoxesCase> {};

// Each case runs once over a Shift-JIS start file and once over a UTF-16 one. Both have a comment
// and an old folder, so saving has to rewrite a key in place.
TEST_P(SettingsDialogRestartTest, WhatOkStoresLoadsBackAfterARestart) {
  const BoxesCase& c = GetParam();
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16 file" : "Shift-JIS file");
    fake::FakeSettingsView fresh(desktop);
    // The dialog is built before StartWith, and OnLoad runs only after the file for this encoding
    // is in place.
    SettingsDialog d(app, settings, desktop, fresh);
    StartWith(u"; mine\r\n[Capture]\r\nSaveFolder=C:\\old\\\r\n", utf16);
    d.OnLoad();
    const std::string before = IniBytes();
    fresh.SetText(kFolder, c.folder);
    fresh.SetText(kClockFormat, c.format);
    d.OnOk();
    if (c.refusedInShiftJis && !utf16) {
      EXPECT_FALSE(d.Saved());
      EXPECT_EQ(fresh.warnings.size(), 1u);
      EXPECT_EQ(IniBytes(), before);
    } else {
      ASSERT_TRUE(d.Saved());
      EXPECT_TRUE(fresh.warnings.empty());
      // The format is stored exactly as typed, with no trimming and with its quotes kept, as the
      // blanks and quotes cases require.
      EXPECT_EQ(d.Saved()->formatText, c.format);  // what the clock runs with
      Start();                                     // the next start
      // Start reloads `settings` from the file just written, so the next start runs with what OK
      // stored.
      EXPECT_EQ(settings, *d.Saved());
    }
    d.OnClose();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDialogRestartTest,
    ::testing::Values(BoxesCase{"Plain", u"D:\\写真", u"<hh:mm>", false},
                      BoxesCase{"Long", u"D:\\" + testing::Repeat(u"とても長いフォルダー名\\", 20),
                                testing::Repeat(u" <yyyy年mm月dd日 hh時mm分ss秒> ", 12), false},
                      BoxesCase{"BlanksAtTheEnds", u"  D:\\a b ", u"\t <hh> \t", false},
                      BoxesCase{"QuotesAtTheEnds", u"\"D:\\q\"", u"'<hh>'", false},
                      BoxesCase{"Empty", u"", u"", false},
                      BoxesCase{"HangulFolder", u"D:\\사진", u"<hh>", true},
                      BoxesCase{"HangulFormat", u"D:\\", u"한 <hh:mm>", true},
                      BoxesCase{"LongHangul", u"D:\\" + testing::Repeat(u"사진", 100),
                                testing::Repeat(u"한국어 <hh>", 30), true},
                      BoxesCase{"CharactersBeyondSixteenBits", u"D:\\\U00020B9F",
                                u"\U0001F600 <hh>", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsDialogTest, CancelWritesNothing) {
  dialog.OnLoad();
  view.SetScrollValue(kTimingBar, 300);
  dialog.OnCancel();
  EXPECT_TRUE(view.closeRequested);
  EXPECT_FALSE(dialog.Saved());
  // Cancel closes the dialog without touching the file at all, even though the timing bar was
  // changed.
  EXPECT_EQ(desktop.fileWrites, 0);
}

TEST_F(SettingsDialogTest, ClosingLeavesTheTopmostBandAndTheRegistryOnce) {
  dialog.OnLoad();
  desktop.placeWindowCalls.clear();
  // A second close does nothing, so the window leaves the topmost band only once.
  dialog.OnClose();
  dialog.OnClose();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0].insertAfter, swp::kNoTopMost);
  EXPECT_FALSE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
}

TEST_F(SettingsDialogTest, TheFolderBrowserStartsAtTheBoxAndOnlyAChoiceReplacesIt) {
  dialog.OnLoad();
  view.SetText(kFolder, u"C:\\Tools\\");
  // The fake view's folderChosen starts empty, so this browse ends as cancelled and the box keeps
  // its text.
  dialog.OnFolderDoubleClick();  // cancelled
  EXPECT_EQ(view.Text(kFolder), u"C:\\Tools\\");
  view.folderChosen = u"D:\\写真";
  dialog.OnFolderDoubleClick();
  // Both browses record the box's text as their start folder.
  EXPECT_EQ(view.browsedFrom, (std::vector<std::u16string>{u"C:\\Tools\\", u"C:\\Tools\\"}));
  // The chosen folder replaces the box as returned, without the trailing backslash that saving
  // would add.
  EXPECT_EQ(view.Text(kFolder), u"D:\\写真");
}

TEST_F(SettingsDialogTest, TheTimeFormatDialogChangesOnlyTheFormatBox) {
  dialog.OnLoad();
  dialog.OnFormatButton();  // cancelled there
  EXPECT_EQ(view.Text(kClockFormat), u" <yyyy/mm/dd hh:mm:ss> ");
  // An empty built format still counts as a choice and empties the box, unlike a cancel.
  view.formatBuilt = u"";
  dialog.OnFormatButton();
  EXPECT_EQ(view.Text(kClockFormat), u"");
  // The builder only edits the box: the loaded record and the file stay as they were until OK.
  EXPECT_EQ(settings.formatText, u" <yyyy/mm/dd hh:mm:ss> ");
  EXPECT_EQ(desktop.fileWrites, 0);
}

}  // namespace
}  // namespace tomarigi
