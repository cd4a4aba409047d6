// <windows.h> for the Win32 side of the program. The wide ("W") functions
// are called by name, never through the A/W macros.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/window_handle.h"

namespace tomarigi::win32 {

// Text is UTF-16 in memory on every build; on Windows wchar_t is UTF-16 too.
inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline std::u16string FromWide(const wchar_t* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
inline std::u16string FromWide(const wchar_t* text) { return FromWide(text, wcslen(text)); }

inline HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}
inline WindowHandle FromHwnd(HWND hwnd) {
  return WindowHandle{reinterpret_cast<std::uintptr_t>(hwnd)};
}
inline HMENU ToHmenu(MenuHandle menu) {
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu));
}
inline MenuHandle FromHmenu(HMENU menu) {
  return MenuHandle{reinterpret_cast<std::uintptr_t>(menu)};
}

}  // namespace tomarigi::win32
