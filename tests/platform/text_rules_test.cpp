// The small text rules shared across the program.
#include "platform/text_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tomarigi {
namespace {

// The cases bracket the ASCII capitals: '@' and '[' sit just before 'A' and just after 'Z', so a
// fold over a wider range would change them. The full-width, Greek and Cyrillic capitals show that
// nothing outside ASCII is folded.
TEST(AsciiLowerTest, FoldsOnlyAsciiCapitals) {
  const struct {
    char16_t in, out;
  } cases[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'},
      {u'@', u'@'}, {u'[', u'['}, {u'Ａ', u'Ａ'},  // full-width capital
      {u'Σ', u'Σ'},                                // Greek
      {u'Д', u'Д'},                                // Cyrillic
  };
  for (const auto& c : cases) EXPECT_EQ(AsciiLower(c.in), c.out) << static_cast<int>(c.in);
}

// Even the empty path gains a backslash, so the result is never empty. A path that already ends in
// one, such as a drive root, comes back unchanged.
TEST(WithTrailingBackslashTest, AddsOneOnlyWhenMissing) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"", u"\\"},
      {u"C:\\", u"C:\\"},
      {u"C:\\Tools", u"C:\\Tools\\"},
      {u"C:\\Tools\\", u"C:\\Tools\\"},
      {u"\\\\server\\share", u"\\\\server\\share\\"},
      {u"D:\\写真", u"D:\\写真\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithTrailingBackslash(c.in), c.out);
}

TEST(DecimalText, WritesEveryIntegerWithItsSign) {
  // The int64 minimum has no positive counterpart in its type, so a writer that negates before
  // printing digits fails on this case.
  constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t value;
    // Padding counts digits only, so -5 with three digits gives "-005". A count of zero or below
    // pads nothing.
    int minDigits;
    std::u16string text;
  } cases[] = {
      {0, 1, u"0"},
      {7, 1, u"7"},
      {10, 1, u"10"},
      {-1, 1, u"-1"},
      {-100, 1, u"-100"},
      {INT32_MAX, 1, u"2147483647"},
      {INT32_MIN, 1, u"-2147483648"},
      {std::uint32_t{4294967295u}, 1, u"4294967295"},
      {INT64_MAX, 1, u"9223372036854775807"},
      {kInt64Min, 1, u"-9223372036854775808"},
      {0, 2, u"00"},
      {5, 2, u"05"},
      {2003, 2, u"2003"},  // never cut to fit
      {3, 4, u"0003"},
      {-5, 3, u"-005"},  // the sign before the zeros
      {12, 0, u"12"},
      {12, -3, u"12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalText(c.value, c.minDigits), c.text) << c.value << " " << c.minDigits;
  }
}

TEST(AppendDecimal, AppendsToWhatIsThere) {
  // AppendDecimal extends the string it is given rather than replacing it.
  std::u16string text = u"~tg";
  AppendDecimal(text, 42);
  EXPECT_EQ(text, u"~tg42");
}

}  // namespace
}  // namespace tomarigi
