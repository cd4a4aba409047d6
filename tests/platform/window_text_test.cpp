/*
 * Checks that reading a window title through the fake desktop stops at the text buffer's end
 * without keeping half of a surrogate pair, and that an unknown handle reads as empty. It also
 * checks that text taken from a buffer ends at its first NUL.
 */
#include "platform/window_text.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

TEST(ReadWindowTitleTest, CutsAtTheBufferWithoutSplittingASurrogatePair) {
  fake::FakeDesktop desktop;
  const std::u16string emoji = u"\xD83D\xDE00";
  std::u16string title(1022, u'a');
  title += emoji;  // units 1023 and 1024: the buffer ends between them
  const WindowHandle window = desktop.AddWindow(title, Rect{});
  EXPECT_EQ(ReadWindowTitle(desktop, window), std::u16string(1022, u'a'));
  const WindowHandle fits = desktop.AddWindow(std::u16string(1021, u'a') + emoji, Rect{});
  EXPECT_EQ(ReadWindowTitle(desktop, fits), std::u16string(1021, u'a') + emoji);
  EXPECT_EQ(ReadWindowTitle(desktop, WindowHandle{0xDEAD}), u"");
}

TEST(FitToTextBufferTest, EndsAtTheFirstNul) {
  EXPECT_EQ(FitToTextBuffer(std::u16string(u"ab\0cd", 5)), u"ab");
}

}  // namespace
}  // namespace tomarigi
