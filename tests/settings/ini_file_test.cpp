#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include "settings/ini_cases.h"
#include "support.h"

namespace tomarigi {
namespace {

using testing::IniReadCase;
using testing::Sjis;

class IniReadTest : public ::testing::TestWithParam<IniReadCase> {};

TEST_P(IniReadTest, ReadsLikeThePrivateProfileFunctions) {
  const IniReadCase& c = GetParam();
  const IniFile file = IniFile::Parse(Sjis(c.file));
  EXPECT_EQ(ReadProfileString(file, c.section, c.key, testing::kStringDefault), c.expectedString);
  EXPECT_EQ(ReadProfileInt(file, c.section, c.key, testing::kIntDefault), c.expectedInt);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(testing::IniReadCases()),
                         testing::IniCaseName);

// The same files saved as UTF-16 with a byte-order mark read the same.
class IniUtf16ReadTest : public ::testing::TestWithParam<IniReadCase> {};

TEST_P(IniUtf16ReadTest, ReadsLikeTheCodePageFile) {
  const IniReadCase& c = GetParam();
  for (const bool bigEndian : {false, true}) {
    const IniFile file = IniFile::Parse(testing::Utf16File(c.file, bigEndian));
    EXPECT_EQ(ReadProfileString(file, c.section, c.key, testing::kStringDefault), c.expectedString);
    EXPECT_EQ(ReadProfileInt(file, c.section, c.key, testing::kIntDefault), c.expectedInt);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniUtf16ReadTest, ::testing::ValuesIn(testing::IniReadCases()),
                         testing::IniCaseName);

TEST(IniUtf16, WritesBackInTheFilesOwnEncodingKeepingEveryOtherLine) {
  for (const bool bigEndian : {false, true}) {
    const std::u16string before =
        u"; 한국어 메모\r\n[Main]\r\nTiming=5\r\n[Capture]\r\nSaveFolder=C:\\한국\\\r\n";
    IniFile file = IniFile::Parse(testing::Utf16File(before, bigEndian));
    EXPECT_EQ(ReadProfileString(file, u"Capture", u"SaveFolder", u""), u"C:\\한국\\");
    file.SetValue(u"Main", u"Timing", u" 7");
    file.SetValue(u"Ravelle", u"FormatText", u"\"한 <hh:mm>\"");
    EXPECT_EQ(file.Serialize(),
              testing::Utf16File(u"; 한국어 메모\r\n[Main]\r\nTiming= 7\r\n[Capture]\r\n"
                                 u"SaveFolder=C:\\한국\\\r\n\r\n[Ravelle]\r\n"
                                 u"FormatText=\"한 <hh:mm>\"\r\n",
                                 bigEndian));
  }
}

TEST(IniUtf16, AFileOfOnlyAByteOrderMarkGetsItsFirstSection) {
  IniFile file = IniFile::Parse("\xFF\xFE");
  file.SetValue(u"Main", u"Timing", u" 100");
  EXPECT_EQ(file.Serialize(), testing::Utf16File(u"\r\n[Main]\r\nTiming= 100\r\n"));
  EXPECT_EQ(ReadProfileInt(IniFile::Parse(file.Serialize()), u"Main", u"Timing", 0), 100);
}

TEST(IniUtf16, AnOddLastByteIsKept) {
  IniFile file = IniFile::Parse(testing::Utf16File(u"[Main]\r\nTiming=5") + "\x41");
  EXPECT_EQ(ReadProfileInt(file, u"Main", u"Timing", 0), 5);
  EXPECT_EQ(file.Serialize(), testing::Utf16File(u"[Main]\r\nTiming=5") + "\x41");
}

TEST(IniRead, DefaultIsCutLikeAValue) {
  const IniFile empty;
  EXPECT_EQ(ReadProfileString(empty, u"A", u"B", testing::Repeat(u"d", 130)),
            testing::Repeat(u"d", 127));
  // Trailing blanks of a default are kept: the clock format's default needs them.
  EXPECT_EQ(ReadProfileString(empty, u"A", u"B", u" x "), u" x ");
}

TEST(IniRead, InvalidBytesDoNotStopTheRest) {
  const IniFile file = IniFile::Parse("[Main]\r\nBad=\x81\r\nTiming=5\r\n\xEF\xBB");
  EXPECT_EQ(ReadProfileInt(file, u"Main", u"Timing", 0), 5);
}

TEST(IniRead, ByteOrderMarkBeforeTheFirstSection) {
  const IniFile file = IniFile::Parse("\xEF\xBB\xBF[Main]\r\nTiming=5\r\n");
  EXPECT_EQ(ReadProfileInt(file, u"Main", u"Timing", 0), 5);
  EXPECT_EQ(file.Serialize(), "\xEF\xBB\xBF[Main]\r\nTiming=5\r\n");
}

// --- Writing ------------------------------------------------------------------

struct WriteCase {
  const char* name;
  std::string before;
  std::u16string section, key, value;
  std::string after;
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  IniFile file = IniFile::Parse(c.before);
  file.SetValue(c.section, c.key, c.value);
  EXPECT_EQ(file.Serialize(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"NewFile", "", u"Main", u"Timing", u" 100", "[Main]\r\nTiming= 100\r\n"},
        WriteCase{"ReplacesInPlaceKeepingTheNameAsWritten",
                  "; mine\r\n[main]\r\n  timing = 5 \r\nOther=1\r\n", u"Main", u"Timing", u" 7",
                  "; mine\r\n[main]\r\ntiming= 7\r\nOther=1\r\n"},
        WriteCase{"KeepsLfLineEnds", "[Main]\nTiming=5\nX=1\n", u"Main", u"Timing", u"6",
                  "[Main]\nTiming=6\nX=1\n"},
        WriteCase{"KeyWithoutEqualsGetsOne", "[Main]\r\nTiming\r\n", u"Main", u"Timing", u"6",
                  "[Main]\r\nTiming=6\r\n"},
        WriteCase{"AddsKeyAfterTheLastLineOfItsSection", "[Main]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n",
                  u"Main", u"Timing", u"3", "[Main]\r\nA=1\r\nTiming=3\r\n\r\n[Other]\r\nB=2\r\n"},
        WriteCase{"AddsKeyToAnEmptySection", "[Main]\r\n[Other]\r\n", u"Main", u"Timing", u"3",
                  "[Main]\r\nTiming=3\r\n[Other]\r\n"},
        WriteCase{"AddsSectionAtTheEnd", "[Other]\r\nB=2", u"Main", u"Timing", u"3",
                  "[Other]\r\nB=2\r\n\r\n[Main]\r\nTiming=3\r\n"},
        WriteCase{"WritesIntoTheFirstDuplicateSection", "[Main]\r\nA=1\r\n[Main]\r\nTiming=2\r\n",
                  u"Main", u"Timing", u"3", "[Main]\r\nA=1\r\nTiming=3\r\n[Main]\r\nTiming=2\r\n"},
        WriteCase{"ReplacesTheFirstDuplicateKey", "[Main]\r\nTiming=1\r\nTiming=2\r\n", u"Main",
                  u"Timing", u"3", "[Main]\r\nTiming=3\r\nTiming=2\r\n"},
        WriteCase{"LastLineWithoutLineEndStaysSo", "[Main]\r\nTiming=1", u"Main", u"Timing", u"2",
                  "[Main]\r\nTiming=2"},
        WriteCase{"LineBreaksInAValueAreDropped", "", u"R", u"F", u"a\r\nb", "[R]\r\nF=ab\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWrite, KeepsOtherLinesByteForByte) {
  // Shift-JIS comments, odd spacing and unknown keys survive a write untouched.
  const std::string before = Sjis(
      u"；設定ファイル\r\n[Capture]\r\n  Type =  1 \r\n表示=ソ\r\n"
      u"SaveFolder=C:\\old\\\r\n[Ravelle]\r\nFormatText=\"x\"\r\n");
  IniFile file = IniFile::Parse(before);
  file.SetValue(u"Capture", u"SaveFolder", u"D:\\表\\");
  EXPECT_EQ(file.Serialize(), Sjis(u"；設定ファイル\r\n[Capture]\r\n  Type =  1 \r\n表示=ソ\r\n"
                                   u"SaveFolder=D:\\表\\\r\n[Ravelle]\r\nFormatText=\"x\"\r\n"));
}

TEST(IniWrite, WrittenValuesReadBack) {
  IniFile file;
  file.SetValue(u"Ravelle", u"FormatText", u"\" <yyyy> \"");
  file.SetValue(u"Capture", u"SaveFolder", u"C:\\表\\");
  const IniFile reread = IniFile::Parse(file.Serialize());
  EXPECT_EQ(ReadProfileString(reread, u"Ravelle", u"FormatText", u""), u" <yyyy> ");
  EXPECT_EQ(ReadProfileString(reread, u"Capture", u"SaveFolder", u""), u"C:\\表\\");
}

}  // namespace
}  // namespace tomarigi
