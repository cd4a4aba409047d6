// The title clock on real windows: another process's window (Wine's or
// Windows' notepad) and a window whose thread stopped answering.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "clock/title_clock.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {
namespace {

std::u16string TitleOf(HWND window) {
  wchar_t buffer[2048] = {};
  const int length = GetWindowTextW(window, buffer, 2048);
  return FromWide(buffer, static_cast<size_t>(length));
}

// Notepad started for one test and closed afterwards.
class Notepad {
 public:
  Notepad() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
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
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      if (!window_) Sleep(20);
    }
  }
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

TEST(TitleClockOnRealWindows, AnotherProgramsTitleComesBackExactly) {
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
  for (const bool before : {true, false}) {
    const ClockSide side = before ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle;
    SetTitleClock(clock, platform, target, u" <2026/12/12 17:30:30> ", side);
    const std::u16string withClock = TitleOf(notepad.window());
    EXPECT_EQ(withClock, before ? u" <2026/12/12 17:30:30> " + original
                                : original + u" <2026/12/12 17:30:30> ");
    SetTitleClock(clock, platform, target, u" <2026/12/12 17:30:31> \xD83D\xDD52", side);
    RestoreTitle(clock, platform);
    EXPECT_EQ(TitleOf(notepad.window()), original);
  }
}

TEST(TitleClockOnRealWindows, AWindowThatStoppedAnsweringDoesNotFreezeTheWriter) {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND frozen = nullptr;
  std::thread owner([&] {
    frozen = CreateWindowExW(0, L"STATIC", L"凍結", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    SetEvent(ready);
    WaitForSingleObject(release, 10000);  // pumps no messages meanwhile
    DestroyWindow(frozen);
  });
  WaitForSingleObject(ready, 10000);

  Win32Platform platform;
  const auto start = std::chrono::steady_clock::now();
  const bool written = platform.SetWindowText(FromHwnd(frozen), u"新しい題名");
  const auto waited = std::chrono::steady_clock::now() - start;
  SetEvent(release);
  owner.join();
  CloseHandle(ready);
  CloseHandle(release);

  EXPECT_FALSE(written);
  // A bound far above the write's own timeout: it only has to come back.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 1000);
}

}  // namespace
}  // namespace tomarigi::win32
