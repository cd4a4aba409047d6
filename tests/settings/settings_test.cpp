/*
 * Tests of LoadSettings, SaveSettings and two helpers, run on a fake desktop with Setting.ini in a
 * fixed program folder. They cover defaults for a missing or unreadable file, reading each key
 * from its section, the exact layout a save writes, keeping foreign lines, UTF-16 files staying
 * UTF-16, and refusing texts the file's encoding cannot hold. Round-trip tests run over both
 * encodings: each saves over a fixed start file and then loads the file back. A property test
 * applies the same rule to thousands of random damaged files and random records, checking against
 * FileCanHold's independent verdict.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "settings/random_ini.h"
#include "support.h"

namespace tomarigi {
namespace {

using testing::Sjis;

constexpr char16_t kAppPath[] = u"C:\\Tools\\Tomarigi\\";
constexpr char16_t kIniPath[] = u"C:\\Tools\\Tomarigi\\Setting.ini";

class SettingsTest : public ::testing::Test {
 protected:
  // Each Load replaces the whole record, so an edit must follow its Load.
  void Load() { settings = LoadSettings(desktop, kAppPath, libraryPresent); }
  // Only `written` is kept; the refusal list is checked through SaveSettings directly.
  bool Save() { return SaveSettings(settings, desktop, kAppPath).written; }
  void PutIni(std::u16string_view text) { desktop.PutFile(kIniPath, Sjis(text)); }
  std::string IniBytes() const { return desktop.FileBytes(kIniPath).value_or("<missing>"); }

  fake::FakeDesktop desktop;
  Settings settings;
  bool libraryPresent = true;
};

TEST_F(SettingsTest, MissingFileGivesEveryDefaultAndCreatesNothing) {
  Load();
  EXPECT_EQ(settings.timing, 100);
  EXPECT_EQ(settings.positionX, 2);
  EXPECT_EQ(settings.positionY, 0);
  EXPECT_EQ(settings.captureType, 0);
  EXPECT_EQ(settings.saveType, 0);
  // The default save folder is the program folder passed to LoadSettings.
  EXPECT_EQ(settings.saveFolder, kAppPath);
  EXPECT_EQ(settings.fileType, 0);
  EXPECT_EQ(settings.jpegQuality, 100);
  EXPECT_EQ(settings.jpegProgressive, 0);
  EXPECT_EQ(settings.pngMode, 0);
  EXPECT_EQ(settings.clockPosition, 0);
  EXPECT_EQ(settings.formatText, u" <yyyy/mm/dd hh:mm:ss> ");
  // The default format is 23 characters, with one blank at each end.
  EXPECT_EQ(settings.formatText.size(), 23u);
  EXPECT_FALSE(desktop.FileBytes(kIniPath));
  EXPECT_EQ(desktop.fileWrites, 0);
}

TEST_F(SettingsTest, LoadsEveryKeyFromItsSection) {
  PutIni(
      u"[Main]\r\nTiming=250\r\n[Position]\r\nX=4\r\nY=3\r\n[Capture]\r\nType=1\r\nSaveType=1\r\n"
      u"SaveFolder=D:\\画像\\\r\nFileType=2\r\nJpeg_Value=80\r\nJpeg_Progressive=1\r\n"
      u"Png_Value=2\r\n[Ravelle]\r\nPosition=1\r\nFormatText=\"[hh:mm]\"\r\n");
  Load();
  EXPECT_EQ(settings.timing, 250);
  EXPECT_EQ(settings.positionX, 4);
  EXPECT_EQ(settings.positionY, 3);
  EXPECT_EQ(settings.captureType, 1);
  EXPECT_EQ(settings.saveType, 1);
  EXPECT_EQ(settings.saveFolder, u"D:\\画像\\");
  EXPECT_EQ(settings.fileType, 2);
  EXPECT_EQ(settings.jpegQuality, 80);
  EXPECT_EQ(settings.jpegProgressive, 1);
  EXPECT_EQ(settings.pngMode, 2);
  EXPECT_EQ(settings.clockPosition, 1);
  EXPECT_EQ(settings.formatText, u"[hh:mm]");
}

TEST_F(SettingsTest, SaveFolderAlwaysEndsWithOneBackslash) {
  const struct {
    std::u16string stored, loaded;
  } cases[] = {{u"D:\\shots", u"D:\\shots\\"}, {u"D:\\shots\\", u"D:\\shots\\"}, {u"", u"\\"}};
  for (const auto& c : cases) {
    PutIni(u"[Capture]\r\nSaveFolder=" + c.stored + u"\r\n");
    Load();
    EXPECT_EQ(settings.saveFolder, c.loaded) << "stored: " << ::testing::PrintToString(c.stored);
  }
}

TEST_F(SettingsTest, FormatTextQuotesKeepItsBlanks) {
  PutIni(u"[Ravelle]\r\nFormatText=\" <hh> \"\r\n");
  Load();
  EXPECT_EQ(settings.formatText, u" <hh> ");
  // Without quotes, the blanks around the value are trimmed on reading.
  PutIni(u"[Ravelle]\r\nFormatText= <hh> \r\n");
  Load();
  EXPECT_EQ(settings.formatText, u"<hh>");
}

TEST_F(SettingsTest, LongTextsAreSavedAndLoadedWhole) {
  std::u16string longFormat;
  // "<yyyy/mm/dd> " is 13 characters, so 20 copies make 260.
  for (int i = 0; i < 20; ++i) longFormat += u"<yyyy/mm/dd> ";  // 260 characters
  const std::u16string longFolder = u"D:\\" + testing::Repeat(u"撮影した画像\\", 30);
  Load();
  settings.formatText = longFormat;
  settings.saveFolder = longFolder;
  ASSERT_TRUE(Save());
  // The whole format, in its quotes, must be in the file and not cut off.
  EXPECT_NE(IniBytes().find(Sjis(u"\"" + longFormat + u"\"")), std::string::npos);
  Load();
  EXPECT_EQ(settings.formatText, longFormat);
  EXPECT_EQ(settings.saveFolder, longFolder);
}

TEST_F(SettingsTest, ALongProgramFolderIsTheWholeDefaultFolder) {
  const std::u16string appFolder = u"C:\\" + testing::Repeat(u"ツール\\", 30);
  EXPECT_EQ(LoadSettings(desktop, appFolder, true).saveFolder, appFolder);
}

// --- What is saved is what the next start loads ---------------------------

// Texts that test the file's reader and writer, as a folder (with its
// trailing backslash) or a clock format.
struct TextValue {
  // Used as the SCOPED_TRACE label.
  const char* name;
  std::u16string text;
  // A UTF-16 file holds every one of these texts.
  bool inShiftJis;  // whether a Shift-JIS Setting.ini can hold it
};

std::vector<TextValue> TextValues() {
  return {
      {"empty", u"", true},
      {"Japanese", u"写真 <hh時mm分>", true},
      {"long", testing::Repeat(u"表示<yyyy/mm/dd>", 40), true},
      {"blanks at both ends", u" \t <hh:mm> \t ", true},
      {"quotes at both ends", u"\"<hh>\"", true},
      {"single quotes at both ends", u"'x'", true},
      {"one quote", u"\"", true},
      {"equals and brackets", u"[a]=b;c", true},
      {"Hangul", u"사진 <hh:mm>", false},
      {"long Hangul", testing::Repeat(u"한국어", 100), false},
      {"yen sign", u"\u00A5<hh>", false},
      {"emoji", u"\U0001F600<hh>", false},
  };
}

// Every field of the record with a value unlike its default.
using Edit = void (*)(Settings&);
struct FieldEdit {
  const char* name;
  Edit edit;
};
// Timing is set to both 32-bit extremes to exercise the number writer. Each other field gets one
// value unlike its default.
constexpr FieldEdit kIntegerEdits[] = {
    {"timing min", [](Settings& s) { s.timing = INT32_MIN; }},
    {"timing max", [](Settings& s) { s.timing = INT32_MAX; }},
    {"positionX", [](Settings& s) { s.positionX = -1; }},
    {"positionY", [](Settings& s) { s.positionY = 4; }},
    {"captureType", [](Settings& s) { s.captureType = 1; }},
    {"saveType", [](Settings& s) { s.saveType = 3; }},
    {"fileType", [](Settings& s) { s.fileType = 2; }},
    {"jpegQuality", [](Settings& s) { s.jpegQuality = 1; }},
    {"jpegProgressive", [](Settings& s) { s.jpegProgressive = 1; }},
    {"pngMode", [](Settings& s) { s.pngMode = 3; }},
    {"clockPosition", [](Settings& s) { s.clockPosition = 1; }},
};

class SettingsRoundTripTest : public SettingsTest,
                              public ::testing::WithParamInterface<bool /*UTF-16 file*/> {
 protected:
  // The start file has a comment and a padded SaveFolder, so a save must rewrite an existing key
  // and keep the other line.
  void PutStartFile() {
    const std::u16string text = u"; mine\r\n[Capture]\r\nSaveFolder= old \r\n";
    desktop.PutFile(kIniPath, GetParam() ? testing::Utf16File(text) : Sjis(text));
  }
  // Saves `settings` over the start file: it loads back identical, or it
  // is refused whole and the file stays as it was.
  void ExpectSavedAsIsOrRefused(bool holdable) {
    // The start file is written again before each save, so a refused save can be compared with the
    // exact earlier bytes.
    PutStartFile();
    const std::string before = IniBytes();
    const SaveResult result = SaveSettings(settings, desktop, kAppPath);
    if (holdable) {
      EXPECT_TRUE(result.written);
      // The whole record must come back, not only the field that was edited.
      EXPECT_EQ(LoadSettings(desktop, kAppPath, true), settings);
    } else {
      EXPECT_FALSE(result.written);
      EXPECT_FALSE(result.refused.empty());
      EXPECT_EQ(IniBytes(), before);
    }
  }
};

TEST_P(SettingsRoundTripTest, EveryIntegerLoadsAsSaved) {
  for (const FieldEdit& field : kIntegerEdits) {
    SCOPED_TRACE(field.name);
    // The reset is followed by Load, so each edit starts from a freshly loaded record and changes
    // exactly one field.
    settings = Settings{};
    Load();
    field.edit(settings);
    ExpectSavedAsIsOrRefused(true);
  }
}

TEST_P(SettingsRoundTripTest, EveryTextLoadsAsSavedOrIsRefused) {
  const bool utf16 = GetParam();
  for (const TextValue& value : TextValues()) {
    SCOPED_TRACE(value.name);
    // Reloading before each save keeps the other text at its default, so a refusal is caused only
    // by the text under test.
    Load();
    settings.formatText = value.text;
    ExpectSavedAsIsOrRefused(utf16 || value.inShiftJis);
    Load();
    // A loaded folder always ends in one backslash, so the folder form of the text gets one.
    settings.saveFolder = value.text + u"\\";
    ExpectSavedAsIsOrRefused(utf16 || value.inShiftJis);
  }
}

TEST_P(SettingsRoundTripTest, ARefusalNamesEveryTextTheFileCannotHold) {
  PutStartFile();
  Load();
  settings.saveFolder = u"D:\\사진\\";
  settings.formatText = u"a\r\nb";  // a line break, which no encoding holds
  const SaveResult result = SaveSettings(settings, desktop, kAppPath);
  const std::vector<SettingsText> expected =
      GetParam() ? std::vector{SettingsText::kFormatText}
                 : std::vector{SettingsText::kSaveFolder, SettingsText::kFormatText};
  EXPECT_EQ(result.refused, expected);
  EXPECT_FALSE(result.written);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsRoundTripTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Utf16" : "ShiftJis"; });

TEST_F(SettingsTest, WithoutTheImageLibraryFileTypeIsBmpUntilTheNextSave) {
  libraryPresent = false;
  PutIni(u"[Capture]\r\nFileType=2\r\n");
  Load();
  EXPECT_EQ(settings.fileType, 0);
  // The stored value stays in the file while the program runs with BMP.
  EXPECT_NE(IniBytes().find("FileType=2"), std::string::npos);
  Save();
  // The next save writes the value actually used, with the leading blank for non-negative numbers.
  EXPECT_NE(IniBytes().find("FileType= 0"), std::string::npos);
}

TEST_F(SettingsTest, TimingReadsWithOrWithoutBlankAndLettersReadAsZero) {
  for (const std::u16string line : {u"Timing=250", u"Timing= 250"}) {
    PutIni(u"[Main]\r\n" + line + u"\r\n[Position]\r\nX=abc\r\n");
    Load();
    EXPECT_EQ(settings.timing, 250);
    // Letters in a number read as 0.
    EXPECT_EQ(settings.positionX, 0);
  }
}

TEST_F(SettingsTest, NewFileHasEveryKeyInOrder) {
  Load();
  settings.positionY = -3;
  ASSERT_TRUE(Save());
  // Every section is written in this fixed order with a blank line after each but the last. The
  // negative Y is written without the leading blank.
  EXPECT_EQ(IniBytes(),
            "[Main]\r\nTiming= 100\r\n\r\n[Position]\r\nX= 2\r\nY=-3\r\n\r\n"
            "[Capture]\r\nType= 0\r\nSaveType= 0\r\nSaveFolder=C:\\Tools\\Tomarigi\\\r\n"
            "FileType= 0\r\nJpeg_Value= 100\r\nJpeg_Progressive= 0\r\nPng_Value= 0\r\n\r\n"
            "[Ravelle]\r\nPosition= 0\r\nFormatText=\" <yyyy/mm/dd hh:mm:ss> \"\r\n");
}

TEST_F(SettingsTest, SavingKeepsCommentsAndOtherKeys) {
  PutIni(u"; 手で書いたメモ\r\n[Main]\r\nTiming=50\r\nExtra=keep me\r\n[Mine]\r\nA=1\r\n");
  Load();
  settings.timing = 300;
  ASSERT_TRUE(Save());
  const std::string bytes = IniBytes();
  // rfind at position 0 tests a prefix: the comment, the rewritten Timing, Extra and [Mine] stay
  // first, and the added sections may only follow.
  EXPECT_EQ(bytes.rfind(Sjis(u"; 手で書いたメモ\r\n[Main]\r\nTiming= 300\r\nExtra=keep me\r\n"
                             u"[Mine]\r\nA=1\r\n"),
                        0),
            0u);
  const Settings reloaded = LoadSettings(desktop, kAppPath, true);
  EXPECT_EQ(reloaded.timing, 300);
  EXPECT_EQ(reloaded.formatText, settings.formatText);
  EXPECT_EQ(reloaded.saveFolder, settings.saveFolder);
}

TEST_F(SettingsTest, AUtf16FileIsReadAndWrittenBackAsUtf16) {
  desktop.PutFile(kIniPath, testing::Utf16File(u"[Main]\r\nTiming=250\r\n[Capture]\r\n"
                                               u"SaveFolder=D:\\사진\r\n[Ravelle]\r\n"
                                               u"FormatText=\"[hh:mm] \"\r\n"));
  Load();
  EXPECT_EQ(settings.timing, 250);
  EXPECT_EQ(settings.saveFolder, u"D:\\사진\\");
  EXPECT_EQ(settings.formatText, u"[hh:mm] ");
  settings.timing = 300;
  ASSERT_TRUE(Save());
  const std::string bytes = IniBytes();
  // The little-endian byte-order mark FF FE stays first.
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // substr(2) drops the expected piece's own byte-order mark, so the rewritten first line must
  // start right after the file's mark.
  EXPECT_EQ(bytes.find(testing::Utf16File(u"[Main]\r\nTiming= 300\r\n").substr(2)), 2u);
  const Settings reloaded = LoadSettings(desktop, kAppPath, true);
  EXPECT_EQ(reloaded, settings);
}

TEST_F(SettingsTest, ANulInAValueEndsIt) {
  // The clock's format must never carry a NUL into a window's title. The
  // value ends before its closing quote, which is then no pair to remove.
  PutIni(std::u16string(u"[Ravelle]\r\nFormatText=\"hh:mm\0ss\"\r\n", 34));
  Load();
  // The value stops at the NUL, so only the opening quote remains with "hh:mm".
  EXPECT_EQ(settings.formatText, u"\"hh:mm");
}

TEST_F(SettingsTest, AFailedWriteLeavesTheFileAndTheRecord) {
  PutIni(u"[Main]\r\nTiming=50\r\n");
  const std::string before = IniBytes();
  Load();
  settings.timing = 999;
  desktop.FailWritesOf(kIniPath);
  EXPECT_FALSE(Save());
  EXPECT_EQ(IniBytes(), before);
  // The record keeps the unsaved edit; only the file is left untouched.
  EXPECT_EQ(settings.timing, 999);
}

TEST_F(SettingsTest, AnUnreadableFileIsNeverOverwritten) {
  PutIni(u"[Main]\r\nTiming=50\r\n; precious\r\n");
  const std::string before = IniBytes();
  desktop.FailReadsOf(kIniPath);
  Load();
  // A file that cannot be read gives the same defaults as a missing one.
  EXPECT_EQ(settings.timing, 100);  // defaults, as for a missing file
  // The save is refused, so the unread comment cannot be lost.
  EXPECT_FALSE(Save());
  EXPECT_EQ(IniBytes(), before);
}

// Any Setting.ini, however damaged, then any record: the record loads back
// as saved, or its texts the file cannot hold are refused and the file is
// left as it was.
TEST_F(SettingsTest, AnyFileThenAnyRecordLoadsBackAsSavedOrIsRefused) {
  constexpr int kRounds = 3000;
  // A fixed seed makes each run draw the same files and records, so a failure can be repeated.
  std::mt19937 random(20240611);
  int failed = 0;
  std::string firstFailure;
  for (int round = 0; round < kRounds; ++round) {
    const testing::RandomIni ini = testing::RandomIniFile(random);
    desktop.PutFile(kIniPath, ini.bytes);
    Load();
    settings = testing::RandomSettings(random);
    std::vector<SettingsText> unholdable;
    // Shift-JIS unless the random file was made UTF-16. Damaged UTF-16 files still count as UTF-16
    // here.
    if (!testing::FileCanHold(ini.utf16, settings.saveFolder)) {
      unholdable.push_back(SettingsText::kSaveFolder);
    }
    if (!testing::FileCanHold(ini.utf16, settings.formatText)) {
      unholdable.push_back(SettingsText::kFormatText);
    }

    const SaveResult result = SaveSettings(settings, desktop, kAppPath);
    // The refusal list must match exactly, order included. With no refusals, the file must be
    // written and load back as the same record; otherwise it must stay byte for byte as generated.
    const bool asExpected =
        result.refused == unholdable &&
        (unholdable.empty() ? result.written && LoadSettings(desktop, kAppPath, true) == settings
                            : !result.written && IniBytes() == ini.bytes);
    // Only the first failure's inputs are kept for the message; later failures are just counted.
    if (!asExpected && failed++ == 0) {
      firstFailure = ::testing::PrintToString(ini.bytes) + " then " +
                     ::testing::PrintToString(settings.saveFolder) + ", " +
                     ::testing::PrintToString(settings.formatText);
    }
  }
  EXPECT_EQ(failed, 0) << "of " << kRounds << " rounds; the first: " << firstFailure;
}

TEST(NumberTextTest, LeadingBlankForZeroAndPositive) {
  EXPECT_EQ(NumberText(0), u" 0");
  EXPECT_EQ(NumberText(100), u" 100");
  EXPECT_EQ(NumberText(-5), u"-5");
  // The smallest 32-bit value is written whole, with its minus sign and no blank.
  EXPECT_EQ(NumberText(INT32_MIN), u"-2147483648");
}

TEST(TimerIntervalForTest, IntervalsThatWouldStopTheTimerGiveTheDefault) {
  EXPECT_EQ(TimerIntervalFor(1), 1);
  EXPECT_EQ(TimerIntervalFor(5000), 5000);
  EXPECT_EQ(TimerIntervalFor(60000), 60000);
  // Zero and negative intervals give the 100 ms default; any positive value is kept as given,
  // 60000 included.
  EXPECT_EQ(TimerIntervalFor(0), 100);
  EXPECT_EQ(TimerIntervalFor(-20), 100);
}

}  // namespace
}  // namespace tomarigi
