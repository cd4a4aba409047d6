// The title clock: the formatted time written into a window's title,
// before or after the window's own title, and taken out again.
//
// The clock text shown is recognised by its length alone: cutting that
// many characters off the clock's side of the title must leave the
// window's own title (baseTitle), otherwise the application has retitled
// the window and its whole new title becomes baseTitle.
//
// A title write can time out (the window's program is busy) and then be
// dropped or arrive late. So the record keeps the clock text the window is
// known to show apart from the texts of writes that were not confirmed;
// any of them may be the one in the title, and each is tried when the
// clock is cut off again. That way a clock never piles up on another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tomarigi {

enum class ClockSide { kBeforeTitle, kAfterTitle };

// The stored clock position: 0 puts the clock before the title, any other
// value after it.
constexpr ClockSide ClockSideFor(std::int32_t clockPosition) {
  return clockPosition == 0 ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle;
}

struct TitleClockState {
  WindowHandle clockWindow = 0;  // last written to or removed from; 0 before first use
  std::u16string baseTitle;      // the window's own title, without clock
  std::u16string lastClockText;  // the clock the title is known to show; empty after a removal
  // Texts of writes not confirmed (timed out): dropped, or still to arrive.
  std::vector<std::u16string> unconfirmedClockTexts;
  bool clockBefore = false;  // the last write put the clock before the title
};

// Titles are read through a buffer of this many characters (the last for
// the terminating NUL).
inline constexpr std::size_t kTitleBufferChars = 1024;

// A text as a read through that buffer gives it: ended at its first NUL,
// cut to at most 1023 UTF-16 units, never ending in half of a surrogate
// pair that the cut split.
std::u16string FitToTextBuffer(std::u16string text);

// A window's text, at most 1023 UTF-16 units, never ending in half of a
// surrogate pair; empty for a window that does not exist.
std::u16string GetWindowTitle(Platform& platform, WindowHandle window);

// With a window: writes `text` into its title on `side`. With window 0:
// removes the clock from clockWindow and puts that window's own title back.
// Returns the window worked on. A title is written only when it changes; a
// window with an empty title never gets a clock, nor does one whose title
// and clock together would not fit the read buffer.
WindowHandle SetTitleClock(TitleClockState& state, Platform& platform, WindowHandle window,
                           std::u16string_view text, ClockSide side);

// Takes the clock text out of whichever window's title carries it.
void RestoreTitle(TitleClockState& state, Platform& platform);

}  // namespace tomarigi
