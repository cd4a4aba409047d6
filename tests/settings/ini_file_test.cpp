/*
 * Tests the settings-file model: IniFile::Parse turns raw bytes into a file, ReadProfileString and
 * ReadProfileInt look values up in it, SetValue changes it and Serialize gives the bytes back. The
 * shared table of tricky files runs twice, once stored as code page 932 and once as UTF-16 in both
 * byte orders, and both runs must give the same answers. The writing tests check that only the
 * touched line changes and that new keys and sections land where the cases expect. They also check
 * that each value CanHold accepts, passed through ProfileText, reads back unchanged, even after a
 * random damaged file.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "settings/ini_cases.h"
#include "settings/random_ini.h"
#include "support.h"

namespace tomarigi {
namespace {

using testing::IniReadCase;
using testing::Sjis;

class IniReadCasesTest : public ::testing::TestWithParam<IniReadCase> {};

TEST_P(IniReadCasesTest, ReadsLikeThePrivateProfileFunctions) {
  const IniReadCase& c = GetParam();
  // Sjis turns the case's text into code page 932 bytes, as the file would be stored on disk.
  const IniFile file = IniFile::Parse(Sjis(c.file));
  EXPECT_EQ(ReadProfileString(file, c.section, c.key, testing::kStringDefault), c.expectedString);
  EXPECT_EQ(ReadProfileInt(file, c.section, c.key, testing::kIntDefault), c.expectedInt);
}

// IniCaseName builds each test name from the case's description, replacing every character that is
// not alphanumeric with '_'.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadCasesTest, ::testing::ValuesIn(testing::IniReadCases()),
                         testing::IniCaseName);

// The same files saved as UTF-16 with a byte-order mark read the same.
class IniUtf16ReadTest : public ::testing::TestWithParam<IniReadCase> {};

TEST_P(IniUtf16ReadTest, ReadsLikeTheCodePageFile) {
  const IniReadCase& c = GetParam();
  // Each case is parsed once little-endian and once big-endian, and both must give exactly the
  // code page results.
  for (const bool bigEndian : {false, true}) {
    const IniFile file = IniFile::Parse(testing::Utf16File(c.file, bigEndian));
    EXPECT_EQ(ReadProfileString(file, c.section, c.key, testing::kStringDefault), c.expectedString);
    EXPECT_EQ(ReadProfileInt(file, c.section, c.key, testing::kIntDefault), c.expectedInt);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniUtf16ReadTest, ::testing::ValuesIn(testing::IniReadCases()),
                         testing::IniCaseName);

// Hangul has no code page 932 form, so only a UTF-16 file can keep it. The write replaces Timing
// in place, keeps the comment and Capture lines as they were, and appends the new section after an
// empty line, all in the file's own byte order.
TEST(IniUtf16Test, WritesBackInTheFilesOwnEncodingKeepingEveryOtherLine) {
  for (const bool bigEndian : {false, true}) {
    const std::u16string before =
        u"; 한국어 메모\r\n[Main]\r\nTiming=5\r\n[Capture]\r\nSaveFolder=C:\\한국\\\r\n";
    IniFile file = IniFile::Parse(testing::Utf16File(before, bigEndian));
    EXPECT_EQ(ReadProfileString(file, u"Capture", u"SaveFolder", u""), u"C:\\한국\\");
    // The value is written as given, so the leading blank of " 7" stays after the '='.
    file.SetValue(u"Main", u"Timing", u" 7");
    file.SetValue(u"Ravelle", u"FormatText", u"\"한 <hh:mm>\"");
    EXPECT_EQ(file.Serialize(),
              testing::Utf16File(u"; 한국어 메모\r\n[Main]\r\nTiming= 7\r\n[Capture]\r\n"
                                 u"SaveFolder=C:\\한국\\\r\n\r\n[Ravelle]\r\n"
                                 u"FormatText=\"한 <hh:mm>\"\r\n",
                                 bigEndian));
  }
}

TEST(IniUtf16Test, AFileOfOnlyAByteOrderMarkGetsItsFirstSection) {
  // These two bytes are a little-endian byte-order mark with nothing after it. The written file
  // stays UTF-16, and the new section follows an empty line.
  IniFile file = IniFile::Parse("\xFF\xFE");
  file.SetValue(u"Main", u"Timing", u" 100");
  EXPECT_EQ(file.Serialize(), testing::Utf16File(u"\r\n[Main]\r\nTiming= 100\r\n"));
  // Parsing the written bytes again proves the result is readable, not just equal to the expected
  // bytes.
  EXPECT_EQ(ReadProfileInt(IniFile::Parse(file.Serialize()), u"Main", u"Timing", 0), 100);
}

// A stray byte at the end of a UTF-16 file is no character; the writer
// drops it, so every unit written after it stays in step.
struct OddByteCase {
  const char* name;
  std::u16string before;  // then one stray byte
  std::u16string after;   // once Main/Timing and s/k are set
};

void PrintTo(const OddByteCase& c, std::ostream* out) { *out << c.name; }

class IniUtf16OddByteTest : public ::testing::TestWithParam<OddByteCase> {};

TEST_P(IniUtf16OddByteTest, TheStrayByteIsDroppedAndWritesReadBack) {
  const OddByteCase& c = GetParam();
  for (const bool bigEndian : {false, true}) {
    // The extra "\x41" byte makes the length odd. Both writes must still come out as whole UTF-16
    // units in order, and a re-parse must find both values.
    IniFile file = IniFile::Parse(testing::Utf16File(c.before, bigEndian) + "\x41");
    file.SetValue(u"s", u"k", u"v");
    file.SetValue(u"Main", u"Timing", u" 5");
    EXPECT_EQ(file.Serialize(), testing::Utf16File(c.after, bigEndian));
    const IniFile reread = IniFile::Parse(file.Serialize());
    EXPECT_EQ(ReadProfileString(reread, u"s", u"k", u"DEF"), u"v");
    EXPECT_EQ(ReadProfileInt(reread, u"Main", u"Timing", 0), 5);
  }
}

// The stray byte follows an unfinished section line, an unfinished key line, a finished line or
// the bare mark. In each case an unfinished last line gains CR LF before anything is added, and
// each new section follows an empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniUtf16OddByteTest,
    ::testing::Values(OddByteCase{"AfterASectionWithoutLineEnd", u"[s]",
                                  u"[s]\r\nk=v\r\n\r\n[Main]\r\nTiming= 5\r\n"},
                      OddByteCase{"AfterAKeyWithoutLineEnd", u"[Main]\r\nTiming=1",
                                  u"[Main]\r\nTiming= 5\r\n\r\n[s]\r\nk=v\r\n"},
                      OddByteCase{"AfterALineEnd", u"[s]\r\nk=old\r\n",
                                  u"[s]\r\nk=v\r\n\r\n[Main]\r\nTiming= 5\r\n"},
                      OddByteCase{"AfterOnlyTheByteOrderMark", u"",
                                  u"\r\n[s]\r\nk=v\r\n\r\n[Main]\r\nTiming= 5\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniReadTest, DefaultIsReadWhole) {
  const IniFile empty;
  // A 300-unit default comes back whole, so the default is not cut to any fixed length.
  EXPECT_EQ(ReadProfileString(empty, u"A", u"B", testing::Repeat(u"d", 300)),
            testing::Repeat(u"d", 300));
  // Trailing blanks of a default are kept: the clock format's default needs them.
  EXPECT_EQ(ReadProfileString(empty, u"A", u"B", u" x "), u" x ");
}

TEST(IniReadTest, InvalidBytesDoNotStopTheRest) {
  // The lone \x81 and the final two bytes form no character. The reader passes over them and still
  // finds Timing.
  const IniFile file = IniFile::Parse("[Main]\r\nBad=\x81\r\nTiming=5\r\n\xEF\xBB");
  EXPECT_EQ(ReadProfileInt(file, u"Main", u"Timing", 0), 5);
}

TEST(IniReadTest, ByteOrderMarkBeforeTheFirstSection) {
  const IniFile file = IniFile::Parse("\xEF\xBB\xBF[Main]\r\nTiming=5\r\n");
  EXPECT_EQ(ReadProfileInt(file, u"Main", u"Timing", 0), 5);
  // The UTF-8 byte-order mark is skipped for reading and kept by Serialize, even when nothing was
  // changed.
  EXPECT_EQ(file.Serialize(), "\xEF\xBB\xBF[Main]\r\nTiming=5\r\n");
}

// --- Writing ------------------------------------------------------------------

struct WriteCase {
  const char* name;
  std::string before;
  std::u16string section, key, value;
  std::string after;
};

class IniWriteCasesTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteCasesTest, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  IniFile file = IniFile::Parse(c.before);
  file.SetValue(c.section, c.key, c.value);
  // Comparing the whole serialized file makes any change beyond the one line show.
  EXPECT_EQ(file.Serialize(), c.after);
}

// The cases set out the writing rules. A matched key becomes name=value, keeping the name's own
// case and dropping the blanks around it, and a key without '=' gains one. A new key goes after
// the last non-empty line of the first section of that name, and a new section is appended at the
// end after an empty line. LF line ends are kept, a replaced last line stays without a line end,
// and CR LF inside a value is removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteCasesTest,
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
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniWriteTest, KeepsOtherLinesByteForByte) {
  // Shift-JIS comments, odd spacing and unknown keys survive a write untouched.
  const std::string before = Sjis(
      u"；設定ファイル\r\n[Capture]\r\n  Type =  1 \r\n表示=ソ\r\n"
      u"SaveFolder=C:\\old\\\r\n[Ravelle]\r\nFormatText=\"x\"\r\n");
  IniFile file = IniFile::Parse(before);
  // Only the SaveFolder line is rewritten. The file has no byte-order mark, so the new value goes
  // out as code page 932 like the rest.
  file.SetValue(u"Capture", u"SaveFolder", u"D:\\表\\");
  EXPECT_EQ(file.Serialize(), Sjis(u"；設定ファイル\r\n[Capture]\r\n  Type =  1 \r\n表示=ソ\r\n"
                                   u"SaveFolder=D:\\表\\\r\n[Ravelle]\r\nFormatText=\"x\"\r\n"));
}

struct HoldCase {
  const char* name;
  std::u16string value;
  bool inCodePage932;  // whether a Shift-JIS file can hold it
  bool inUtf16;        // whether a UTF-16 file can hold it
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class IniCanHoldTest : public ::testing::TestWithParam<HoldCase> {};

// What a file can hold reads back as it was written, through ProfileText.
TEST_P(IniCanHoldTest, HeldValuesReadBackUnchanged) {
  const HoldCase& c = GetParam();
  const struct {
    std::string bytes;
    bool held;
  } files[] = {{std::string(), c.inCodePage932}, {testing::Utf16File(u""), c.inUtf16}};
  for (const auto& [bytes, held] : files) {
    IniFile file = IniFile::Parse(bytes);
    EXPECT_EQ(file.CanHold(c.value), held);
    if (!held) continue;
    // ProfileText quotes a value whose blanks or quotes at either end would otherwise be trimmed
    // or stripped on reading.
    file.SetValue(u"S", u"K", ProfileText(c.value));
    EXPECT_EQ(ReadProfileString(IniFile::Parse(file.Serialize()), u"S", u"K", u"DEF"), c.value);
  }
}

// Line breaks and NUL fit neither kind of file, since a value lives on one line and a NUL ends it
// on reading. Characters outside code page 932, a lone surrogate among them, fit only a UTF-16
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniCanHoldTest,
    ::testing::Values(
        HoldCase{"Empty", u"", true, true}, HoldCase{"Plain", u"C:\\表\\", true, true},
        HoldCase{"BlanksAround", u" \t<hh> \x1A", true, true},
        HoldCase{"DoubleQuotesAround", u"\"a\"", true, true},
        HoldCase{"SingleQuotesAround", u"'a'", true, true}, HoldCase{"OneQuote", u"\"", true, true},
        HoldCase{"Long", testing::Repeat(u"表<yyyy>", 100), true, true},
        HoldCase{"Hangul", u"D:\\사진\\", false, true}, HoldCase{"YenSign", u"\u00A5", false, true},
        HoldCase{"SupplementaryCharacter", u"\U00020B9F", false, true},
        HoldCase{"LoneSurrogate",
                 u"a\xD800"
                 u"b",
                 false, true},
        HoldCase{"LineFeed", u"a\nb", false, false},
        HoldCase{"CarriageReturn", u"a\rb", false, false},
        HoldCase{"Nul", std::u16string(u"a\0b", 3), false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniWriteTest, ProfileTextQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(ProfileText(u"C:\\a\\"), u"C:\\a\\");
  // A quote inside the value stays bare. Only a value whose ends reading would alter, such as a
  // leading blank or a single-quoted pair, is wrapped in double quotes, which reading then strips.
  EXPECT_EQ(ProfileText(u"a\"b"), u"a\"b");
  EXPECT_EQ(ProfileText(u" C:\\a\\"), u"\" C:\\a\\\"");
  EXPECT_EQ(ProfileText(u"'a'"), u"\"'a'\"");
  EXPECT_EQ(ProfileText(u""), u"");
}

// Any file, however damaged, then any values it can hold: each reads back
// as written. (A stray byte at the end of a UTF-16 file once put every
// added line one byte out of step.)
TEST(IniWriteTest, AnyFileThenAnyValuesReadBackAsWritten) {
  const std::u16string names[] = {u"s", u"k", u"Main", u"Timing", u"Capture", u"SaveFolder"};
  constexpr int kRounds = 3000;
  // The fixed seed makes every run draw the same 3000 files and values, so any failure repeats.
  std::mt19937 random(7);
  int failed = 0;
  std::string firstFailure;
  for (int round = 0; round < kRounds; ++round) {
    const std::string before = testing::RandomIniFile(random).bytes;
    IniFile file = IniFile::Parse(before);
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> written;
    // Values the file cannot hold are skipped, not written. The six names can repeat, so the same
    // pair may be set twice in one round.
    for (int n = testing::Between(random, 1, 4); n > 0; --n) {
      const std::u16string value = testing::RandomSettingsText(random);
      if (!file.CanHold(value)) continue;
      const auto& section = names[testing::Between(random, 0, 5)];
      const auto& key = names[testing::Between(random, 0, 5)];
      file.SetValue(section, key, ProfileText(value));
      // A later SetValue of the same pair overwrites this entry, so written holds the value the
      // file should end with.
      written[{section, key}] = value;
    }
    const IniFile reread = IniFile::Parse(file.Serialize());
    for (const auto& [name, value] : written) {
      if (ReadProfileString(reread, name.first, name.second, u"DEF") == value) continue;
      // Only the first failing round is described, which keeps the message short. The break ends
      // the check at a round's first mismatch, so failed counts rounds, not values.
      if (failed++ == 0) {
        firstFailure =
            ::testing::PrintToString(before) + " then " + ::testing::PrintToString(name.first) +
            "/" + ::testing::PrintToString(name.second) + "=" + ::testing::PrintToString(value);
      }
      break;
    }
  }
  EXPECT_EQ(failed, 0) << "of " << kRounds << " rounds; the first: " << firstFailure;
}

TEST(IniWriteTest, WrittenValuesReadBack) {
  IniFile file;
  // A value given already quoted is stored as written. Reading strips the quotes and keeps the
  // blanks inside them.
  file.SetValue(u"Ravelle", u"FormatText", u"\" <yyyy> \"");
  file.SetValue(u"Capture", u"SaveFolder", u"C:\\表\\");
  const IniFile reread = IniFile::Parse(file.Serialize());
  EXPECT_EQ(ReadProfileString(reread, u"Ravelle", u"FormatText", u""), u" <yyyy> ");
  EXPECT_EQ(ReadProfileString(reread, u"Capture", u"SaveFolder", u""), u"C:\\表\\");
}

}  // namespace
}  // namespace tomarigi
