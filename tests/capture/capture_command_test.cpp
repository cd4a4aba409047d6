/*
 * CaptureCommand is run against a fake capture view and fake desktop, covering the clipboard path,
 * date-and-time names, the save dialog, the overwrite question, writing to a temporary name then
 * replacing, and the errors shown. The fixture puts a library file in the program folder before
 * InitializeApp, loads settings, then selects saving to a file in a fixed folder. A fixed local
 * time makes the date-and-time name 2003_07_14_09_05_03, and the target window is 400x300. The
 * fake view records grabs, writes, dialogs, questions and errors; queued answers script the user.
 */
#include "capture/capture_command.h"

#include <gtest/gtest.h>

#include "capture/fake_capture_view.h"
#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

// Keeps its trailing backslash, which is how SplitPath returns folders.
constexpr char16_t kFolder[] = u"C:\\Shots\\";

class CaptureCommandTest : public ::testing::Test {
 protected:
  CaptureCommandTest()
      : view(desktop), command(app, settings, desktop, view, CaptureArea::kWholeWindow) {
    // Setup leaves imageLibraryPresent on: the bitmap-only test has to turn it off, and the dialog
    // test expects three file types.
    desktop.PutFile(u"C:\\Tools\\Tomarigi\\TransG32.dll", "MZ");
    InitializeApp(app, desktop);
    settings = LoadSettings(desktop, app);
    settings.captureType = 1;
    settings.saveFolder = kFolder;
    desktop.SetLocalTime({2003, 7, 14, 9, 5, 3});
    target = desktop.AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
  }
  // value_or turns a missing file into a string that compares unequal to any content.
  std::string Bytes(const std::u16string& path) {
    return desktop.FileBytes(path).value_or("<missing>");
  }
  SaveChoice Choice(std::u16string path, ImageFormat format) { return {std::move(path), format}; }

  fake::FakeDesktop desktop;
  AppState app;
  Settings settings;
  fake::FakeCaptureView view;
  CaptureCommand command;
  WindowHandle target = kNoWindow;
};

// With captureType 0 the image only goes to the clipboard, owned by the target: 400x300 for the
// whole window and 392x276 for the fake's client area, with no dialog and no write.
TEST_F(CaptureCommandTest, TheClipboardGetsTheWholeWindowOrItsClientArea) {
  settings.captureType = 0;
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_TRUE(view.clipboard);
  EXPECT_EQ(view.clipboard->width, 400);
  EXPECT_EQ(view.clipboard->height, 300);
  EXPECT_EQ(view.clipboard->owner, target);
  command.Capture(target, CaptureArea::kClientArea);
  EXPECT_EQ(view.clipboard->width, 392);
  EXPECT_EQ(view.clipboard->height, 276);
  EXPECT_TRUE(view.saveDialogs.empty());
  EXPECT_TRUE(view.writes.empty());
}

// A minimised target and a handle never added both capture nothing, so nothing is delivered, no
// overwrite question is asked, and the existing file keeps its bytes.
TEST_F(CaptureCommandTest, NothingCapturedDeliversNothing) {
  settings.captureType = 0;
  view.minimised = true;
  command.Capture(target, CaptureArea::kClientArea);
  EXPECT_FALSE(view.clipboard);
  settings.captureType = 1;
  settings.saveType = 1;
  desktop.PutFile(u"C:\\Shots\\2003_07_14_09_05_03.bmp", "old");
  command.Capture(target, CaptureArea::kClientArea);
  command.Capture(WindowHandle{0xDEAD}, CaptureArea::kWholeWindow);  // a closed target
  EXPECT_TRUE(view.writes.empty());
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(Bytes(u"C:\\Shots\\2003_07_14_09_05_03.bmp"), "old");
}

// saveType 1 names the file from the time and skips the dialog; fileType 1 gives JPEG with .jpg,
// and the quality and progressive settings reach the writer.
TEST_F(CaptureCommandTest, DateAndTimeNamesNeedNoDialog) {
  settings.saveType = 1;
  settings.fileType = 1;
  settings.jpegQuality = 85;
  settings.jpegProgressive = 1;
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_TRUE(view.saveDialogs.empty());
  EXPECT_EQ(Bytes(u"C:\\Shots\\2003_07_14_09_05_03.jpg"), "JPEG 400x300");
  ASSERT_EQ(view.writes.size(), 1u);
  EXPECT_EQ(view.writes[0].options.jpegQuality, 85);
  EXPECT_TRUE(view.writes[0].options.jpegProgressive);
  // Written under another name in the same folder, then moved into place.
  EXPECT_EQ(SplitPath(view.writes[0].path).folder, kFolder);
  EXPECT_NE(view.writes[0].path, u"C:\\Shots\\2003_07_14_09_05_03.jpg");
  EXPECT_FALSE(desktop.FileBytes(view.writes[0].path));
}

// Without the library a fileType of 2 still gives a bitmap, and the dialog offers only one type.
TEST_F(CaptureCommandTest, WithoutTheLibraryEveryFileIsABitmap) {
  app.imageLibraryPresent = false;
  settings.saveType = 1;
  settings.fileType = 2;  // as a hand-edited file may say
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_EQ(Bytes(u"C:\\Shots\\2003_07_14_09_05_03.bmp"), "BMP 400x300");
  settings.saveType = 0;
  view.saveAnswers.push_back(Choice(u"C:\\Shots\\a", ImageFormat::kBmp));
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_EQ(view.saveDialogs.size(), 1u);
  EXPECT_EQ(view.saveDialogs[0].types.size(), 1u);
  EXPECT_EQ(Bytes(u"C:\\Shots\\a.bmp"), "BMP 400x300");
}

// Even with fileType 2 the dialog opens on the name Capture with bitmap chosen; the second capture
// saves as PNG because the dialog's answer picks it.
TEST_F(CaptureCommandTest, TheSaveDialogOpensInTheFolderWithCaptureAndBitmapSelected) {
  settings.fileType = 2;
  view.saveAnswers.push_back(Choice(u"C:\\Shots\\Capture", ImageFormat::kBmp));
  view.saveAnswers.push_back(Choice(u"C:\\Shots\\shot", ImageFormat::kPng));
  command.Capture(target, CaptureArea::kWholeWindow);
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_EQ(view.saveDialogs.size(), 2u);
  const SaveDialogRequest& request = view.saveDialogs[0];
  EXPECT_EQ(request.title, u"キャプチャ画像の保存");
  EXPECT_EQ(request.initialFolder, kFolder);
  EXPECT_EQ(request.fileName, u"Capture");
  EXPECT_EQ(request.format, ImageFormat::kBmp);
  EXPECT_EQ(request.types.size(), 3u);
  EXPECT_EQ(Bytes(u"C:\\Shots\\Capture.bmp"), "BMP 400x300");
  EXPECT_EQ(Bytes(u"C:\\Shots\\shot.png"), "PNG 400x300");
}

// With no save answer queued, nothing is written and nothing reaches the clipboard.
TEST_F(CaptureCommandTest, ACancelledSaveDialogWritesNothing) {
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_EQ(view.saveDialogs.size(), 1u);
  EXPECT_TRUE(view.writes.empty());
  EXPECT_FALSE(view.clipboard);
}

// The overwrite question as a state machine: what the user answers, what
// is written where, and what happens to the existing files.
TEST_F(CaptureCommandTest, TheOverwriteQuestion) {
  const std::u16string a = u"C:\\Shots\\a.bmp";
  const std::u16string b = u"C:\\Shots\\b.png";
  const std::u16string c = u"C:\\Shots\\c";
  // Each case lists the answers to the question, the dialog answer after each No, how many
  // questions come, the path written, and both files' contents afterwards.
  const struct {
    const char* name;
    std::vector<OverwriteAnswer> answers;
    std::vector<std::optional<SaveChoice>> dialogs;  // after each "No"
    std::size_t questions;
    std::u16string written;  // "" for nothing
    std::string aAfter, bAfter;
  } cases[] = {
      {"Yes replaces the file", {OverwriteAnswer::kYes}, {}, 1, a, "BMP 400x300", "old b"},
      {"Cancel keeps it", {OverwriteAnswer::kCancel}, {}, 1, u"", "old a", "old b"},
      {"No, then a free name",
       {OverwriteAnswer::kNo},
       {SaveChoice{c, ImageFormat::kPng}},
       1,
       c,
       "old a",
       "old b"},
      {"No onto another existing name asks again",
       {OverwriteAnswer::kNo, OverwriteAnswer::kYes},
       {SaveChoice{b, ImageFormat::kPng}},
       2,
       b,
       "old a",
       "PNG 400x300"},
      {"No, then the dialog cancelled",
       {OverwriteAnswer::kNo},
       {std::nullopt},
       1,
       u"",
       "old a",
       "old b"},
  };
  // Every case gets a fresh desktop, view and state so scripts cannot carry over; the first dialog
  // answer always picks the existing a.bmp, which triggers the first question.
  for (const auto& t : cases) {
    fake::FakeDesktop files;
    fake::FakeCaptureView v(files);
    AppState state;
    state.imageLibraryPresent = true;
    Settings stored;
    stored.captureType = 1;
    stored.saveFolder = kFolder;
    CaptureCommand capture(state, stored, files, v, CaptureArea::kWholeWindow);
    const WindowHandle window = files.AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
    files.PutFile(a, "old a");
    files.PutFile(b, "old b");
    v.saveAnswers.push_back(SaveChoice{u"C:\\Shots\\a", ImageFormat::kBmp});
    for (const auto& d : t.dialogs) v.saveAnswers.push_back(d);
    v.overwriteAnswers.assign(t.answers.begin(), t.answers.end());
    capture.Capture(window, CaptureArea::kWholeWindow);
    EXPECT_EQ(v.questions.size(), t.questions) << t.name;
    // Asserted before questions[0] is read.
    ASSERT_FALSE(v.questions.empty()) << t.name;
    EXPECT_EQ(v.questions[0].title, u"上書き確認") << t.name;
    EXPECT_EQ(v.questions[0].text, u"同名のファイルが存在します。\r\n\"a.bmp\"\r\n上書きしますか？")
        << t.name;
    EXPECT_EQ(files.FileBytes(a).value_or("<missing>"), t.aAfter) << t.name;
    EXPECT_EQ(files.FileBytes(b).value_or("<missing>"), t.bAfter) << t.name;
    if (t.written.empty()) {
      EXPECT_TRUE(v.writes.empty()) << t.name;
    } else {
      ASSERT_EQ(v.writes.size(), 1u) << t.name;
      // Case three saves to c as typed even though PNG was chosen: a name typed after No gets no
      // extension.
      EXPECT_TRUE(files.FileBytes(t.written)) << t.name;  // used as typed: no extension added
    }
    // Only cases answering No open a second dialog, which starts on a.bmp with bitmap selected.
    if (v.saveDialogs.size() > 1) {
      // "No" reopens the dialog on the existing file with the current type.
      EXPECT_EQ(v.saveDialogs[1].initialFolder, kFolder) << t.name;
      EXPECT_EQ(v.saveDialogs[1].fileName, u"a.bmp") << t.name;
      EXPECT_EQ(v.saveDialogs[1].format, ImageFormat::kBmp) << t.name;
    }
    EXPECT_TRUE(v.errors.empty()) << t.name;
  }
}

// The fake writer fails, so the old file stays, the temporary file is removed, and one error names
// the path followed by the fake's reason.
TEST_F(CaptureCommandTest, AFailedWriteKeepsTheOldFileLeavesNoPartOneAndSaysWhy) {
  settings.saveType = 1;
  const std::u16string path = u"C:\\Shots\\2003_07_14_09_05_03.bmp";
  desktop.PutFile(path, "old");
  view.overwriteAnswers.push_back(OverwriteAnswer::kYes);
  view.writeFails = true;
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_EQ(Bytes(path), "old");
  ASSERT_EQ(view.writes.size(), 1u);
  EXPECT_FALSE(desktop.FileBytes(view.writes[0].path));
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0], u"キャプチャ画像を保存できませんでした。\r\n\"" + path +
                                u"\"\r\nディスクに空き領域がありません。");
}

TEST_F(CaptureCommandTest, AFileThatCannotBeReplacedStaysAndTheUserIsTold) {
  settings.saveType = 1;
  const std::u16string path = u"C:\\Shots\\2003_07_14_09_05_03.bmp";
  desktop.PutFile(path, "old");
  // The replace of this path fails, so the temporary file must be removed and the error must carry
  // the desktop's failure reason.
  desktop.FailWritesOf(path);  // read-only, locked
  view.overwriteAnswers.push_back(OverwriteAnswer::kYes);
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_EQ(Bytes(path), "old");
  EXPECT_FALSE(desktop.FileBytes(view.writes.at(0).path));
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_NE(view.errors[0].find(desktop.failureReason), std::u16string::npos);
}

// Every way a capture ends frees its image (on Windows a bitmap and a
// memory device context) before the command returns.
TEST_F(CaptureCommandTest, NoImageOutlivesTheCapture) {
  // One case for each way a capture can end. Each must grab once, leave zero live images and use
  // up every scripted answer, which shows the intended path was taken.
  const std::u16string existing = u"C:\\Shots\\a.bmp";
  const struct {
    const char* name;
    int captureType;
    std::vector<std::optional<SaveChoice>> dialogs;
    std::vector<OverwriteAnswer> answers;
    bool clipboardBusy, writeFails, replaceFails;
  } cases[] = {
      {"to the clipboard", 0, {}, {}, false, false, false},
      {"the clipboard held by another program", 0, {}, {}, true, false, false},
      {"written", 1, {SaveChoice{u"C:\\Shots\\new", ImageFormat::kBmp}}, {}, false, false, false},
      {"the save dialog cancelled", 1, {std::nullopt}, {}, false, false, false},
      {"the overwrite question cancelled",
       1,
       {SaveChoice{existing, ImageFormat::kBmp}},
       {OverwriteAnswer::kCancel},
       false,
       false,
       false},
      {"declined, then the dialog cancelled",
       1,
       {SaveChoice{existing, ImageFormat::kBmp}, std::nullopt},
       {OverwriteAnswer::kNo},
       false,
       false,
       false},
      {"the write failed",
       1,
       {SaveChoice{u"C:\\Shots\\new", ImageFormat::kBmp}},
       {},
       false,
       true,
       false},
      {"the old file could not be replaced",
       1,
       {SaveChoice{existing, ImageFormat::kBmp}},
       {OverwriteAnswer::kYes},
       false,
       false,
       true},
  };
  for (const auto& t : cases) {
    fake::FakeDesktop files;
    fake::FakeCaptureView v(files);
    AppState state;
    Settings stored;
    stored.captureType = t.captureType;
    stored.saveFolder = kFolder;
    CaptureCommand capture(state, stored, files, v, CaptureArea::kWholeWindow);
    const WindowHandle window = files.AddWindow(u"メモ帳", Rect{100, 100, 500, 400});
    files.PutFile(existing, "old");
    if (t.replaceFails) files.FailWritesOf(existing);
    v.saveAnswers.assign(t.dialogs.begin(), t.dialogs.end());
    v.overwriteAnswers.assign(t.answers.begin(), t.answers.end());
    v.clipboardBusy = t.clipboardBusy;
    v.writeFails = t.writeFails;
    capture.Capture(window, CaptureArea::kWholeWindow);
    EXPECT_EQ(v.grabs.size(), 1u) << t.name;
    EXPECT_EQ(v.liveImages, 0) << t.name;
    EXPECT_TRUE(v.saveAnswers.empty() && v.overwriteAnswers.empty()) << t.name;
  }
}

TEST_F(CaptureCommandTest, AReplaceThatLosesTheOldFileKeepsTheNewOneAndNamesIt) {
  settings.saveType = 1;
  const std::u16string path = u"C:\\Shots\\2003_07_14_09_05_03.bmp";
  desktop.PutFile(path, "old");
  // Here the replace loses the old file: the new image must stay at its temporary path, and the
  // error names both the requested path and that kept path.
  desktop.LoseOldFileWhenReplacing(path);
  view.overwriteAnswers.push_back(OverwriteAnswer::kYes);
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_EQ(view.writes.size(), 1u);
  const std::u16string kept = view.writes[0].path;
  // The old file is gone: the new image is all there is, and it stays.
  EXPECT_EQ(Bytes(kept), "BMP 400x300");
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_NE(view.errors[0].find(path), std::u16string::npos) << "names the file asked for";
  EXPECT_NE(view.errors[0].find(u"\"" + kept + u"\""), std::u16string::npos)
      << "names where the image is";
}

TEST_F(CaptureCommandTest, TheTemporaryNameIsShortInTheSameFolder) {
  settings.saveType = 0;
  // The longest name a file system takes: a temporary name made longer
  // than it could not be created.
  const std::u16string name(255 - 4, u'a');
  // 251 letters plus ".png" is 255 characters; the temporary name must still fit in the same
  // folder, at most 12 characters.
  view.saveAnswers.push_back(Choice(kFolder + name, ImageFormat::kPng));
  command.Capture(target, CaptureArea::kWholeWindow);
  EXPECT_TRUE(view.errors.empty()) << (view.errors.empty() ? "" : "error");
  EXPECT_EQ(Bytes(kFolder + name + u".png"), "PNG 400x300");
  ASSERT_EQ(view.writes.size(), 1u);
  const SplitName temporary = SplitPath(view.writes[0].path);
  EXPECT_EQ(temporary.folder, kFolder);
  EXPECT_LE(temporary.name.size(), 12u);  // 8.3 at most
}

TEST_F(CaptureCommandTest, TakenTemporaryNamesAreLeftAloneAndTheNextOneTried) {
  settings.saveType = 1;
  const std::u16string path = u"C:\\Shots\\2003_07_14_09_05_03.bmp";
  // Names taken by another program between the look-up and the write: the
  // writer refuses them, and their files stay as they were.
  view.namesTakenByOthers = 3;
  // The three taken names get attempts that leave their "foreign" files alone; the fourth attempt
  // succeeds, and no error is shown.
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_EQ(view.writes.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Bytes(view.writes[i].path), "foreign") << i;
  EXPECT_EQ(Bytes(path), "BMP 400x300");
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(CaptureCommandTest, WhenEveryTemporaryNameIsTakenNothingIsWrittenOrDeleted) {
  settings.saveType = 1;
  const std::u16string path = u"C:\\Shots\\2003_07_14_09_05_03.bmp";
  desktop.PutFile(path, "old");
  view.overwriteAnswers.push_back(OverwriteAnswer::kYes);
  // With every name taken, attempts stop at 100 or fewer, the old file is kept despite the Yes,
  // and one error mentions the temporary name.
  view.namesTakenByOthers = 1000;
  command.Capture(target, CaptureArea::kWholeWindow);
  ASSERT_FALSE(view.writes.empty());
  EXPECT_LE(view.writes.size(), 100u) << "a bounded number of attempts";
  for (const auto& write : view.writes) {
    EXPECT_EQ(Bytes(write.path), "foreign") << "a file the capture did not create";
  }
  EXPECT_EQ(Bytes(path), "old");
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_NE(view.errors[0].find(u"一時ファイルの名前"), std::u16string::npos);
}

}  // namespace
}  // namespace tomarigi
