/*
 * Tests the journal of what a run lends to a foreign window, namely the title clock and the
 * always-on-top band, on a fake desktop that outlives each run. ProgramRun starts the program
 * against the shared desktop under a given process identity. Destroying one run without OnClose
 * and building another replays start-up against whatever journal the first left behind. The tests
 * read the journal file's bytes directly. Each record starts with its kind and the two fields of
 * the lending run's ProcessIdentity in decimal, followed by the window and what is needed to undo
 * the lend.
 */
#include "tag/lent_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "capture/fake_capture_view.h"
#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"
#include "settings/settings.h"
#include "tag/fake_commands.h"
#include "tag/fake_tag_view.h"
#include "tag/tag.h"

namespace tomarigi {
namespace {

// Written in the journal as "512 1000000", since 0x200 is 512.
constexpr ProcessIdentity kFirstRun{0x200, 1'000'000};
// 0x300 is 768, so records of this run start "768 2000000".
constexpr ProcessIdentity kSecondRun{0x300, 2'000'000};
// The first field matches kFirstRun but the second does not, so a process running under this
// identity does not keep the first run's records alive.
constexpr ProcessIdentity kThirdRun{0x200, 3'000'000};  // the first run's id, given again
// FileBytes returns no value for this path whenever nothing is lent, because the file is removed
// rather than left empty.
const std::u16string kJournal = u"C:\\Tools\\Tomarigi\\Lent.txt";
// The window's own title; a title equal to it means no clock is showing.
constexpr std::u16string_view kOwnTitle = u"メモ帳";

// One run of the program on a desktop that outlives it, as the real one
// outlives a process ended from the task manager.
struct ProgramRun {
  // The desktop's current process is set before InitializeApp, so everything done at start-up,
  // including giving back what a dead run left lent, happens under this run's identity.
  // clockPosition is set after LoadSettings so it overrides the stored side.
  ProgramRun(fake::FakeDesktop& desktop, ProcessIdentity process, std::int32_t clockPosition = 0)
      : desktop_(desktop) {
    desktop.currentProcess = process;
    InitializeApp(app, desktop);
    settings = LoadSettings(desktop, app);
    settings.clockPosition = clockPosition;
    // Built only after settings holds clockPosition, so the Tag sees the chosen clock side from
    // its first tick.
    tag = std::make_unique<Tag>(app, settings, desktop, view, commands);
    tag->OnLoad();
  }
  // The user brings `window` to the front and the timer ticks.
  void Focus(WindowHandle window) {
    desktop_.SetForeground(window);
    tag->OnTick();
  }
  // Clock and "常に手前" on for `window`, both shown.
  void LendTo(WindowHandle window) {
    // The toggles need an attached target, so Focus comes first. The last tick lets the clock
    // reach the title, which the tests reading the clocked title depend on.
    Focus(window);
    tag->ToggleTargetTopMost();
    tag->ToggleTitleClock();
    tag->OnTick();
  }

  // The members below are all built from this reference and are initialised in declaration order,
  // so it must stay first.
  fake::FakeDesktop& desktop_;
  AppState app;
  Settings settings;
  fake::FakeTagView view{desktop_};
  fake::FakeCaptureView captureView{desktop_};
  fake::FakeCommands commands{app, settings, desktop_, captureView};
  // Held by pointer so it can be built in the constructor body after settings is adjusted.
  std::unique_ptr<Tag> tag;
};

class LentJournalTest : public ::testing::Test {
 protected:
  bool IsTopMost(WindowHandle window) {
    return (desktop.Window(window).exStyle & kWsExTopMost) != 0;
  }
  const std::u16string& Title(WindowHandle window) { return desktop.Window(window).title; }
  // The run ends without a word: no OnClose, its process gone.
  static void Kill(std::unique_ptr<ProgramRun>& run) { run.reset(); }

  fake::FakeDesktop desktop;
  // Declared after desktop so the window is added to that desktop. Nearly every test lends to this
  // one window.
  WindowHandle notepad = desktop.AddWindow(std::u16string(kOwnTitle), Rect{100, 100, 500, 400});
};

TEST_F(LentJournalTest, WhatIsLentIsWrittenDownAndForgottenWhenGivenBack) {
  ProgramRun run(desktop, kFirstRun);
  // A fresh desktop has no journal, and start-up with nothing to give back writes none.
  EXPECT_FALSE(desktop.FileBytes(kJournal));
  run.Focus(notepad);
  EXPECT_FALSE(desktop.FileBytes(kJournal)) << "nothing lent yet";
  // The first lend creates the journal, with a topmost record under process 512 1000000.
  run.tag->ToggleTargetTopMost();
  const std::optional<std::string> topMost = desktop.FileBytes(kJournal);
  ASSERT_TRUE(topMost);
  EXPECT_TRUE(topMost->starts_with("topmost 512 1000000 ")) << *topMost;
  run.tag->ToggleTitleClock();
  run.tag->OnTick();
  // The clock record follows on its own CRLF-separated line after the topmost one.
  EXPECT_NE(desktop.FileBytes(kJournal)->find("\r\nclock 512 1000000 "), std::string::npos)
      << *desktop.FileBytes(kJournal);

  run.tag->ToggleTargetTopMost();
  run.tag->ToggleTitleClock();
  run.tag->OnTick();
  // Giving back the title takes a tick to send it and another to see it arrived. Only then is the
  // file removed.
  run.tag->OnTick();  // the title known back
  EXPECT_EQ(Title(notepad), kOwnTitle);
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

TEST_F(LentJournalTest, TheJournalIsWrittenOnlyWhenWhatIsLentChanges) {
  ProgramRun run(desktop, kFirstRun);
  run.LendTo(notepad);
  // LendTo has already written both records; the count taken here must not grow.
  const int writes = desktop.fileWrites;
  for (int second = 31; second < 40; ++second) {
    // Each new second changes the clock text in the title, but what is lent stays the same, so the
    // journal is not rewritten.
    desktop.SetLocalTime({2003, 1, 17, 17, 30, second});
    run.tag->OnTick();
  }
  EXPECT_EQ(desktop.fileWrites, writes);
}

TEST_F(LentJournalTest, AProperExitLeavesNoJournal) {
  ProgramRun run(desktop, kFirstRun);
  run.LendTo(notepad);
  ASSERT_TRUE(desktop.FileBytes(kJournal));
  // A normal close gives everything back and removes the file.
  run.tag->OnClose();
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

TEST_F(LentJournalTest, ATitleThatDidNotArriveBeforeTheExitStaysRecorded) {
  ProgramRun run(desktop, kFirstRun);
  run.LendTo(notepad);
  // The hung window never receives its title back, so the clock record must survive the close. The
  // topmost record is dropped, leaving the clock record first in the file.
  desktop.Find(notepad)->hung = true;
  run.tag->OnClose();
  const std::optional<std::string> journal = desktop.FileBytes(kJournal);
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->starts_with("clock ")) << *journal;
}

// --- The next run -------------------------------------------------------------------

struct NextRunCase {
  const char* name;
  // Applies to the killed run only; the second run uses the clock side from LoadSettings.
  std::int32_t clockPosition;
  // What happens to the window between the killed run and the next.
  std::function<void(fake::FakeDesktop&, WindowHandle)> meanwhile;
  // When true the next run must restore kOwnTitle; when false it must leave whatever title
  // meanwhile left.
  bool titleGivenBack;
  // When true the window must end without the topmost bit; when false its bit must stay as
  // meanwhile left it.
  bool topMostGivenBack;
  // Lets gtest print a case by its name instead of its bytes.
  friend void PrintTo(const NextRunCase& c, std::ostream* out) { *out << c.name; }
};

class NextRunTest : public LentJournalTest, public ::testing::WithParamInterface<NextRunCase> {};

TEST_P(NextRunTest, GivesBackOnlyWhatTheWindowStillShowsAsLent) {
  const NextRunCase& c = GetParam();
  // The clock side varies by case, so giving back must recognise a clock on either side of the
  // base title.
  auto first = std::make_unique<ProgramRun>(desktop, kFirstRun, c.clockPosition);
  first->LendTo(notepad);
  ASSERT_NE(Title(notepad), kOwnTitle);
  ASSERT_TRUE(IsTopMost(notepad));
  Kill(first);
  c.meanwhile(desktop, notepad);
  // Taken after meanwhile as the baseline for cases where nothing is given back.
  const std::u16string titleLeft = Title(notepad);
  const bool topMostLeft = IsTopMost(notepad);

  ProgramRun second(desktop, kSecondRun);
  EXPECT_EQ(Title(notepad), c.titleGivenBack ? std::u16string(kOwnTitle) : titleLeft);
  // Given back means not topmost, which was the window's own state before the lend.
  EXPECT_EQ(IsTopMost(notepad), c.topMostGivenBack ? false : topMostLeft);
  // The second run attaches to the window as it now is.
  second.Focus(notepad);
  // The record is settled at start-up, so attaching takes the window's current band state rather
  // than a borrowed one.
  EXPECT_EQ(second.tag->TargetTopMost(), IsTopMost(notepad));
  EXPECT_FALSE(desktop.FileBytes(kJournal)) << "every record is dealt with";
}

// TopMostTakenAwayByAnotherProgram still expects a cleared bit, since it is already cleared. The
// last two cases keep the handle but change its process or class, so the record no longer matches
// the window and neither title nor band is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextRunTest,
    ::testing::Values(
        NextRunCase{"ClockBeforeTheTitle", 0, [](fake::FakeDesktop&, WindowHandle) {}, true, true},
        NextRunCase{"ClockAfterTheTitle", 1, [](fake::FakeDesktop&, WindowHandle) {}, true, true},
        NextRunCase{"TitleChangedByItsProgram", 0,
                    [](fake::FakeDesktop& d, WindowHandle w) { d.Find(w)->title = u"新しい題名"; },
                    false, true},
        NextRunCase{"ClockAlreadyGoneFromTheTitle", 0,
                    [](fake::FakeDesktop& d, WindowHandle w) {
                      // The title already equals kOwnTitle, so the expectation holds whether or
                      // not a write happens, and the record must still be cleared.
                      d.Find(w)->title = std::u16string(kOwnTitle);
                    },
                    true, true},
        NextRunCase{"TopMostTakenAwayByAnotherProgram", 0,
                    [](fake::FakeDesktop& d, WindowHandle w) { d.Find(w)->exStyle = 0; }, true,
                    true},
        NextRunCase{"HandleNowOfAnotherProgramsWindow", 0,
                    [](fake::FakeDesktop& d, WindowHandle w) { d.Find(w)->processId = 0x999; },
                    false, false},
        NextRunCase{"HandleNowOfAWindowOfAnotherClass", 0,
                    [](fake::FakeDesktop& d, WindowHandle w) { d.Find(w)->className = u"Edit"; },
                    false, false}),
    [](const ::testing::TestParamInfo<NextRunCase>& param) { return param.param.name; });

TEST_F(LentJournalTest, AGivenBackTitleThatDidNotArriveIsSentAgainAndStaysRecorded) {
  auto first = std::make_unique<ProgramRun>(desktop, kFirstRun);
  first->LendTo(notepad);
  const std::u16string clocked = Title(notepad);
  Kill(first);
  // Set after the kill and before the second run, so only the second run's attempt at start-up is
  // lost.
  desktop.Find(notepad)->hung = true;  // the write at start-up is lost
  ProgramRun second(desktop, kSecondRun);
  second.Focus(notepad);
  // The window is still hung, so the tick's new attempt is lost too and the clocked title stays.
  EXPECT_EQ(Title(notepad), clocked);
  const std::optional<std::string> journal = desktop.FileBytes(kJournal);
  ASSERT_TRUE(journal) << "killed again now, the next start still knows";
  // The record is rewritten under the second run's identity, 0x300 written as 768. A later start
  // therefore judges it by whether the second run is still alive.
  EXPECT_TRUE(journal->starts_with("clock 768 2000000 ")) << *journal;

  desktop.Find(notepad)->hung = false;
  // Once the window answers, this tick's attempt lands and restores the title. The following tick
  // sees it arrived and removes the journal.
  second.tag->OnTick();
  EXPECT_EQ(Title(notepad), kOwnTitle);
  second.tag->OnTick();
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

TEST_F(LentJournalTest, ABandTheWindowDidNotTakeBackStaysRecordedForTheNextStart) {
  auto first = std::make_unique<ProgramRun>(desktop, kFirstRun);
  first->LendTo(notepad);
  Kill(first);
  // The window ignores the band change, so the second run cannot take the bit away. Unlike the
  // clock record above, this record keeps the first run's identity.
  desktop.Find(notepad)->refusesTopMost = true;
  auto second = std::make_unique<ProgramRun>(desktop, kSecondRun);
  EXPECT_TRUE(IsTopMost(notepad));
  const std::optional<std::string> journal = desktop.FileBytes(kJournal);
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->starts_with("topmost 512 1000000 ")) << *journal;
  Kill(second);

  desktop.Find(notepad)->refusesTopMost = false;
  // Same process id as the first run but not listed as running, so the third run gives the band
  // back. The window now accepts it.
  ProgramRun third(desktop, kThirdRun);
  EXPECT_FALSE(IsTopMost(notepad));
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

TEST_F(LentJournalTest, AWindowGoneMeanwhileIsForgotten) {
  auto first = std::make_unique<ProgramRun>(desktop, kFirstRun);
  first->LendTo(notepad);
  Kill(first);
  desktop.CloseWindow(notepad);
  // Cleared so the loop below sees only placements made by the second run.
  desktop.placeWindowCalls.clear();
  // A count of title writes before the second run; a gone window must receive none.
  const int titleWrites = desktop.titles.writesAskedFor;
  ProgramRun second(desktop, kSecondRun);
  EXPECT_FALSE(desktop.FileBytes(kJournal));
  EXPECT_EQ(desktop.titles.writesAskedFor, titleWrites);
  for (const fake::PlaceWindowCall& call : desktop.placeWindowCalls) {
    EXPECT_EQ(call.window, second.view.Handle());
  }
}

TEST_F(LentJournalTest, ARunStillGoingKeepsWhatItLends) {
  ProgramRun first(desktop, kFirstRun);
  first.LendTo(notepad);
  const std::u16string clocked = Title(notepad);
  // The fake knows a process as alive only through this list. Without it, the second run would
  // treat the first run's records as left by a dead run and give them back.
  desktop.runningProcesses.push_back(kFirstRun);

  ProgramRun second(desktop, kSecondRun);
  EXPECT_EQ(Title(notepad), clocked);
  EXPECT_TRUE(IsTopMost(notepad));
  // The second run lends to a window of its own; both records are kept.
  const WindowHandle other = desktop.AddWindow(u"他", Rect{600, 100, 900, 400});
  second.Focus(other);
  second.tag->ToggleTargetTopMost();
  const std::string journal = *desktop.FileBytes(kJournal);
  EXPECT_NE(journal.find("topmost 512 1000000 "), std::string::npos) << journal;
  EXPECT_NE(journal.find("topmost 768 2000000 "), std::string::npos) << journal;
  second.tag->OnClose();
  // Closing the second run removes only its own record; the first run's record stays for as long
  // as that run lives.
  EXPECT_EQ(desktop.FileBytes(kJournal)->find("768"), std::string::npos);
}

TEST_F(LentJournalTest, ARunWhoseIdWasGivenToALaterProcessHasEnded) {
  auto first = std::make_unique<ProgramRun>(desktop, kFirstRun);
  first->LendTo(notepad);
  Kill(first);
  // A process with the first run's id but a different second field is running. Both fields must
  // match, so the first run counts as ended and its lend is given back.
  desktop.runningProcesses.push_back(kThirdRun);
  ProgramRun second(desktop, kSecondRun);
  EXPECT_EQ(Title(notepad), kOwnTitle);
  EXPECT_FALSE(IsTopMost(notepad));
}

TEST_F(LentJournalTest, DamagedLinesAreDroppedAndTouchNothing) {
  const std::u16string clocked = u"12:00 メモ帳";
  // The window is seeded to look clocked and topmost. Acting on any damaged line would therefore
  // visibly change it.
  desktop.Find(notepad)->title = clocked;
  desktop.Find(notepad)->exStyle = kWsExTopMost;
  // The notepad's handle, process and class ("FakeWindow"), base "メモ帳".
  const std::string window = "10010 1024 00460061006b006500570069006e0064006f0077 ";
  // After an unknown kind and a non-numeric field, each line spoils one field: a topmost state of
  // 2, trailing text, a base field one digit shorter than in the hand-written record of the next
  // test, an unknown side, a negative length, and a length at the top of the unsigned 64-bit
  // range.
  desktop.PutFile(kJournal,
                  "garbage\r\n"
                  "topmost 1 2 zz 1024 - 0\r\n"
                  "topmost 1 2 " +
                      window +
                      "2\r\n"
                      "topmost 1 2 " +
                      window +
                      "0 extra\r\n"
                      "clock 1 2 " +
                      window +
                      "before 6 30e130e25e3\r\n"
                      "clock 1 2 " +
                      window +
                      "sideways 6 30e130e25e33\r\n"
                      "clock 1 2 " +
                      window +
                      "before -6 30e130e25e33\r\n"
                      "clock 1 2 " +
                      window + "before 18446744073709551615 30e130e25e33\r\n");
  // Start-up drops every line, leaves the title and band untouched, and removes the journal.
  ProgramRun run(desktop, kSecondRun);
  EXPECT_EQ(Title(notepad), clocked);
  EXPECT_TRUE(IsTopMost(notepad));
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

TEST_F(LentJournalTest, ARecordWrittenByHandIsGivenBackLikeAnyOther) {
  desktop.Find(notepad)->title = u"12:00 メモ帳";
  const std::string window = "10010 1024 00460061006b006500570069006e0064006f0077 ";
  // The line ends with a bare LF rather than CRLF, and process 1 2 is not running, so the record
  // is acted on.
  desktop.PutFile(kJournal, "clock 1 2 " + window + "before 6 30e130e25e33\n");
  ProgramRun run(desktop, kSecondRun);
  EXPECT_EQ(Title(notepad), kOwnTitle);
}

TEST_F(LentJournalTest, AJournalThatCannotBeWrittenCostsTheRunNothing) {
  // Every write of the journal fails from the start, yet lending still succeeds and no file
  // appears.
  desktop.FailWritesOf(kJournal);
  ProgramRun run(desktop, kFirstRun);
  run.LendTo(notepad);
  EXPECT_TRUE(IsTopMost(notepad));
  EXPECT_FALSE(desktop.FileBytes(kJournal));
}

// --- Recognising our clock ------------------------------------------------------------

struct ShowsClockCase {
  std::u16string_view title;
  ClockSide side;
  // The length of the clock text including its separating space, so "12:00 " has length 6.
  std::size_t clockLength;
  bool expected;
};

TEST(ShowsClockTest, RecognisesTheBaseWithAClockOfTheLengthOnItsSide) {
  // A length of 5 fails because it must match exactly. A length of 0 on the bare base title fails
  // because some clock must be present. The size_t maximum must fail without the length arithmetic
  // wrapping.
  const ShowsClockCase cases[] = {
      {u"12:00 メモ帳", ClockSide::kBeforeTitle, 6, true},
      {u"メモ帳 12:00", ClockSide::kAfterTitle, 6, true},
      {u"メモ帳 12:00", ClockSide::kBeforeTitle, 6, false},
      {u"12:00 メモ帳", ClockSide::kBeforeTitle, 5, false},
      {u"メモ帳", ClockSide::kBeforeTitle, 0, false},
      {u"12:00 新しい", ClockSide::kBeforeTitle, 6, false},
      {u"x", ClockSide::kBeforeTitle, static_cast<std::size_t>(-1), false},
  };
  for (const ShowsClockCase& c : cases) {
    // The case index is printed as the pointer difference from the array start.
    EXPECT_EQ(ShowsClock(c.title, u"メモ帳", c.side, c.clockLength), c.expected)
        << "case " << (&c - cases);
  }
}

}  // namespace
}  // namespace tomarigi
