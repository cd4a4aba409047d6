// Tooltip controls for the program's windows.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// A tooltip window owned by `owner` that shows even while the owner is
// not active (the tag never is).
inline HWND CreateTooltipWindow(HWND owner, HINSTANCE instance) {
  return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
}

// Adds (`message` TTM_ADDTOOLW) or retitles (TTM_UPDATETIPTEXTW) the tip of
// `control`, a window inside `owner`. The tooltip copies the text.
inline void SetToolTip(HWND tooltip, UINT message, HWND owner, HWND control,
                       const std::u16string& text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(Wide(text));
  SendMessageW(tooltip, message, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tomarigi::win32
