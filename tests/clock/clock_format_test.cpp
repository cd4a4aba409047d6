/*
 * Checks FormatClock through a helper that first escapes the format the way typed text is escaped,
 * then formats a fixed ClockTime. Parameterised groups cover whole formats, single tokens, when m
 * means minute, the 12-hour markers, week and day of year, and Japanese eras; each case prints as
 * readable UTF-8 and is named from its format's ASCII letters. Other tests cover which characters
 * EscapeFormatText escapes, random and broken formats, ClockFormatter, and MakeClockTime's weekday
 * and day of year.
 */
#include "clock/clock_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>

namespace tomarigi {
namespace {

struct FormatCase {
  // Holds the text before escaping; Format escapes it, so a typed backslash or < prints literally.
  std::u16string format;  // as the user typed it (escaped by the test)
  ClockTime time;
  std::u16string expected;
};

// Escapes the typed text first, then formats it into a fresh string.
std::u16string Format(std::u16string_view typed, const ClockTime& time) {
  std::u16string out;
  FormatClock(out, EscapeFormatText(typed), time);
  return out;
}

// 17 January 1984 was a Tuesday, 15 January 1984 a Sunday.
constexpr ClockTime kPresetDay = MakeClockTime(1984, 1, 17, 17, 30, 30);
// Same time of day as kPresetDay, two days earlier, for weekday names.
constexpr ClockTime kSunday = MakeClockTime(1984, 1, 15, 17, 30, 30);

// Encodes UTF-16 as UTF-8 for failure messages; a high surrogate joins the next unit, e.g. D83D
// DE00 becomes 0x1F600 and then the bytes F0 9F 98 80.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Failures show the format, the time and the expected text as text.
void PrintTo(const FormatCase& c, std::ostream* out) {
  char time[32];
  // The time prints as yyyy-mm-dd hh:mm:ss.
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", c.time.year, c.time.month,
                c.time.day, c.time.hour, c.time.minute, c.time.second);
  *out << '"' << Utf8(c.format) << "\" at " << time << " -> \"" << Utf8(c.expected) << '"';
}

// Test names from the format's letters, numbered to stay unique.
std::string FormatCaseName(const ::testing::TestParamInfo<FormatCase>& info) {
  // Keeps ASCII letters and digits and folds each run of other characters into one underscore,
  // e.g. case 2 "西暦yyyy年m月d日" gives "2_yyyy_m_d_"; the index keeps apart names such as the two
  // empty formats, which would otherwise both be "_".
  std::string name = std::to_string(info.index) + "_";
  for (const char16_t c : info.param.format) {
    // The ASCII check comes first so isalnum only gets values that fit an unsigned char.
    if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) {
      name += static_cast<char>(c);
    } else if (name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

class ClockFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClockFormatTest, Formats) {
  const FormatCase& c = GetParam();
  // PrintToString uses the PrintTo overload above.
  EXPECT_EQ(Format(c.format, c.time), c.expected) << ::testing::PrintToString(c);
}

// Whole formats that mix tokens with literal text, including the era form that gives 昭和59 for
// 1984.
INSTANTIATE_TEST_SUITE_P(
    Presets, ClockFormatTest,
    ::testing::Values(FormatCase{u"yyyy/mm/dd", kPresetDay, u"1984/01/17"},
                      FormatCase{u"yy/mm/dd", kPresetDay, u"84/01/17"},
                      FormatCase{u"西暦yyyy年m月d日", kPresetDay, u"西暦1984年1月17日"},
                      FormatCase{u"ggge年m月d日", kPresetDay, u"昭和59年1月17日"},
                      FormatCase{u"(ddd)", kSunday, u"(Sun)"},
                      FormatCase{u"dddd", kSunday, u"Sunday"},
                      FormatCase{u"（aaa）", kSunday, u"（日）"},
                      FormatCase{u"aaaa", kSunday, u"日曜日"},
                      FormatCase{u"hh:mm", kPresetDay, u"17:30"},
                      FormatCase{u"hh:mm:ss", kPresetDay, u"17:30:30"},
                      FormatCase{u"h時m分", kPresetDay, u"17時30分"},
                      FormatCase{u"h時m分s秒", kPresetDay, u"17時30分30秒"},
                      FormatCase{u" <yyyy/mm/dd hh:mm:ss> ", MakeClockTime(2003, 1, 17, 17, 30, 30),
                                 u" <2003/01/17 17:30:30> "}),
    FormatCaseName);

// Single tokens: y alone is the day of year, so "yyy" reads as yy then y, giving 05 and 34 for 3
// February; "ttttt" is a token but a lone t is literal.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ClockFormatTest,
    ::testing::Values(
        FormatCase{u"d dd", MakeClockTime(2024, 3, 5), u"5 05"},
        FormatCase{u"ddd dddd", kPresetDay, u"Tue Tuesday"},
        FormatCase{u"aaa aaaa", kPresetDay, u"火 火曜日"},
        FormatCase{u"ddddd", kPresetDay, u"1/17/84"},
        FormatCase{u"dddddd", kPresetDay, u"January 17, 1984"},
        FormatCase{u"dddddddd", kPresetDay, u"January 17, 198417"},  // longest match first
        FormatCase{u"w", kSunday, u"1"}, FormatCase{u"w", kPresetDay, u"3"},
        FormatCase{u"m mm mmm mmmm", MakeClockTime(2024, 9, 1), u"9 09 Sep September"},
        FormatCase{u"q", MakeClockTime(2024, 3, 31), u"1"},
        FormatCase{u"q", MakeClockTime(2024, 4, 1), u"2"},
        FormatCase{u"q", MakeClockTime(2024, 12, 31), u"4"},
        FormatCase{u"y yy yyyy", MakeClockTime(2005, 2, 3), u"34 05 2005"},
        FormatCase{u"yyy", MakeClockTime(2005, 2, 3), u"0534"},
        FormatCase{u"h hh n nn s ss", MakeClockTime(2024, 1, 1, 7, 8, 9), u"7 07 8 08 9 09"},
        FormatCase{u"ttttt", MakeClockTime(2024, 1, 1, 9, 5, 7), u"9:05:07"},
        FormatCase{u"ttttt", kPresetDay, u"17:30:30"},
        FormatCase{u"t t t t t ", kPresetDay, u"t t t t t "},  // the catalogue's spaced row
        FormatCase{u"c", kPresetDay, u"1/17/84 17:30:30"},
        FormatCase{u"c", MakeClockTime(1984, 1, 17, 0, 0, 0), u"1/17/84"},
        FormatCase{u"c", MakeClockTime(1984, 1, 17, 0, 0, 1), u"1/17/84 0:00:01"},
        FormatCase{u"", kPresetDay, u"1/17/84 17:30:30"},
        FormatCase{u"", MakeClockTime(1984, 1, 17), u"1/17/84"},
        FormatCase{u"x!z", kPresetDay, u"x!z"},  // unknown characters are copied
        FormatCase{u"<#>", kPresetDay, u"<#>"},
        FormatCase{u"\\d", kPresetDay, u"\\17"},       // a typed backslash prints as itself
        FormatCase{u"＜ｄ＞", kPresetDay, u"＜ｄ＞"},  // full-width letters are not tokens
        FormatCase{u"YYYY HH", kPresetDay, u"YYYY HH"}),
    FormatCaseName);  // upper case is literal

// From these cases: m or mm after an h token, with only literal text between, is the minute; a
// token in between such as nn or ss makes it the month again, as does m before h; mmm is always
// the month name.
INSTANTIATE_TEST_SUITE_P(MinuteRule, ClockFormatTest,
                         ::testing::Values(FormatCase{u"mm/dd hh:mm", kPresetDay, u"01/17 17:30"},
                                           FormatCase{u"hh 時 mm", kPresetDay, u"17 時 30"},
                                           FormatCase{u"h/m", kPresetDay, u"17/30"},
                                           FormatCase{u"hh:nn mm", kPresetDay, u"17:30 01"},
                                           FormatCase{u"hh:ss:mm", kPresetDay, u"17:30:01"},
                                           FormatCase{u"m h", kPresetDay, u"1 17"},
                                           FormatCase{u"h mmm", kPresetDay, u"17 Jan"}),
                         FormatCaseName);

// A fixed date, 1 June 2024, so only the hour and minute vary.
constexpr ClockTime At(int hour, int minute = 0) { return MakeClockTime(2024, 6, 1, hour, minute); }

// AM/PM, am/pm, A/P, a/p and AMPM in any case switch h to 12 hours, e.g. 0 gives 12 AM and 13
// gives 01; in "Am/Pm" the letters are literal and each m is the month, 6, and ttttt stays 24-hour
// even with AM/PM present.
INSTANTIATE_TEST_SUITE_P(
    TwelveHourClock, ClockFormatTest,
    ::testing::Values(
        FormatCase{u"h AM/PM", At(0), u"12 AM"}, FormatCase{u"h AM/PM", At(11, 59), u"11 AM"},
        FormatCase{u"h AM/PM", At(12), u"12 PM"},
        FormatCase{u"hh:nn am/pm", At(13, 5), u"01:05 pm"}, FormatCase{u"h A/P", At(9), u"9 A"},
        FormatCase{u"h a/p", At(21), u"9 p"}, FormatCase{u"AMPM h", At(23), u"PM 11"},
        FormatCase{u"ampm", At(8), u"AM"}, FormatCase{u"aMpM", At(20), u"PM"},
        FormatCase{u"Am/Pm h", At(20), u"A6/P6 20"},  // not a token: 24 hours
        FormatCase{u"hh", At(0), u"00"}, FormatCase{u"ttttt AM/PM", At(15, 4), u"15:04:00 PM"}),
    FormatCaseName);

// ww counts weeks from Sunday, with week 1 holding 1 January: 2022 begins on a Saturday, so 2
// January is week 2; 2000 has 366 days from a Saturday, so 31 December falls in week 54.
INSTANTIATE_TEST_SUITE_P(
    WeekOfYear, ClockFormatTest,
    ::testing::Values(FormatCase{u"ww", MakeClockTime(2023, 1, 1), u"1"},  // starts on Sunday
                      FormatCase{u"ww", MakeClockTime(2023, 1, 7), u"1"},
                      FormatCase{u"ww", MakeClockTime(2023, 1, 8), u"2"},
                      FormatCase{u"ww", MakeClockTime(2022, 1, 1), u"1"},  // starts on Saturday
                      FormatCase{u"ww", MakeClockTime(2022, 1, 2), u"2"},
                      FormatCase{u"ww", MakeClockTime(2022, 12, 31), u"53"},
                      FormatCase{u"ww", MakeClockTime(2020, 1, 4), u"1"},  // starts on Wednesday
                      FormatCase{u"ww", MakeClockTime(2020, 1, 5), u"2"},
                      FormatCase{u"ww", MakeClockTime(2000, 12, 31), u"54"},  // leap, Saturday
                      FormatCase{u"y", MakeClockTime(2020, 12, 31), u"366"},
                      FormatCase{u"y", MakeClockTime(2021, 12, 31), u"365"},
                      FormatCase{u"y", MakeClockTime(2000, 3, 1), u"61"}),
    FormatCaseName);

// g, gg and ggg give the era's initial, first kanji and full name, and e and ee the era year; the
// cases sit on each side of era changes, and gggg reads as ggg then g.
INSTANTIATE_TEST_SUITE_P(
    Eras, ClockFormatTest,
    ::testing::Values(FormatCase{u"g gg ggg e ee", MakeClockTime(1989, 1, 7), u"S 昭 昭和 64 64"},
                      FormatCase{u"g gg ggg e ee", MakeClockTime(1989, 1, 8), u"H 平 平成 1 01"},
                      FormatCase{u"g gg ggg e ee", MakeClockTime(2019, 4, 30), u"H 平 平成 31 31"},
                      FormatCase{u"g gg ggg e ee", MakeClockTime(2019, 5, 1), u"R 令 令和 1 01"},
                      FormatCase{u"ggge年", MakeClockTime(2026, 12, 12), u"令和8年"},
                      FormatCase{u"ggge", MakeClockTime(1926, 12, 24), u"大正15"},
                      FormatCase{u"ggge", MakeClockTime(1926, 12, 25), u"昭和1"},
                      FormatCase{u"ggge", MakeClockTime(1912, 7, 29), u"明治45"},
                      FormatCase{u"ggge", MakeClockTime(1912, 7, 30), u"大正1"},
                      FormatCase{u"gggg", MakeClockTime(1990, 1, 1), u"平成H"}),
    FormatCaseName);

TEST(EscapeFormatTextTest, EscapesExactlyTheListedCharacters) {
  // Each listed character gets a backslash in front of it, the backslash included.
  EXPECT_EQ(EscapeFormatText(u"\\!\"#$%&'=~^@{[<"),
            u"\\\\\\!\\\"\\#\\$\\%\\&\\'\\=\\~\\^\\@\\{\\[\\<");
  EXPECT_EQ(EscapeFormatText(u"<#>"), u"\\<\\#>");
  // Closing brackets and full-width forms are left alone.
  EXPECT_EQ(EscapeFormatText(u">]}｛＜ab"), u">]}｛＜ab");
}

TEST(FormatClockTest, AnyFormatIsSafe) {
  // Lone backslash at the end, long and odd formats: no crash, no overrun
  // (the sanitizer build checks the reads).
  std::u16string out;
  // A lone trailing backslash is dropped.
  FormatClock(out, u"hh\\", kPresetDay);
  EXPECT_EQ(out, u"17");
  FormatClock(out, u"\\", kPresetDay);
  // out was "17" before this call, so FormatClock replaces its contents instead of appending.
  EXPECT_EQ(out, u"");
  // A fixed seed keeps the 200 random formats, up to 4999 units each, the same on every run; only
  // that the calls finish is checked.
  std::mt19937 random(12345);
  const std::u16string alphabet = u"\\:/cdawmqgeyhnstAMP ampm/x日\xD83D\xDE00";
  for (int round = 0; round < 200; ++round) {
    std::u16string format(static_cast<size_t>(random() % 5000), u' ');
    for (char16_t& c : format) c = alphabet[random() % alphabet.size()];
    FormatClock(out, format, MakeClockTime(2024, 2, 29, 23, 59, 59));
    FormatClock(out, EscapeFormatText(format), kPresetDay);
  }
  const std::u16string onlyTokens(5000, u'y');
  FormatClock(out, onlyTokens, kPresetDay);
  // 5000 y's read as 1250 "yyyy" tokens of four digits each.
  EXPECT_EQ(out.size(), 1250u * 4);
}

TEST(ClockFormatterTest, ReusesTheEscapedFormatUntilItChanges) {
  ClockFormatter formatter;
  // The formatter takes text as typed, so < prints literally, and a new time or a new format must
  // both show in the result.
  EXPECT_EQ(formatter.Format(u"<hh>", kPresetDay), u"<17>");
  EXPECT_EQ(formatter.Format(u"<hh>", MakeClockTime(1984, 1, 17, 18)), u"<18>");
  EXPECT_EQ(formatter.Format(u"[nn]", kPresetDay), u"[30]");
}

TEST(MakeClockTimeTest, WeekdayAndDayOfYear) {
  // Weekdays count from 0 for Sunday, so Tuesday is 2.
  EXPECT_EQ(MakeClockTime(1984, 1, 17).dayOfWeek, 2);  // Tuesday
  EXPECT_EQ(MakeClockTime(2000, 1, 1).dayOfWeek, 6);   // Saturday
  EXPECT_EQ(MakeClockTime(2026, 12, 12).dayOfWeek, 6);
  EXPECT_EQ(MakeClockTime(2024, 12, 31).dayOfYear, 366);
  // 31 + 28 + 1 = 60.
  EXPECT_EQ(MakeClockTime(1900, 3, 1).dayOfYear, 60);  // 1900 was no leap year
}

}  // namespace
}  // namespace tomarigi
