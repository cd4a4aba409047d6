// The title clock on real windows: another process's window (Wine's or
// Windows' notepad) and a window whose thread stopped answering.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "clock/title_clock.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_title_writer.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {
namespace {

// GetWindowTextW returns the number of characters it copied, at most 2047 plus the terminator, and
// passing that length keeps the result to the copied text.
std::u16string TitleOf(HWND window) {
  wchar_t buffer[2048] = {};
  const int length = GetWindowTextW(window, buffer, 2048);
  return FromWide(buffer, static_cast<size_t>(length));
}

// Notepad started for one test and closed afterwards.
class Notepad {
 public:
  // Starts the process, waits for it to be ready for input, then polls the top-level windows up to
  // 500 times, 20 ms apart, for a visible one owned by that process. If CreateProcessW fails, the
  // window stays null and the test's ASSERT stops it.
  Notepad() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it gets a writable array rather than a
    // string literal.
    wchar_t command[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
      return;
    }
    WaitForInputIdle(process_.hProcess, 10000);
    for (int i = 0; i < 500 && !window_; ++i) {
      EnumWindows(
          [](HWND hwnd, LPARAM self) -> BOOL {
            auto* notepad = reinterpret_cast<Notepad*>(self);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == notepad->process_.dwProcessId && IsWindowVisible(hwnd)) {
              notepad->window_ = hwnd;
              // Returning FALSE stops EnumWindows at the first matching window.
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      if (!window_) Sleep(20);
    }
  }
  // Asks the window to close, then waits up to 5 seconds for the process to end before terminating
  // it, so no process outlives the test. process_ is value-initialized, so a failed start leaves
  // hProcess null and skips this.
  ~Notepad() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 1);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  HWND window() const { return window_; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// The title holds surrogate pairs and characters outside code page 932, so any round trip through
// that code page would alter it. The clock must be added on either side and then removed, leaving
// exactly the original.
TEST(TitleClockOnRealWindowsTest, AnotherProgramsTitleComesBackExactly) {
  Notepad notepad;
  ASSERT_NE(notepad.window(), nullptr);
  // Hangul, simplified Chinese, an emoji and a CJK extension B character:
  // none of them fits code page 932.
  const std::u16string original = u"한국어 简体 \xD83D\xDE00 \xD840\xDC0B - メモ帳";
  SetWindowTextW(notepad.window(), Wide(original));
  ASSERT_EQ(TitleOf(notepad.window()), original);

  Win32Platform platform;
  TitleClockState clock;
  const WindowHandle target = FromHwnd(notepad.window());
  // Both passes share one clock state. The empty windows list checked at the end of each pass
  // shows the state is clear for the next one.
  for (const bool before : {true, false}) {
    const ClockSide side = before ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle;
    SetTitleClock(clock, platform, target, u" <2026/12/12 17:30:30> ", side);
    // Titles are written asynchronously by the platform's writer, so the test waits up to 10
    // seconds for it to go idle before reading.
    ASSERT_TRUE(platform.TitleWrites().WaitUntilIdle(10000));
    const std::u16string withClock = TitleOf(notepad.window());
    EXPECT_EQ(withClock, before ? u" <2026/12/12 17:30:30> " + original
                                : original + u" <2026/12/12 17:30:30> ");
    // A second clock text is set just before the restore, and the original must still come back.
    SetTitleClock(clock, platform, target, u" <2026/12/12 17:30:31> \xD83D\xDD52", side);
    RestoreTitles(clock, platform, kTitleRestoreWaitMs);
    EXPECT_EQ(TitleOf(notepad.window()), original);
    EXPECT_TRUE(clock.windows.empty());
  }
}

// A window of its own thread, which answers its messages or, while frozen,
// sleeps in a timer handler until it is thawed.
class WindowThread {
 public:
  // ready_ resets itself after each wait, so it signals once per wait: first when the window
  // exists, then each time the thread starts a freeze. thaw_ stays set once signalled until Freeze
  // resets it.
  WindowThread()
      : ready_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        thaw_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // The window is created on the new thread, so that thread owns it and only its message loop
    // answers the window's messages.
    thread_ = std::thread([this] {
      window_ = CreateWindowExW(0, L"STATIC", L"凍結", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
      SetEvent(ready_);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // kFreeze is taken from the queue here before any dispatch, so the thread blocks without
        // pumping messages for up to 10 seconds, like a program that stopped answering.
        if (message.message == kFreeze) {
          SetEvent(ready_);
          WaitForSingleObject(thaw_, 10000);  // pumps no messages meanwhile
          continue;
        }
        DispatchMessageW(&message);
      }
      // DestroyWindow has to run on the thread that owns the window, so it is called here after
      // the loop ends.
      DestroyWindow(window_);
    });
    WaitForSingleObject(ready_, 10000);
  }
  // Thaws first so a frozen thread can return to GetMessageW and see WM_QUIT, and joins before
  // closing the events so the thread never waits on a closed handle.
  ~WindowThread() {
    Thaw();
    PostThreadMessageW(GetWindowThreadProcessId(window_, nullptr), WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(thaw_);
  }
  // Returns once the thread sleeps.
  void Freeze() {
    // A previous Thaw leaves thaw_ set, so it is reset before posting; otherwise the frozen
    // thread's wait would return at once.
    ResetEvent(thaw_);
    PostMessageW(window_, kFreeze, 0, 0);
    WaitForSingleObject(ready_, 10000);
  }
  void Thaw() { SetEvent(thaw_); }
  HWND window() const { return window_; }

 private:
  static constexpr UINT kFreeze = WM_APP + 1;
  HANDLE ready_;
  HANDLE thaw_;
  HWND window_ = nullptr;
  std::thread thread_;
};

// Write must return while the owner thread is blocked, and the title lands once the thread answers
// again.
TEST(TitleWriterOnRealWindowsTest, AFrozenProgramDoesNotHoldUpTheCaller) {
  WindowThread owner;
  Win32TitleWriter writer;
  owner.Freeze();
  writer.Write(FromHwnd(owner.window()), u"新しい題名");
  // Back while the program still sleeps: the write is under way.
  EXPECT_FALSE(writer.WaitUntilIdle(0));
  owner.Thaw();
  ASSERT_TRUE(writer.WaitUntilIdle(10000));
  const std::vector<TitleWriteOutcome> landed = {
      {FromHwnd(owner.window()), u"新しい題名", TitleWriteResult::kLanded}};
  EXPECT_EQ(writer.TakeOutcomes(), landed);
  EXPECT_EQ(TitleOf(owner.window()), u"新しい題名");
}

// "一" is already blocked on the frozen window, "二" waits to be sent and "三" takes its place, so
// "二" is reported superseded first, then "一" lands on thaw, then "三" lands and is the final title.
TEST(TitleWriterOnRealWindowsTest, OnlyTheLatestWaitingTitleIsSentAndWritesLandInOrder) {
  WindowThread owner;
  Win32TitleWriter writer;
  const WindowHandle window = FromHwnd(owner.window());
  owner.Freeze();
  writer.Write(window, u"一");
  Sleep(200);                   // the writer thread takes it up at once: it is under way
  writer.Write(window, u"二");  // waits
  writer.Write(window, u"三");  // takes its place
  owner.Thaw();
  ASSERT_TRUE(writer.WaitUntilIdle(10000));
  using R = TitleWriteResult;
  const std::vector<TitleWriteOutcome> inOrder = {
      {window, u"二", R::kSuperseded}, {window, u"一", R::kLanded}, {window, u"三", R::kLanded}};
  EXPECT_EQ(writer.TakeOutcomes(), inOrder);
  EXPECT_EQ(TitleOf(owner.window()), u"三");
}

// The write to the frozen window is reported kTimedOut, the write queued behind it to the
// answering window still lands, and outcomes come in the order the writes were made.
TEST(TitleWriterOnRealWindowsTest, AWriteNotTakenInTimeIsReportedAndTheNextOnesGoOn) {
  WindowThread frozen;
  WindowThread answering;
  Win32TitleWriter writer(100);
  frozen.Freeze();
  writer.Write(FromHwnd(frozen.window()), u"届かない");
  writer.Write(FromHwnd(answering.window()), u"届く");
  ASSERT_TRUE(writer.WaitUntilIdle(10000));
  const std::vector<TitleWriteOutcome> outcomes = writer.TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].result, TitleWriteResult::kTimedOut);
  EXPECT_EQ(outcomes[1].result, TitleWriteResult::kLanded);
  EXPECT_EQ(TitleOf(answering.window()), u"届く");
}

// The writer is destroyed while its write is blocked on the frozen thread; the test passes only if
// that destruction returns before the owner is thawed.
TEST(TitleWriterOnRealWindowsTest, TheWriterGoesWithoutWaitingForAWriteUnderWay) {
  WindowThread owner;
  owner.Freeze();
  {
    Win32TitleWriter writer;
    writer.Write(FromHwnd(owner.window()), u"題名");
    Sleep(200);  // under way
  }              // gone while the program still sleeps
  owner.Thaw();
}

// A thread that keeps pumping messages must not be reported hung.
TEST(TitleWriterOnRealWindowsTest, AWindowOfAnAnsweringProgramIsNotHung) {
  WindowThread owner;
  Win32TitleWriter writer;
  EXPECT_FALSE(writer.IsHung(FromHwnd(owner.window())));
}

}  // namespace
}  // namespace tomarigi::win32
