// Tricky Setting.ini files and what reading them gives. The native tests
// check the expected results; the Windows tests additionally require the
// system's own GetPrivateProfileStringA/IntA, given a buffer larger than
// any value, to read every file the same way.
//
// Choices where the file format leaves room, shown by the cases:
//  - a key present with an empty value reads as "" as a string and as the
//    default as an integer (the system does the same);
//  - only the first section of a name is searched, and in it the first key;
//  - integers are decimal: "0x10" reads as 0 (not in this table, as the
//    system under test reads hexadecimal prefixes);
//  - the ideographic space (U+3000) is not a blank (not in this table, as
//    the system under test trims it).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support.h"

namespace tomarigi::testing {

struct IniReadCase {
  const char* name;
  std::u16string file;  // stored as code page 932
  std::u16string section;
  std::u16string key;
  std::u16string expectedString;  // default "DEF"
  std::int32_t expectedInt;       // default 77
};

inline constexpr char16_t kStringDefault[] = u"DEF";
inline constexpr std::int32_t kIntDefault = 77;

inline std::vector<IniReadCase> IniReadCases() {
  using namespace std::string_literals;  // values with NUL characters
  const std::u16string a126 = Repeat(u"a", 126);
  return {
      {"plain", u"[Main]\r\nTiming=250\r\n", u"Main", u"Timing", u"250", 250},
      {"blank after equals", u"[Main]\r\nTiming= 250\r\n", u"Main", u"Timing", u"250", 250},
      {"blanks and tabs around", u"  [Main]  \r\n \t Timing \t=  \t 250 \t \r\n", u"Main",
       u"Timing", u"250", 250},
      {"names ignore case", u"[mAIN]\r\ntIMING=7\r\n", u"Main", u"Timing", u"7", 7},
      {"full-width names", u"[Ｍａｉｎ]\r\nＴｉｍｉｎｇ=5\r\n", u"Ｍａｉｎ", u"Ｔｉｍｉｎｇ", u"5",
       5},
      {"full-width letters match only in the same case", u"[Ｍａｉｎ]\r\nＴｉｍｉｎｇ=5\r\n",
       u"ｍＡＩＮ", u"Ｔｉｍｉｎｇ", kStringDefault, kIntDefault},
      {"Greek and Cyrillic letters match only in the same case", u"[ΑΒΓ]\r\nДЖЗ=3\r\n", u"ΑΒΓ",
       u"джз", kStringDefault, kIntDefault},
      {"Japanese names", u"[設定]\r\n時刻=abc\r\n", u"設定", u"時刻", u"abc", 0},
      {"double quotes keep blanks", u"[R]\r\nF=\" <yyyy> \"\r\n", u"R", u"F", u" <yyyy> ", 0},
      {"single quotes", u"[R]\r\nF=' 12 '\r\n", u"R", u"F", u" 12 ", 12},
      {"mismatched quotes stay", u"[R]\r\nF=\"abc'\r\n", u"R", u"F", u"\"abc'", 0},
      {"opening quote only", u"[R]\r\nF=\"abc\r\n", u"R", u"F", u"\"abc", 0},
      {"lone quote", u"[R]\r\nF=\"\r\n", u"R", u"F", u"\"", 0},
      {"empty quotes", u"[R]\r\nF=\"\"\r\n", u"R", u"F", u"", kIntDefault},
      {"inner quote kept", u"[R]\r\nF=\"a\"b\"\r\n", u"R", u"F", u"a\"b", 0},
      {"quoted blanks around", u"[R]\r\nF=  \"x\"  \r\n", u"R", u"F", u"x", 0},
      {"empty value", u"[Main]\r\nTiming=\r\n", u"Main", u"Timing", u"", kIntDefault},
      {"blank value", u"[Main]\r\nTiming=   \r\n", u"Main", u"Timing", u"", kIntDefault},
      {"line without equals", u"[Main]\r\nTiming\r\n", u"Main", u"Timing", kStringDefault,
       kIntDefault},
      {"missing section", u"[Other]\r\nTiming=5\r\n", u"Main", u"Timing", kStringDefault,
       kIntDefault},
      {"missing key", u"[Main]\r\nOther=5\r\n", u"Main", u"Timing", kStringDefault, kIntDefault},
      {"empty file", u"", u"Main", u"Timing", kStringDefault, kIntDefault},
      {"first duplicate key wins", u"[Main]\r\nTiming=1\r\nTiming=2\r\n", u"Main", u"Timing", u"1",
       1},
      {"only the first duplicate section counts",
       u"[Main]\r\nX=1\r\n[Other]\r\n[Main]\r\nTiming=2\r\n", u"Main", u"Timing", kStringDefault,
       kIntDefault},
      {"key before any section", u"Timing=3\r\n[Main]\r\n", u"Main", u"Timing", kStringDefault,
       kIntDefault},
      {"comment lines", u"; comment\r\n[Main]\r\n;Timing=5\r\nTiming=6\r\n", u"Main", u"Timing",
       u"6", 6},
      {"blanks inside brackets are not part of the name", u"[ Main ]\r\nTiming=5\r\n", u"Main",
       u"Timing", u"5", 5},
      {"text after the closing bracket", u"[Main] ; main\r\nTiming=5\r\n", u"Main", u"Timing", u"5",
       5},
      {"equals inside the value", u"[R]\r\nF=a=b\r\n", u"R", u"F", u"a=b", 0},
      {"tab inside the value", u"[R]\r\nF=a\tb\r\n", u"R", u"F", u"a\tb", 0},
      {"LF line ends", u"[Main]\nX=1\nTiming=8\n", u"Main", u"Timing", u"8", 8},
      {"CR line ends", u"[Main]\rX=1\rTiming=9\r", u"Main", u"Timing", u"9", 9},
      {"no line end at the end", u"[Main]\r\nTiming=10", u"Main", u"Timing", u"10", 10},
      {"end-of-file mark", u"[Main]\r\nTiming=11\x1a", u"Main", u"Timing", u"11", 11},
      {"blank lines", u"\r\n\r\n[Main]\r\n\r\nTiming=12\r\n\r\n", u"Main", u"Timing", u"12", 12},
      {"trail byte 0x5C", u"[Capture]\r\nSaveFolder=C:\\表\\ソフト\\\r\n", u"Capture",
       u"SaveFolder", u"C:\\表\\ソフト\\", 0},
      {"long ASCII value read whole", u"[R]\r\nF=" + Repeat(u"x", 200) + u"\r\n", u"R", u"F",
       Repeat(u"x", 200), 0},
      {"double-byte characters past 127 bytes are kept", u"[R]\r\nF=" + a126 + u"あいう\r\n", u"R",
       u"F", a126 + u"あいう", 0},
      {"long double-byte value read whole", u"[R]\r\nF=" + Repeat(u"表", 70) + u"\r\n", u"R", u"F",
       Repeat(u"表", 70), 0},
      {"quoted long value", u"[R]\r\nF=\"" + Repeat(u"y", 150) + u"\"\r\n", u"R", u"F",
       Repeat(u"y", 150), 0},
      {"very long value", u"[R]\r\nF=\" " + Repeat(u"<yyyy/mm/dd> 表", 100) + u"\"\r\n", u"R", u"F",
       u" " + Repeat(u"<yyyy/mm/dd> 表", 100), 0},
      {"plus sign", u"[M]\r\nT=+12\r\n", u"M", u"T", u"+12", 12},
      {"minus sign", u"[M]\r\nT=-12\r\n", u"M", u"T", u"-12", -12},
      {"digits then letters", u"[M]\r\nT=12abc\r\n", u"M", u"T", u"12abc", 12},
      {"letters only", u"[M]\r\nT=abc\r\n", u"M", u"T", u"abc", 0},
      {"sign then blank", u"[M]\r\nT=- 5\r\n", u"M", u"T", u"- 5", 0},
      {"two signs", u"[M]\r\nT=--5\r\n", u"M", u"T", u"--5", 0},
      {"quoted number with blanks", u"[M]\r\nT=\"  250\"\r\n", u"M", u"T", u"  250", 250},
      {"full-width digits are not digits", u"[M]\r\nT=１２\r\n", u"M", u"T", u"１２", 0},
      {"overflow wraps", u"[M]\r\nT=4294967297\r\n", u"M", u"T", u"4294967297", 1},
      {"large negative", u"[M]\r\nT=-2147483648\r\n", u"M", u"T", u"-2147483648",
       static_cast<std::int32_t>(0x80000000u)},
      {"decimal point", u"[M]\r\nT=2.5\r\n", u"M", u"T", u"2.5", 2},
      {"a NUL ends the value", u"[R]\r\nF=ab\0cd\r\n"s, u"R", u"F", u"ab", 0},
      {"a NUL after digits", u"[M]\r\nT=12\0 34\r\n"s, u"M", u"T", u"12", 12},
      {"a NUL inside quotes leaves the opening one", u"[R]\r\nF=\" a\0b \"\r\n"s, u"R", u"F",
       u"\" a", 0},
      {"a NUL before blanks", u"[R]\r\nF=ab \0 \r\n"s, u"R", u"F", u"ab ", 0},
  };
}

// Failures name the case rather than dump its bytes.
inline void PrintTo(const IniReadCase& c, std::ostream* out) { *out << c.name; }

// A test name made of the case's description.
inline std::string IniCaseName(const ::testing::TestParamInfo<IniReadCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

}  // namespace tomarigi::testing
