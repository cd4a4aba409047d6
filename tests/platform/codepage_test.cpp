// Runs natively (iconv) and under Wine (the system converter): both must
// map the characters Setting.ini files hold the way Windows' code page 932 does.
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace tomarigi::cp932 {
namespace {

TEST(Cp932Test, MapsLikeWindowsCodePage932) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\x5C", u"\\"},          // backslash, not the yen sign
      {"\x7E", u"~"},           // tilde, not the overline
      {"\x81\x5F", u"\uFF3C"},  // full-width backslash
      {"\x81\x60", u"\uFF5E"},  // wave dash as Windows has it
      {"\x81\x5C", u"\u2015"},  // horizontal bar
      {"\x81\x61", u"\u2225"},  // parallel to
      {"\x81\x7C", u"\uFF0D"},  // full-width hyphen-minus
      {"\x87\x54", u"\u2160"},  // Roman numeral one (NEC row 13)
      {"\x95\x5C", u"表"},      // trail byte 0x5C
      {"\x83\x5C", u"ソ"},      // trail byte 0x5C
      {"\xB1", u"\uFF71"},      // half-width katakana
      {"\x82\xA0", u"あ"},     {"\x8E\x9E\x8D\x8F", u"時刻"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16(c.bytes), c.text);
    EXPECT_EQ(FromUtf16(c.text), c.bytes);
  }
}

TEST(Cp932Test, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(FromUtf16(u"a\u4E2Db"),
            "a\x92\x86"
            "b");                                  // 中 is in the code page
  EXPECT_EQ(FromUtf16(u"a\uAC00b").front(), 'a');  // Hangul is not
  EXPECT_NE(FromUtf16(u"a\uAC00b").find('?'), std::string::npos);
}

// The system converter gives one '?' per UTF-16 unit it cannot map: a
// surrogate without its partner costs one and nothing of what follows, a
// whole pair two.
TEST(Cp932Test, EveryUnmappableUnitBecomesOneQuestionMarkAndKeepsWhatFollows) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {{0xD800, u'A', u'B'}, "?AB"},   {{u'A', 0xD800}, "A?"},
      {{0xDC00, u'A', u'B'}, "?AB"},   {{0xD800, 0xD800, u'A'}, "??A"},
      {{0xDC00, 0xD800, u'A'}, "??A"}, {{0xD800, u'あ'}, "?\x82\xA0"},
      {{0xD83D, 0xDE00, u'A'}, "??A"},  // a whole pair outside the code page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf16(c.text), c.bytes) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace tomarigi::cp932
