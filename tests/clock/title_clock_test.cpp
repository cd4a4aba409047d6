/*
 * Checks the code that writes a clock into another window's title, using a fake desktop that can
 * make windows hung, slow, busy or late to take a title. SetTitleClock puts the clock before or
 * after the window's own title. It moves the clock when the target changes and skips text that is
 * already shown or on its way. RemoveTitleClock and RestoreTitles give titles back. A record in
 * TitleClockState.windows, holding baseTitle, is dropped only once the restored title is known to
 * have arrived. The same TitleClockState is passed to every call, and clockWindow names the
 * current target.
 */
#include "clock/title_clock.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

// Both clocks are 23 characters long and differ only in the last seconds digit.
constexpr char16_t kClock1[] = u" <2003/01/17 17:30:30> ";
constexpr char16_t kClock2[] = u" <2003/01/17 17:30:31> ";

class TitleClockTest : public ::testing::Test {
 protected:
  WindowHandle AddWindow(std::u16string title) {
    return desktop.AddWindow(std::move(title), Rect{0, 0, 400, 300});
  }
  void Write(WindowHandle window, std::u16string_view text) {
    // side is a fixture field so a test can choose it before its first write.
    SetTitleClock(clock, desktop, window, text, side);
  }
  void Remove() { RemoveTitleClock(clock, desktop); }
  const std::u16string& Title(WindowHandle window) { return desktop.Find(window)->title; }
  // titleWrites records titles the fake desktop actually set, while writer.writesAskedFor counts
  // writes requested through the writer.
  size_t Writes() const { return desktop.titleWrites.size(); }
  // A linear search of clock.windows; nullptr means the clock code keeps no record for that
  // window.
  const ClockedWindow* Record(WindowHandle window) const {
    for (const ClockedWindow& record : clock.windows) {
      if (record.window == window) return &record;
    }
    return nullptr;
  }

  fake::FakeDesktop desktop;
  fake::FakeTitleWriter& writer = desktop.titles;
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
  ASSERT_NE(Record(notepad), nullptr);
  EXPECT_EQ(Record(notepad)->baseTitle, u"メモ帳");
  // clockWindow follows the window last written to.
  EXPECT_EQ(clock.clockWindow, notepad);
}

TEST_F(TitleClockTest, ClockAfterTheTitleAndItsRemoval) {
  side = ClockSide::kAfterTitle;
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  EXPECT_EQ(Title(notepad), u"メモ帳" + std::u16string(kClock1));
  Write(notepad, kClock2);
  EXPECT_EQ(Title(notepad), u"メモ帳" + std::u16string(kClock2));
  Remove();
  EXPECT_EQ(Title(notepad), u"メモ帳");
  // Removal resets clockWindow to kNoWindow as well as restoring the text.
  EXPECT_EQ(clock.clockWindow, kNoWindow);
}

TEST_F(TitleClockTest, SameTextTwiceWritesOnce) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  Write(notepad, kClock1);
  Write(notepad, kClock1);
  // Repeating the shown text requests nothing new: three calls give one request and one real title
  // change.
  EXPECT_EQ(Writes(), 1u);
  EXPECT_EQ(writer.writesAskedFor, 1);
}

TEST_F(TitleClockTest, AWindowWithoutTitleGetsNoClock) {
  const WindowHandle untitled = AddWindow(u"");
  Write(untitled, kClock1);
  // An empty title gets neither a clock nor a record, so repeated removals have nothing to undo.
  EXPECT_EQ(writer.writesAskedFor, 0);
  EXPECT_EQ(Title(untitled), u"");
  Remove();
  Remove();
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, TheApplicationRetitlesWhileTheClockShows) {
  const WindowHandle editor = AddWindow(u"a.txt - エディタ");
  Write(editor, kClock1);
  // Setting the fake title directly plays the application retitling itself. The next write takes
  // the new text as the base title, as baseTitle shows.
  desktop.Find(editor)->title = u"b.txt - エディタ";
  Write(editor, kClock2);
  EXPECT_EQ(Title(editor), std::u16string(kClock2) + u"b.txt - エディタ");
  EXPECT_EQ(Record(editor)->baseTitle, u"b.txt - エディタ");
  Remove();
  EXPECT_EQ(Title(editor), u"b.txt - エディタ");
}

TEST_F(TitleClockTest, RemovalAfterTheApplicationDroppedTheClockLeavesItsTitle) {
  const WindowHandle editor = AddWindow(u"a.txt");
  Write(editor, kClock1);
  // The application replaced the whole title, clock included, so removal writes nothing and only
  // drops the record.
  desktop.Find(editor)->title = u"新しい題名";
  const size_t writes = Writes();
  Remove();
  EXPECT_EQ(Title(editor), u"新しい題名");
  EXPECT_EQ(Writes(), writes);
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, AGivenBackWindowIsLetGoAndLaterTicksCostNothing) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  Remove();  // sends the title back
  Remove();  // hears that it arrived
  EXPECT_TRUE(clock.windows.empty());
  const size_t writes = Writes();
  const int calls = desktop.callCount;
  // With no record left, a further removal makes no desktop call at all, as counted by callCount.
  Remove();
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(desktop.callCount, calls);
  EXPECT_EQ(Title(notepad), u"メモ帳");
}

TEST_F(TitleClockTest, RemovalFromAClosedWindowChangesNothing) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  // For a closed window, removal writes nothing and still drops the record.
  desktop.CloseWindow(notepad);
  Remove();
  EXPECT_EQ(Writes(), 1u);
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, TheClockMovesFromOneWindowToTheNextInOneStep) {
  const WindowHandle a = AddWindow(u"窓A");
  const WindowHandle b = AddWindow(u"窓B");
  Write(a, kClock1);
  // Writing to b restores a's title in the same call, so only one window ever shows a clock.
  Write(b, kClock2);
  EXPECT_EQ(Title(a), u"窓A");
  EXPECT_EQ(Title(b), std::u16string(kClock2) + u"窓B");
  EXPECT_EQ(Record(b)->baseTitle, u"窓B");
}

TEST_F(TitleClockTest, RestoreTitlesRemovesTheClock) {
  const WindowHandle notepad = AddWindow(u"メモ帳");
  Write(notepad, kClock1);
  // RestoreTitles with the standard wait gives the title back and drops the record in one call,
  // where RemoveTitleClock needs a second call to confirm.
  RestoreTitles(clock, desktop, kTitleRestoreWaitMs);
  EXPECT_EQ(Title(notepad), u"メモ帳");
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, AnUnansweredWriteDoesNotBreakTheNextOnes) {
  const WindowHandle busy = AddWindow(u"応答なし");
  Write(busy, kClock1);
  // A hung fake window does not answer, so the kClock2 write times out.
  desktop.Find(busy)->hung = true;
  Write(busy, kClock2);  // given up on
  desktop.Find(busy)->hung = false;
  Write(busy, kClock1);  // the title still shows this clock, but a later one may yet arrive
  Write(busy, kClock1);
  EXPECT_EQ(Title(busy), std::u16string(kClock1) + u"応答なし");
  Remove();
  EXPECT_EQ(Title(busy), u"応答なし");
}

// Clocks whose length changes from one second to the next (a seconds token
// without leading zero), written to a window whose program is slow to take
// its title: writes time out and are dropped or arrive late.
constexpr char16_t kShort[] = u"[9]";
// The three clocks are 3, 4 and 5 characters long, so each title differs in length from the next.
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
    // In either position only the last clock shows; the lost write left no trace.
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
  // Delivering the held-back titles leaves kLonger showing. The write after it proves the clock
  // code recognises that late title as its own clock and replaces it.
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
  desktop.DeliverLateTitles(window);  // "[10]メモ帳", not confirmed
  desktop.Find(window)->slow = false;
  desktop.Find(window)->hung = true;
  Remove();  // not answered: the clock stays for now
  EXPECT_EQ(Title(window), u"[10]メモ帳");
  desktop.Find(window)->hung = false;
  Remove();
  EXPECT_EQ(Title(window), u"メモ帳");
  // The third removal only confirms the restored title and drops the record.
  Remove();
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, ATitleThatCannotHoldTheClockIsLeftAlone) {
  // Title and clock together would not fit the 1024-character read buffer.
  const std::u16string longTitle(1010, u'長');
  // 1010 characters plus a 23-character clock is 1033, past the 1024-character buffer. So no write
  // is ever made, and removal has nothing to undo.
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
  // 23 + 1000 = 1023 characters fill the buffer but for its terminator. The clock code keeps this
  // whole text, leading clock-like part included, as the application's title.
  desktop.Find(window)->title = std::u16string(kClock1) + std::u16string(1000, u'x');
  Write(window, kClock2);  // the application's new title no longer fits with a clock
  Write(window, kClock1);
  Remove();
  EXPECT_EQ(Title(window), std::u16string(kClock1) + std::u16string(1000, u'x'));
}

// --- A busy program: writes wait for it, under way or queued ---------------------

TEST_F(TitleClockTest, ABusyProgramGetsOnlyTheLatestClockWhenItAnswers) {
  const WindowHandle window = AddWindow(u"Stall target");
  // The fake program needs 300 ms to answer, so writes stay under way or queued until
  // LetBusyProgramsAnswer.
  desktop.Find(window)->busyForMs = 300;
  Write(window, kShort);   // under way
  Write(window, kShort);   // already on its way: not sent again
  Write(window, kLong);    // waits behind it
  Write(window, kLonger);  // takes its place
  EXPECT_EQ(Title(window), u"Stall target");
  // Three requests: kShort under way, then kLong queued, then kLonger replacing it. The duplicate
  // kShort made none, and the queue holds one entry.
  EXPECT_EQ(writer.writesAskedFor, 3);
  EXPECT_EQ(writer.Queued(), 1u);
  writer.LetBusyProgramsAnswer();
  EXPECT_EQ(Title(window), u"[100]Stall target");
  Write(window, kLonger);
  // Once kLonger shows, repeating it requests nothing.
  EXPECT_EQ(writer.writesAskedFor, 3);
  Write(window, kShort);
  writer.LetBusyProgramsAnswer();
  EXPECT_EQ(Title(window), u"[9]Stall target");
}

// What happens to the write under way, and to the removal sent behind it.
enum class Fate { kAnswered, kDroppedThenAnswered, kArrivesLateThenAnswered };

TEST_F(TitleClockTest, RemovalWhileAWriteIsUnderWayGivesBackTheExactTitle) {
  for (const Fate fate :
       {Fate::kAnswered, Fate::kDroppedThenAnswered, Fate::kArrivesLateThenAnswered}) {
    SCOPED_TRACE(static_cast<int>(fate));
    // State is reset for each fate. The fixture's desktop keeps earlier windows, so each round
    // adds a fresh one.
    clock = {};
    const WindowHandle window = AddWindow(u"Stall target");
    Write(window, kShort);  // shown
    fake::FakeWindow& w = *desktop.Find(window);
    w.busyForMs = 300;
    Write(window, kLong);  // under way
    Remove();              // the title, without clock, sent behind it
    if (fate == Fate::kArrivesLateThenAnswered) {
      w.lateTitles.push_back(u"[10]Stall target");  // Windows may still deliver it
    }
    // For the two fates that lose the write under way, the writer times it out, and the clock code
    // must treat it as unanswered.
    if (fate != Fate::kAnswered) writer.TimeOutWriteUnderWay();
    // Up to five rounds of letting programs answer and removing again, until the record is
    // dropped. In every fate the title must then be exactly the original.
    for (int tick = 0; tick < 5 && !clock.windows.empty(); ++tick) {
      writer.LetBusyProgramsAnswer();
      Remove();
    }
    EXPECT_EQ(Title(window), u"Stall target");
    EXPECT_TRUE(clock.windows.empty());
  }
}

TEST_F(TitleClockTest, AClockUnderWayWhenTheTitleIsBackIsFollowedByTheTitle) {
  const WindowHandle window = AddWindow(u"Stall target");
  desktop.Find(window)->busyForMs = 300;
  Write(window, kShort);  // under way; the title shows no clock yet
  Remove();               // the title is its own, but the clock may still land
  // The record stays because the clock still under way may land after the title went back.
  EXPECT_FALSE(clock.windows.empty());
  writer.LetBusyProgramsAnswer();
  Remove();
  EXPECT_EQ(Title(window), u"Stall target");
  EXPECT_TRUE(clock.windows.empty());
}

TEST_F(TitleClockTest, ATargetChangeWhileAWriteIsUnderWay) {
  const WindowHandle a = AddWindow(u"窓A");
  const WindowHandle b = AddWindow(u"窓B");
  desktop.Find(a)->busyForMs = 300;
  Write(a, kShort);  // under way to A
  // Switching to b while a's write is under way queues both a's restored title and b's clock.
  // Nothing reaches b before the fake lets programs answer.
  Write(b, kLong);   // A's title and B's clock wait behind it
  Write(b, kLong);
  EXPECT_EQ(Title(b), u"窓B");
  writer.LetBusyProgramsAnswer();
  Write(b, kLonger);
  EXPECT_EQ(Title(a), u"窓A");
  EXPECT_EQ(Title(b), u"[100]窓B");
  // After a's title is back, only b keeps a record.
  EXPECT_EQ(clock.windows.size(), 1u);
  Write(a, kShort);  // and back: B's title, A's clock
  writer.LetBusyProgramsAnswer();
  Write(a, kShort);
  EXPECT_EQ(Title(a), u"[9]窓A");
  EXPECT_EQ(Title(b), u"窓B");
}

TEST_F(TitleClockTest, TheWayOutWaitsForABusyProgramBoundedAndNotForAHungOne) {
  // Each case gives how long the program is busy, whether it is hung, whether RestoreTitles should
  // get the title back, and the longest the call may take.
  struct Case {
    const char* what;
    std::uint32_t busyForMs;
    bool hung;
    bool givenBack;
    std::uint64_t maxWaitMs;
  };
  const Case cases[] = {
      {"busy for a moment", 300, false, true, 300},
      {"busy longer than the wait", 60'000, false, false, kTitleRestoreWaitMs},
      {"hung", 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock = {};
    const WindowHandle window = AddWindow(u"Stall target");
    Write(window, kShort);
    fake::FakeWindow& w = *desktop.Find(window);
    w.busyForMs = c.busyForMs;
    w.hung = c.hung;
    // Elapsed time is read from the fake desktop's clock. A busy program may be waited for up to
    // its busy time or the restore wait, whichever is less; a hung one is not waited for.
    const std::uint64_t start = desktop.MonotonicMilliseconds();
    RestoreTitles(clock, desktop, kTitleRestoreWaitMs);
    EXPECT_LE(desktop.MonotonicMilliseconds() - start, c.maxWaitMs);
    EXPECT_EQ(Title(window) == u"Stall target", c.givenBack);
    // Ends any write still under way so the next case starts without one.
    writer.TimeOutWriteUnderWay();
  }
}

// --- Round trip -----------------------------------------------------------------

std::u16string RandomText(std::mt19937& random, size_t minLength, size_t maxLength) {
  // Two of the pieces are surrogate pairs two units long. Lengths therefore count UTF-16 units,
  // and a pair is never split.
  static const std::u16string pieces[] = {
      u"a", u"Z", u" ", u"<", u">", u"メ", u"帳", u"中", u"한", u"\xD83D\xDE00", u"\xD840\xDC0B",
      u"-"};
  // The length lies between minLength and maxLength inclusive. For 1 and 60 it is 1 + random() %
  // 60.
  const size_t length = minLength + random() % (maxLength - minLength + 1);
  std::u16string text;
  while (text.size() < length) {
    const std::u16string& piece = pieces[random() % std::size(pieces)];
    // The loop stops rather than overrun, so the text may come out a little shorter than the
    // chosen length.
    if (text.size() + piece.size() > length) break;
    text += piece;
  }
  return text;
}

TEST(TitleClockRoundTripTest, AnyWritesFollowedByARemovalGiveTheTitleBack) {
  // A fixed seed makes every trial reproducible.
  std::mt19937 random(20261212);
  for (int trial = 0; trial < 2000; ++trial) {
    fake::FakeDesktop desktop;
    TitleClockState clock;
    const ClockSide side = random() % 2 ? ClockSide::kAfterTitle : ClockSide::kBeforeTitle;
    // Every tenth trial uses a 980 to 1023-unit title near the 1024-unit buffer, so many clocks
    // cannot fit.
    const bool longTitle = trial % 10 == 0;
    const std::u16string original =
        longTitle ? RandomText(random, 980, 1023) : RandomText(random, 1, 60);
    const WindowHandle window = desktop.AddWindow(original, Rect{});
    const int writes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < writes; ++i) {
      std::u16string shownBefore = desktop.Find(window)->title;
      const size_t writesBefore = desktop.titleWrites.size();
      SetTitleClock(clock, desktop, window, RandomText(random, 0, 30), side);
      // Any write that did happen must have changed what the title showed.
      if (desktop.titleWrites.size() != writesBefore) {
        ASSERT_NE(desktop.titleWrites.back().second, shownBefore) << "a write changed nothing";
      }
      // The title never exceeds the buffer less one unit for the terminator.
      ASSERT_LE(desktop.Find(window)->title.size(), kTextBufferChars - 1);
    }
    RemoveTitleClock(clock, desktop);
    ASSERT_EQ(desktop.Find(window)->title, original) << "trial " << trial;
    // The second removal drops the records that the first one's restored titles confirmed.
    RemoveTitleClock(clock, desktop);
    ASSERT_TRUE(clock.windows.empty());
  }
}

TEST(TitleClockRoundTripTest, ABusyProgramNeverShowsTwoClocksAndGetsItsTitleBack) {
  std::mt19937 random(20261213);
  for (int trial = 0; trial < 1000; ++trial) {
    fake::FakeDesktop desktop;
    fake::FakeTitleWriter& writer = desktop.titles;
    TitleClockState clock;
    const std::u16string original = RandomText(random, 1, 40);
    const WindowHandle window = desktop.AddWindow(original, Rect{});
    fake::FakeWindow& w = *desktop.Find(window);
    for (int step = 0; step < 30; ++step) {
      // Six-way choice: toggle busyness, toggle slowness, let answers through, time out the write
      // under way, or, in two of six cases, write a fresh bracketed clock.
      switch (random() % 6) {
        case 0: w.busyForMs = w.busyForMs ? 0 : 300; break;
        case 1: w.slow = !w.slow; break;
        case 2: writer.LetBusyProgramsAnswer(); break;
        case 3: writer.TimeOutWriteUnderWay(); break;  // lost, as under Wine
        default:
          SetTitleClock(clock, desktop, window, u"[" + RandomText(random, 1, 10) + u"]",
                        ClockSide::kBeforeTitle);
      }
      // At most one clock, "[...]", before the window's own title.
      const std::u16string& title = w.title;
      ASSERT_TRUE(title.ends_with(original)) << "trial " << trial << " step " << step;
      // clockPart is whatever precedes the original title. Requiring its only ']' to be the last
      // character rules out two clocks side by side.
      const std::u16string_view clockPart(title.data(), title.size() - original.size());
      ASSERT_TRUE(clockPart.empty() || (clockPart.front() == u'[' && clockPart.back() == u']' &&
                                        clockPart.find(u']') == clockPart.size() - 1))
          << "trial " << trial << " step " << step;
    }
    // The program answers again; the clock is switched off.
    w.busyForMs = 0;
    w.slow = false;
    // Up to ten rounds of answers and removals to settle every write still pending.
    for (int tick = 0; tick < 10 && !clock.windows.empty(); ++tick) {
      writer.LetBusyProgramsAnswer();
      RemoveTitleClock(clock, desktop);
    }
    ASSERT_TRUE(clock.windows.empty()) << "trial " << trial;
    desktop.DeliverLateTitles(window);  // nothing may be left to arrive
    ASSERT_EQ(w.title, original) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tomarigi
