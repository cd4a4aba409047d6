// The title clock: the formatted time written into a window's title,
// before or after the window's own title, and taken out again.
//
// The clock text written last is recognised by its length alone: cutting
// that many characters off the title must leave the window's own title
// (BaseTitle), otherwise the application has retitled the window and its
// whole new title becomes BaseTitle.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tomarigi {

struct AppState;

struct TitleClockState {
  WindowHandle ClockWindow = 0;  // last written to or removed from; 0 before first use
  std::u16string BaseTitle;      // the window's own title, without clock
  std::u16string LastClockText;  // empty after a removal
  bool ClockBefore = false;      // the last write put the clock before the title
};

// Titles are read through a buffer of this many characters (the last for
// the terminating NUL).
inline constexpr std::size_t kTitleBufferChars = 1024;

// A window's text, at most 1023 UTF-16 units, never ending in half of a
// surrogate pair; empty for a window that does not exist.
std::u16string GetWindowTitle(Platform& platform, WindowHandle window);

// With a window: writes `text` into its title, on the side ClockPosition
// gives. With window 0: removes the clock from ClockWindow, puts that
// window's own title back, and sets `window` to it. A title is written only
// when it changes; a window with an empty title never gets a clock, nor
// does one whose title and clock together would not fit the read buffer.
void SetTitleClock(AppState& app, Platform& platform, WindowHandle& window, std::u16string_view text);

// Takes the clock text out of whichever window's title carries it.
void RestoreTitle(AppState& app, Platform& platform);

}  // namespace tomarigi
