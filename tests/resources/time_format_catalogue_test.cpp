// The time-format catalogue: its blocks, its exact presets and examples, and
// agreement with the formatter the clock uses.
#include "resources/time_format_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock_format.h"

namespace tomarigi::res {
namespace {

// Fetches a catalogue string and records a failure when the id has none. It then returns an empty
// view, so the calling test goes on and reports its own mismatch as well.
std::u16string_view Text(int id) {
  const auto text = CatalogueText(id);
  EXPECT_TRUE(text.has_value()) << "no string " << id;
  return text.value_or(u"");
}

// The catalogue must list the token ids, then the description ids, then the preset ids, then the
// example ids, each block numbered from its base + 1 with no gap. Comparing whole vectors also
// catches a wrong order or an extra entry.
TEST(TimeFormatCatalogueTest, HoldsExactlyFourBlocksWithoutGaps) {
  std::vector<int> expected;
  for (int n = 1; n <= kTokenCount; ++n) expected.push_back(kTokenIds + n);
  for (int n = 1; n <= kTokenCount; ++n) expected.push_back(kDescriptionIds + n);
  for (int n = 1; n <= kPresetCount; ++n) expected.push_back(kPresetIds + n);
  for (int n = 1; n <= kPresetCount; ++n) expected.push_back(kExampleIds + n);
  std::vector<int> ids;
  for (const CatalogueString& entry : kTimeFormatCatalogue) ids.push_back(entry.id);
  EXPECT_EQ(ids, expected);
}

TEST(TimeFormatCatalogueTest, TokensInTheirOrder) {
  const std::u16string_view tokens[] = {
      u":",          u"/",     u"c",      u"d",   u"dd",  u"ddd", u"aaa", u"dddd",
      u"aaaa",       u"ddddd", u"dddddd", u"w",   u"ww",  u"m",   u"mm",  u"mmm",
      u"mmmm",       u"q",     u"g",      u"gg",  u"ggg", u"e",   u"ee",  u"y",
      u"yy",         u"yyyy",  u"h",      u"hh",  u"n",   u"nn",  u"s",   u"ss",
      u"t t t t t ", u"AM/PM", u"am/pm",  u"A/P", u"a/p", u"AMPM"};
  // ASSERT stops the test when the table and kTokenCount disagree, since tokens[n - 1] would
  // otherwise be read past the array.
  ASSERT_EQ(std::size(tokens), static_cast<std::size_t>(kTokenCount));
  for (int n = 1; n <= kTokenCount; ++n) EXPECT_EQ(Text(kTokenIds + n), tokens[n - 1]) << n;
}

// Each catalogue token is one our formatter knows: with separators unlike
// ':' and '/', none of them comes out as written. The spaced-out row stands
// for "ttttt".
TEST(TimeFormatCatalogueTest, EveryTokenIsATokenOfTheFormatter) {
  const ClockLocale locale{u"時", u"-", u"午前", u"午後"};
  const ClockTime time = MakeClockTime(1984, 1, 17, 17, 30, 30);
  // The 17:30 time puts the AM/PM tokens in the afternoon.
  for (int n = 1; n <= kTokenCount; ++n) {
    std::u16string token(Text(kTokenIds + n));
    if (token == u"t t t t t ") token = u"ttttt";
    std::u16string out;
    FormatClock(out, token, time, locale);
    // Formatting a known token replaces it, so output equal to the input means the formatter
    // copied the token as literal text.
    EXPECT_NE(out, token) << "token " << n << " is copied as a literal";
  }
}

// Each description must be non-empty, end with the ideographic full stop and fit on one line. The
// ASSERT guards text.back(), which an empty view could not give.
TEST(TimeFormatCatalogueTest, DescriptionsAreSentences) {
  for (int n = 1; n <= kTokenCount; ++n) {
    const std::u16string_view text = Text(kDescriptionIds + n);
    ASSERT_FALSE(text.empty()) << n;
    EXPECT_EQ(text.back(), u'。') << n;
    EXPECT_EQ(text.find_first_of(u"\r\n"), std::u16string_view::npos) << n;
  }
}

TEST(TimeFormatCatalogueTest, TwelveHourRuleIsDescribedWhereItApplies) {
  // h and hh and every token that switches them to the 12-hour clock.
  for (const int n : {27, 28, 34, 35, 36, 37, 38}) {
    EXPECT_NE(Text(kDescriptionIds + n).find(u"12 時間制"), std::u16string_view::npos) << n;
  }
}

// One preset with its catalogue number n, the two lines of its example and the moment that example
// describes.
struct PresetCase {
  int n;
  std::u16string_view preset;
  std::u16string_view situation;  // the example's first line
  std::u16string_view shown;      // its second line
  ClockTime time;
};

// 17 January 1984 was a Tuesday; 15 January 1984 a Sunday.
constexpr ClockTime kDay = MakeClockTime(1984, 1, 17, 17, 30, 30);
// The weekday presets use this Sunday so that their examples read 日曜日; the others use the Tuesday.
constexpr ClockTime kSunday = MakeClockTime(1984, 1, 15, 17, 30, 30);

const PresetCase kPresets[] = {
    {1, u"yyyy/mm/dd", u"１９８４年１月１７日の場合", u"1984/01/17", kDay},
    {2, u"yy/mm/dd", u"１９８４年１月１７日の場合", u"84/01/17", kDay},
    {3, u"西暦yyyy年m月d日", u"１９８４年１月１７日の場合", u"西暦1984年1月17日", kDay},
    {4, u"ggge年m月d日", u"１９８４年１月１７日の場合", u"昭和59年1月17日", kDay},
    {5, u"(ddd)", u"日曜日の場合", u"(Sun)", kSunday},
    {6, u"dddd", u"日曜日の場合", u"Sunday", kSunday},
    {7, u"（aaa）", u"日曜日の場合", u"（日）", kSunday},
    {8, u"aaaa", u"日曜日の場合", u"日曜日", kSunday},
    {9, u"hh:mm", u"午後５時３０分の場合", u"17:30", kDay},
    {10, u"hh:mm:ss", u"午後５時３０分３０秒の場合", u"17:30:30", kDay},
    {11, u"h時m分", u"午後５時３０分の場合", u"17時30分", kDay},
    {12, u"h時m分s秒", u"午後５時３０分３０秒の場合", u"17時30分30秒", kDay},
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

// The stored example is the situation line and the shown line joined by CR LF.
TEST_P(PresetTest, PresetAndExampleAreExact) {
  const PresetCase& c = GetParam();
  EXPECT_EQ(Text(kPresetIds + c.n), c.preset);
  std::u16string example(c.situation);
  example += u"\r\n";
  example += c.shown;
  EXPECT_EQ(Text(kExampleIds + c.n), example);
}

// Formats the preset itself and compares the result with the text after CR LF, tying each
// catalogue example to what the clock's formatter produces. Without an AM/PM token, h and hh show
// 17 for 5 p.m.
TEST_P(PresetTest, ExampleIsWhatTheClockShows) {
  const PresetCase& c = GetParam();
  const std::u16string_view example = Text(kExampleIds + c.n);
  const std::size_t lineBreak = example.find(u"\r\n");
  ASSERT_NE(lineBreak, std::u16string_view::npos);
  ClockFormatter formatter;
  EXPECT_EQ(formatter.Format(Text(kPresetIds + c.n), c.time), example.substr(lineBreak + 2));
}

// Each instance is named PresetN after its catalogue number, so a failure names the preset.
INSTANTIATE_TEST_SUITE_P(Catalogue, PresetTest, ::testing::ValuesIn(kPresets),
                         [](const ::testing::TestParamInfo<PresetCase>& test) {
                           return "Preset" + std::to_string(test.param.n);
                         });

}  // namespace
}  // namespace tomarigi::res
