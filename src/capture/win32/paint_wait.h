// Waiting for another program's window to finish drawing before its pixels
// are copied: a window uncovered by a closing menu, or given the foreground
// back, draws again only when its thread has nothing else queued.
#pragma once

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// Long enough for an ordinary window to draw itself again after a popup
// menu; short enough that the user does not notice the wait.
inline constexpr DWORD kPaintWaitBudgetMs = 250;

// Returns once `window` and its descendants have no paint pending and none
// under way, or when `budgetMs` have passed in all, and at once when the
// window's program does not answer. Nothing is moved, resized, activated or
// invalidated. True when the window was seen finished drawing.
bool WaitUntilDrawn(HWND window, DWORD budgetMs = kPaintWaitBudgetMs);

}  // namespace tomarigi::win32
