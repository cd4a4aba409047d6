#include "clock/title_clock.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

constexpr char16_t kClock1[] = u" <2003/01/17 17:30:30> ";
constexpr char16_t kClock2[] = u" <2003/01/17 17:30:31> ";

class TitleClockTest : public ::testing::Test {
 protected:
  WindowHandle AddWindow(std::u16string title) {
    return desktop.AddWindow(std::move(title), Rect{0, 0, 400, 300});
  }
  void Write(WindowHandle window, std::u16string_view text) {
    SetTitleClock(clock, desktop, window, text, side);
  }
  WindowHandle Remove() { return SetTitleClock(clock, desktop, 0, u"", side); }
  const std::u16string& Title(WindowHandle window) { return desktop.Find(window)->title; }
  size_t Writes() const { return desktop.titleWrites.size(); }

  fake::FakeDesktop desktop;
  TitleClockState clock;
  ClockSide side = ClockSide::kBeforeTitle;
};

TEST_F(TitleClockTest, ClockBeforeTheTitleChangesOnlyItsSeconds) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  EXPECT_EQ(Title(notepad), std::u16string(kClock1) + u"メモ帳");
  EXPECT_EQ(std::u16string_view(kClock1).size(), 23u);
  Write(notepad, kClock2);
  EXPECT_EQ(Title(notepad), std::u16string(kClock2) + u"メモ帳");
  EXPECT_EQ(clock.baseTitle, u"メモ帳");
  EXPECT_EQ(clock.clockWindow, notepad);
  EXPECT_TRUE(clock.clockBefore);
}

TEST_F(TitleClockTest, ClockAfterTheTitleAndItsRemoval) {
  side = ClockSide::kAfterTitle;
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  EXPECT_EQ(Title(notepad), u"メモ帳" + std::u16string(kClock1));
  Write(notepad, kClock2);
  EXPECT_EQ(Title(notepad), u"メモ帳" + std::u16string(kClock2));
  EXPECT_EQ(Remove(), notepad);
  EXPECT_EQ(Title(notepad), u"メモ帳");
}

TEST_F(TitleClockTest, SameTextTwiceWritesOnce) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  Write(notepad, kClock1);
  Write(notepad, kClock1);
  EXPECT_EQ(Writes(), 1u);
}

TEST_F(TitleClockTest, AWindowWithoutTitleGetsNoClock) {
  const WindowHandle untitled = AddWindow(u"");
  Write(untitled, kClock1);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(clock.clockWindow, 0u);
  EXPECT_EQ(Title(untitled), u"");
}

TEST_F(TitleClockTest, TheApplicationRetitlesWhileTheClockShows) {
  const WindowHandle editor = AddWindow(u"a.txt - エディタ");
  Write(editor, kClock1);
  desktop.Find(editor)->title = u"b.txt - エディタ";
  Write(editor, kClock2);
  EXPECT_EQ(Title(editor), std::u16string(kClock2) + u"b.txt - エディタ");
  EXPECT_EQ(clock.baseTitle, u"b.txt - エディタ");
  Remove();
  EXPECT_EQ(Title(editor), u"b.txt - エディタ");
}

TEST_F(TitleClockTest, RemovalAfterTheApplicationDroppedTheClockLeavesItsTitle) {
  const WindowHandle editor = AddWindow(u"a.txt");
  Write(editor, kClock1);
  desktop.Find(editor)->title = u"新しい題名";
  const size_t writes = Writes();
  Remove();
  EXPECT_EQ(Title(editor), u"新しい題名");
  EXPECT_EQ(Writes(), writes);
}

TEST_F(TitleClockTest, RemovalKeepsOnlyTheWindowAndASecondOneWritesNothing) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  Remove();
  EXPECT_EQ(clock.clockWindow, notepad);
  EXPECT_EQ(clock.baseTitle, u"");
  EXPECT_EQ(clock.lastClockText, u"");
  EXPECT_FALSE(clock.clockBefore);
  const size_t writes = Writes();
  EXPECT_EQ(Remove(), notepad);
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(Title(notepad), u"メモ帳");
}

TEST_F(TitleClockTest, RemovalWithoutClockWindowOrFromAClosedWindowChangesNothing) {
  EXPECT_EQ(Remove(), 0u);
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  desktop.CloseWindow(notepad);
  EXPECT_EQ(Remove(), notepad);
  EXPECT_EQ(Writes(), 1u);
}

TEST_F(TitleClockTest, TheClockMovesFromOneWindowToTheNext) {
  const WindowHandle a = AddWindow(u"窓A");
  const WindowHandle b = AddWindow(u"窓B");
  Write(a, kClock1);
  Remove();
  Write(b, kClock2);
  EXPECT_EQ(Title(a), u"窓A");
  EXPECT_EQ(Title(b), std::u16string(kClock2) + u"窓B");
  EXPECT_EQ(clock.baseTitle, u"窓B");
}

TEST_F(TitleClockTest, RestoreTitleRemovesTheClock) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  RestoreTitle(clock, desktop);
  EXPECT_EQ(Title(notepad), u"メモ帳");
}

TEST_F(TitleClockTest, AnUnansweredWriteDoesNotBreakTheNextOnes) {
  const WindowHandle busy = AddWindow(u"応答なし");
  Write(busy, kClock1);
  desktop.Find(busy)->hung = true;
  Write(busy, kClock2);  // given up on
  desktop.Find(busy)->hung = false;
  Write(busy, kClock1);
  EXPECT_EQ(Title(busy), std::u16string(kClock1) + u"応答なし");
  Remove();
  EXPECT_EQ(Title(busy), u"応答なし");
}

// Clocks whose length changes from one second to the next (a seconds token
// without leading zero), written to a window whose program is slow to take
// its title: writes time out and are dropped or arrive late.
constexpr char16_t kShort[] = u"[9]";
constexpr char16_t kLong[] = u"[10]";
constexpr char16_t kLonger[] = u"[100]";

TEST_F(TitleClockTest, ADroppedWriteOfAnotherLengthDoesNotPileClocksUp) {
  for (const ClockSide s : {ClockSide::kBeforeTitle, ClockSide::kAfterTitle}) {
    side = s;
    const bool before = s == ClockSide::kBeforeTitle;
    const WindowHandle window = AddWindow(u"メモ帳");
    Write(window, kShort);
    desktop.Find(window)->hung = true;
    Write(window, kLong);  // lost
    desktop.Find(window)->hung = false;
    Write(window, kLonger);
    EXPECT_EQ(Title(window), before ? u"[100]メモ帳" : u"メモ帳[100]");
    Remove();
    EXPECT_EQ(Title(window), u"メモ帳");
  }
}

TEST_F(TitleClockTest, AClockThatArrivesLateIsRecognised) {
  const WindowHandle window = AddWindow(u"メモ帳");
  Write(window, kShort);
  desktop.Find(window)->slow = true;
  Write(window, kLong);    // times out, still on its way
  Write(window, kLonger);  // the title still shows the first clock
  EXPECT_EQ(Title(window), u"[9]メモ帳");
  desktop.Find(window)->slow = false;
  desktop.DeliverLateTitles(window);
  EXPECT_EQ(Title(window), u"[100]メモ帳");
  Write(window, kShort);
  EXPECT_EQ(Title(window), u"[9]メモ帳");
}

TEST_F(TitleClockTest, TheRemovalRecognisesALateClockAndRetriesWhenUnanswered) {
  const WindowHandle window = AddWindow(u"メモ帳");
  Write(window, kShort);
  desktop.Find(window)->slow = true;
  Write(window, kLong);
  desktop.DeliverLateTitles(window);  // "[10]メモ帳", not yet confirmed
  desktop.Find(window)->slow = false;
  desktop.Find(window)->hung = true;
  Remove();  // not answered: the clock stays for now
  EXPECT_EQ(Title(window), u"[10]メモ帳");
  desktop.Find(window)->hung = false;
  Remove();
  EXPECT_EQ(Title(window), u"メモ帳");
  const size_t writes = Writes();
  Remove();
  EXPECT_EQ(Writes(), writes);
}

TEST_F(TitleClockTest, ATitleThatCannotHoldTheClockIsLeftAlone) {
  // Title and clock together would not fit the 1024-character read buffer.
  const std::u16string longTitle(1010, u'長');
  const WindowHandle window = AddWindow(longTitle);
  Write(window, kClock1);
  Write(window, kClock2);
  EXPECT_EQ(Title(window), longTitle);
  EXPECT_EQ(Writes(), 0u);
  Remove();
  EXPECT_EQ(Title(window), longTitle);
}

TEST_F(TitleClockTest, AGrowingTitleLosesTheClockRatherThanItsText) {
  const WindowHandle window = AddWindow(u"short");
  Write(window, kClock1);
  desktop.Find(window)->title = std::u16string(kClock1) + std::u16string(1000, u'x');
  Write(window, kClock2);  // the application's new title no longer fits with a clock
  Write(window, kClock1);
  Remove();
  EXPECT_EQ(Title(window), std::u16string(kClock1) + std::u16string(1000, u'x'));
}

TEST(GetWindowTitle, CutsAtTheBufferWithoutSplittingASurrogatePair) {
  fake::FakeDesktop desktop;
  const std::u16string emoji = u"\xD83D\xDE00";
  std::u16string title(1022, u'a');
  title += emoji;  // units 1023 and 1024: the buffer ends between them
  const WindowHandle window = desktop.AddWindow(title, Rect{});
  EXPECT_EQ(GetWindowTitle(desktop, window), std::u16string(1022, u'a'));
  const WindowHandle fits = desktop.AddWindow(std::u16string(1021, u'a') + emoji, Rect{});
  EXPECT_EQ(GetWindowTitle(desktop, fits), std::u16string(1021, u'a') + emoji);
  EXPECT_EQ(GetWindowTitle(desktop, 0xDEAD), u"");
}

// --- Round trip -----------------------------------------------------------------

std::u16string RandomText(std::mt19937& random, size_t minLength, size_t maxLength) {
  static const std::u16string pieces[] = {
      u"a", u"Z", u" ", u"<", u">", u"メ", u"帳", u"中", u"한", u"\xD83D\xDE00", u"\xD840\xDC0B",
      u"-"};
  const size_t length = minLength + random() % (maxLength - minLength + 1);
  std::u16string text;
  while (text.size() < length) {
    const std::u16string& piece = pieces[random() % std::size(pieces)];
    if (text.size() + piece.size() > length) break;
    text += piece;
  }
  return text;
}

TEST(TitleClockRoundTrip, AnyWritesFollowedByARemovalGiveTheTitleBack) {
  std::mt19937 random(20261212);
  for (int trial = 0; trial < 2000; ++trial) {
    fake::FakeDesktop desktop;
    TitleClockState clock;
    const ClockSide side = random() % 2 ? ClockSide::kAfterTitle : ClockSide::kBeforeTitle;
    const bool longTitle = trial % 10 == 0;
    const std::u16string original =
        longTitle ? RandomText(random, 980, 1023) : RandomText(random, 1, 60);
    const WindowHandle window = desktop.AddWindow(original, Rect{});
    const int writes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < writes; ++i) {
      std::u16string shownBefore = desktop.Find(window)->title;
      const size_t writesBefore = desktop.titleWrites.size();
      SetTitleClock(clock, desktop, window, RandomText(random, 0, 30), side);
      if (desktop.titleWrites.size() != writesBefore) {
        ASSERT_NE(desktop.titleWrites.back().second, shownBefore) << "a write changed nothing";
      }
      ASSERT_LE(desktop.Find(window)->title.size(), kTitleBufferChars - 1);
    }
    SetTitleClock(clock, desktop, 0, u"", side);
    ASSERT_EQ(desktop.Find(window)->title, original) << "trial " << trial;
    const size_t writesAfter = desktop.titleWrites.size();
    SetTitleClock(clock, desktop, 0, u"", side);
    ASSERT_EQ(desktop.titleWrites.size(), writesAfter);
  }
}

}  // namespace
}  // namespace tomarigi
