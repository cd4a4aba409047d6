// A control that answers text reads falsely, for the tests that show no
// count another program claims can hurt the program: in-process in the
// Windows unit tests, and in another process in the end-to-end tests.
#pragma once

#include <algorithm>
#include <cwchar>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// How a control answers: its length as `claimedLength`; for WM_GETTEXT it
// writes at most its buffer's worth of `text` (with a NUL only where
// `writesNul`) and claims to have copied `claimedCopied` characters, plus
// the buffer's size when `addRoom`.
struct FalseAnswers {
  LRESULT claimedLength;
  const wchar_t* text;
  bool writesNul;
  LRESULT claimedCopied;
  bool addRoom = false;
};

// The window procedure of such a control; its answers are the FalseAnswers
// its GWLP_USERDATA points to.
inline LRESULT CALLBACK FalseControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* answers =
      reinterpret_cast<const FalseAnswers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (answers && message == WM_GETTEXTLENGTH) return answers->claimedLength;
  if (answers && message == WM_GETTEXT) {
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    const size_t room = static_cast<size_t>(wParam);
    size_t length = std::min(wcslen(answers->text), room);
    if (answers->writesNul && length == room && room > 0) --length;
    std::copy(answers->text, answers->text + length, buffer);
    if (answers->writesNul && length < room) buffer[length] = L'\0';
    return answers->claimedCopied + (answers->addRoom ? static_cast<LRESULT>(room) : 0);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tomarigi::win32
