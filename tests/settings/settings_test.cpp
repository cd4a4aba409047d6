#include "settings/settings.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "support.h"

namespace tomarigi {
namespace {

using testing::Sjis;

constexpr char16_t kAppPath[] = u"C:\\Tools\\Tomarigi\\";
constexpr char16_t kIniPath[] = u"C:\\Tools\\Tomarigi\\Setting.ini";

class SettingsTest : public ::testing::Test {
 protected:
  void Load() { settings = LoadSettings(desktop, kAppPath, libraryPresent); }
  bool Save() { return SaveSettings(settings, desktop, kAppPath); }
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
  EXPECT_EQ(settings.saveFolder, kAppPath);
  EXPECT_EQ(settings.fileType, 0);
  EXPECT_EQ(settings.jpegQuality, 100);
  EXPECT_EQ(settings.jpegProgressive, 0);
  EXPECT_EQ(settings.pngMode, 0);
  EXPECT_EQ(settings.clockPosition, 0);
  EXPECT_EQ(settings.formatText, u" <yyyy/mm/dd hh:mm:ss> ");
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
  PutIni(u"[Ravelle]\r\nFormatText= <hh> \r\n");
  Load();
  EXPECT_EQ(settings.formatText, u"<hh>");
}

TEST_F(SettingsTest, LongFormatTextIsSavedWholeButLoadsCut) {
  std::u16string longFormat;
  for (int i = 0; i < 20; ++i) longFormat += u"<yyyy/mm/dd> ";  // 260 characters
  Load();
  settings.formatText = longFormat;
  ASSERT_TRUE(Save());
  EXPECT_NE(IniBytes().find(Sjis(u"\"" + longFormat + u"\"")), std::string::npos);
  Load();
  EXPECT_EQ(settings.formatText, longFormat.substr(0, 127));
}

TEST_F(SettingsTest, WithoutTheImageLibraryFileTypeIsBmpUntilTheNextSave) {
  libraryPresent = false;
  PutIni(u"[Capture]\r\nFileType=2\r\n");
  Load();
  EXPECT_EQ(settings.fileType, 0);
  EXPECT_NE(IniBytes().find("FileType=2"), std::string::npos);
  Save();
  EXPECT_NE(IniBytes().find("FileType= 0"), std::string::npos);
}

TEST_F(SettingsTest, TimingReadsWithOrWithoutBlankAndLettersReadAsZero) {
  for (const std::u16string line : {u"Timing=250", u"Timing= 250"}) {
    PutIni(u"[Main]\r\n" + line + u"\r\n[Position]\r\nX=abc\r\n");
    Load();
    EXPECT_EQ(settings.timing, 250);
    EXPECT_EQ(settings.positionX, 0);
  }
}

TEST_F(SettingsTest, NewFileHasEveryKeyInOrder) {
  Load();
  settings.positionY = -3;
  ASSERT_TRUE(Save());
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
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.find(testing::Utf16File(u"[Main]\r\nTiming= 300\r\n").substr(2)), 2u);
  const Settings reloaded = LoadSettings(desktop, kAppPath, true);
  EXPECT_EQ(reloaded, settings);
}

TEST_F(SettingsTest, ANulInAValueEndsIt) {
  // The clock's format must never carry a NUL into a window's title. The
  // value ends before its closing quote, which is then no pair to remove.
  PutIni(std::u16string(u"[Ravelle]\r\nFormatText=\"hh:mm\0ss\"\r\n", 34));
  Load();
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
  EXPECT_EQ(settings.timing, 999);
}

TEST_F(SettingsTest, AnUnreadableFileIsNeverOverwritten) {
  PutIni(u"[Main]\r\nTiming=50\r\n; precious\r\n");
  const std::string before = IniBytes();
  desktop.FailReadsOf(kIniPath);
  Load();
  EXPECT_EQ(settings.timing, 100);  // defaults, as for a missing file
  EXPECT_FALSE(Save());
  EXPECT_EQ(IniBytes(), before);
}

TEST(NumberText, LeadingBlankForZeroAndPositive) {
  EXPECT_EQ(NumberText(0), u" 0");
  EXPECT_EQ(NumberText(100), u" 100");
  EXPECT_EQ(NumberText(-5), u"-5");
  EXPECT_EQ(NumberText(INT32_MIN), u"-2147483648");
}

}  // namespace
}  // namespace tomarigi
