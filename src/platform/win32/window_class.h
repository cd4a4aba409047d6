// Window classes whose messages go to a C++ object.
#pragma once

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// The window procedure of a class whose windows are created with their
// owning object as the creation parameter: every message goes to that
// object's HandleMessage(hwnd, message, wParam, lParam). Messages before
// WM_NCCREATE and after WM_NCDESTROY get the default handling.
template <typename T>
LRESULT CALLBACK RouteToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleMessage(hwnd, message, wParam, lParam);
}

// Registers a window class with the button-face background and the arrow
// cursor, and the program's icon (ID 1) unless `icon` is given (registering
// it again is harmless).
inline void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                                HICON icon = nullptr) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.hIcon = icon ? icon : LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace tomarigi::win32
