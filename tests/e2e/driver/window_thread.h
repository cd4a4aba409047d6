// Windows of "another program" for the tests: each runs on a thread of the
// driver's own, which answers its messages until the window is destroyed
// (its window procedure posts WM_QUIT then).
#pragma once

#include <functional>

#include "platform/win32/windows_api.h"

namespace tomarigi::e2e {

// Registers a window class of this process once per name; true when it is
// registered. `background` is a system colour index (COLOR_WINDOW, ...).
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int background);

// Creates a window on a new thread with `create` and returns it once it is
// made (null when `create` gave none or took longer than 10 s). The thread
// first handles what creating the window queued, then, after `pauseMs`
// without answering anything, runs its message loop until WM_QUIT.
HWND StartWindowThread(std::function<HWND()> create, DWORD pauseMs = 0);

}  // namespace tomarigi::e2e
