// The small text rules shared across the program.
#include "platform/text_rules.h"

#include <gtest/gtest.h>

namespace tomarigi {
namespace {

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

}  // namespace
}  // namespace tomarigi
