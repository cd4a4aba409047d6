// Our INI engine against the system's private-profile functions: every
// tricky file must read the same through both. Writes are compared by what
// both engines read back, because the system's writer re-formats the whole
// file; our writer's exact byte layout is checked by the native tests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/codepage.h"
#include "platform/win32/windows_api.h"
#include "settings/ini_cases.h"
#include "settings/ini_file.h"
#include "support.h"
#include "win32/temp_folder.h"

namespace tomarigi {
namespace {

using win32::TempFolder;

constexpr size_t kReadBufferBytes = 16384;

std::string Ansi(std::u16string_view text) { return cp932::FromUtf16(text); }

struct SystemReading {
  std::u16string text;
  std::int32_t number;
};

SystemReading ReadWithSystem(const std::u16string& path, std::u16string_view section,
                             std::u16string_view key, std::u16string_view stringDefault,
                             std::int32_t intDefault) {
  const std::string file = Ansi(path);
  // Larger than any value of the cases, which are read whole; zero-filled,
  // so whatever the system leaves behind its text is no part of it.
  std::vector<char> buffer(kReadBufferBytes, '\0');
  GetPrivateProfileStringA(Ansi(section).c_str(), Ansi(key).c_str(), Ansi(stringDefault).c_str(),
                           buffer.data(), static_cast<DWORD>(buffer.size() - 1), file.c_str());
  const auto number = static_cast<std::int32_t>(
      GetPrivateProfileIntA(Ansi(section).c_str(), Ansi(key).c_str(), intDefault, file.c_str()));
  return {cp932::ToUtf16(buffer.data()), number};
}

class IniDifferentialTest : public ::testing::TestWithParam<testing::IniReadCase> {
 protected:
  TempFolder folder;
};

TEST_P(IniDifferentialTest, ReadsLikeTheSystem) {
  const testing::IniReadCase& c = GetParam();
  const std::string bytes = Ansi(c.file);
  const std::u16string path = folder.Put(u"case.ini", bytes);
  const SystemReading system =
      ReadWithSystem(path, c.section, c.key, testing::kStringDefault, testing::kIntDefault);
  const IniFile ours = IniFile::Parse(bytes);
  EXPECT_EQ(ReadProfileString(ours, c.section, c.key, testing::kStringDefault), system.text);
  EXPECT_EQ(ReadProfileInt(ours, c.section, c.key, testing::kIntDefault), system.number);
  // And the table's expectation is what the system gives.
  EXPECT_EQ(system.text, c.expectedString);
  EXPECT_EQ(system.number, c.expectedInt);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniDifferentialTest, ::testing::ValuesIn(testing::IniReadCases()),
                         testing::IniCaseName);

// The same files as UTF-16 with a byte-order mark, which the system reads too.
class IniUtf16DifferentialCasesTest : public IniDifferentialTest {};

TEST_P(IniUtf16DifferentialCasesTest, ReadsLikeTheSystem) {
  const testing::IniReadCase& c = GetParam();
  const std::string bytes = testing::Utf16File(c.file);
  const std::u16string path = folder.Put(u"case16.ini", bytes);
  const SystemReading system =
      ReadWithSystem(path, c.section, c.key, testing::kStringDefault, testing::kIntDefault);
  const IniFile ours = IniFile::Parse(bytes);
  EXPECT_EQ(ReadProfileString(ours, c.section, c.key, testing::kStringDefault), system.text);
  EXPECT_EQ(ReadProfileInt(ours, c.section, c.key, testing::kIntDefault), system.number);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniUtf16DifferentialCasesTest,
                         ::testing::ValuesIn(testing::IniReadCases()), testing::IniCaseName);

TEST(IniUtf16DifferentialTest, OurWritesKeepAUtf16FileReadableByTheSystem) {
  TempFolder folder;
  const std::u16string before =
      u"; 메모\r\n[Main]\r\nTiming=5\r\n[Capture]\r\nSaveFolder=C:\\사진\\\r\n";
  IniFile ours = IniFile::Parse(testing::Utf16File(before));
  ours.SetValue(u"Main", u"Timing", u" 7");
  ours.SetValue(u"Ravelle", u"FormatText", u"\"한 <hh:mm> \"");
  const std::u16string path = folder.Put(u"ours16.ini", ours.Serialize());
  const auto readWide = [&](const wchar_t* section, const wchar_t* key) {
    std::vector<wchar_t> buffer(kReadBufferBytes, L'\0');
    GetPrivateProfileStringW(section, key, L"DEF", buffer.data(),
                             static_cast<DWORD>(buffer.size() - 1), win32::Wide(path));
    return win32::FromWide(buffer.data());
  };
  EXPECT_EQ(readWide(L"Main", L"Timing"), u"7");
  EXPECT_EQ(readWide(L"Capture", L"SaveFolder"), u"C:\\사진\\");
  EXPECT_EQ(readWide(L"Ravelle", L"FormatText"), u"한 <hh:mm> ");
}

// A UTF-16 file with a stray last byte: what we add after it is read by
// the system as written, long values and all.
TEST(IniUtf16DifferentialTest, WritesAfterAStrayLastByteStayReadableByTheSystem) {
  TempFolder folder;
  const std::u16string longValue = u" " + testing::Repeat(u"사진 <hh:mm> ", 30);
  for (const std::u16string before : {u"[s]", u"[s]\r\nk=old\r\n", u""}) {
    IniFile ours = IniFile::Parse(testing::Utf16File(before) + "\x41");
    ours.SetValue(u"s", u"k", u"v");
    ours.SetValue(u"Main", u"Timing", u" 7");
    ours.SetValue(u"Ravelle", u"FormatText", ProfileText(longValue));
    const std::u16string path = folder.Put(u"odd16.ini", ours.Serialize());
    const auto readWide = [&](const wchar_t* section, const wchar_t* key) {
      std::vector<wchar_t> buffer(kReadBufferBytes, L'\0');
      GetPrivateProfileStringW(section, key, L"DEF", buffer.data(),
                               static_cast<DWORD>(buffer.size() - 1), win32::Wide(path));
      return win32::FromWide(buffer.data());
    };
    SCOPED_TRACE(::testing::PrintToString(before));
    EXPECT_EQ(readWide(L"s", L"k"), u"v");
    EXPECT_EQ(readWide(L"Main", L"Timing"), u"7");
    EXPECT_EQ(readWide(L"Ravelle", L"FormatText"), longValue);
  }
}

struct Write {
  std::u16string section, key, value;
};

struct WriteScenario {
  const char* name;
  std::u16string before;
  std::vector<Write> writes;
  std::vector<std::pair<std::u16string, std::u16string>> reads;  // section, key
};

class IniWriteDifferentialTest : public ::testing::TestWithParam<WriteScenario> {
 protected:
  TempFolder folder;
};

TEST_P(IniWriteDifferentialTest, WritesReadBackLikeTheSystem) {
  const WriteScenario& s = GetParam();
  const std::string before = Ansi(s.before);
  // Separate files: the system caches a profile it read a moment ago.
  const std::u16string systemPath = folder.Put(u"system.ini", before);
  IniFile ours = IniFile::Parse(before);
  for (const Write& w : s.writes) {
    ASSERT_TRUE(WritePrivateProfileStringA(Ansi(w.section).c_str(), Ansi(w.key).c_str(),
                                           Ansi(w.value).c_str(), Ansi(systemPath).c_str()));
    ours.SetValue(w.section, w.key, w.value);
  }
  const std::u16string oursPath = folder.Put(u"ours.ini", ours.Serialize());
  const IniFile reread = IniFile::Parse(ours.Serialize());
  for (const auto& [section, key] : s.reads) {
    const SystemReading fromSystemFile = ReadWithSystem(systemPath, section, key, u"DEF", 77);
    const SystemReading fromOurFile = ReadWithSystem(oursPath, section, key, u"DEF", 77);
    SCOPED_TRACE(::testing::PrintToString(section) + " " + ::testing::PrintToString(key));
    EXPECT_EQ(fromOurFile.text, fromSystemFile.text);
    EXPECT_EQ(fromOurFile.number, fromSystemFile.number);
    EXPECT_EQ(ReadProfileString(reread, section, key, u"DEF"), fromSystemFile.text);
    EXPECT_EQ(ReadProfileInt(reread, section, key, 77), fromSystemFile.number);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, IniWriteDifferentialTest,
    ::testing::Values(
        WriteScenario{"NewFile",
                      u"",
                      {{u"Main", u"Timing", u" 100"},
                       {u"Position", u"X", u" 2"},
                       {u"Ravelle", u"FormatText", u"\" <yyyy/mm/dd hh:mm:ss> \""}},
                      {{u"Main", u"Timing"},
                       {u"Position", u"X"},
                       {u"Position", u"Y"},
                       {u"Ravelle", u"FormatText"}}},
        WriteScenario{"ReplaceAmongOtherLines",
                      u"; メモ\r\n[main]\r\n  TIMING = 5 \r\nExtra=1\r\n[Capture]\r\nType=1\r\n",
                      {{u"Main", u"Timing", u"-7"}, {u"Capture", u"SaveFolder", u"C:\\表\\"}},
                      {{u"Main", u"Timing"},
                       {u"Main", u"Extra"},
                       {u"Capture", u"Type"},
                       {u"Capture", u"SaveFolder"}}},
        WriteScenario{"DuplicatesAndMissingSections",
                      u"[Main]\r\nTiming=1\r\nTiming=2\r\n[Main]\r\nX=3\r\n",
                      {{u"Main", u"Timing", u"9"}, {u"Main", u"X", u"4"}, {u"Ｒ", u"Ｋ", u"全角"}},
                      {{u"Main", u"Timing"}, {u"Main", u"X"}, {u"Ｒ", u"Ｋ"}, {u"ｒ", u"ｋ"}}},
        WriteScenario{
            "QuotedAndLongValues",
            u"[R]\r\nF=old\r\n",
            {{u"R", u"F", u"'" + testing::Repeat(u"表", 80) + u"'"}, {u"R", u"G", u"\" a \""}},
            {{u"R", u"F"}, {u"R", u"G"}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tomarigi
