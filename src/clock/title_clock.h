// The title clock: the formatted time written into a window's title,
// before or after the window's own title, and taken out again.
//
// Titles are written through the platform's title writer, which never
// makes the tick wait on the window's program: a busy program takes a
// write late, a hung one never, and a write that timed out may be lost or
// still arrive. So each window the clock was written to keeps a record of
// the titles sent to it whose fate is open. The window's current title is
// recognised as one of them (and so its own title, the base, is known) or
// else taken for a title the application set itself. A window is let go
// only once a clock-free title is known to be the last one to arrive, so a
// late clock can never be left behind, nor a clock put on top of another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/window_text.h"

namespace tomarigi {

enum class ClockSide { kBeforeTitle, kAfterTitle };

// The stored clock position: 0 puts the clock before the title, any other
// value after it.
constexpr ClockSide ClockSideFor(std::int32_t clockPosition) {
  return clockPosition == 0 ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle;
}

// A title the program sent, and the window's own title it was made of.
struct SentTitle {
  std::u16string title;
  std::u16string base;
  // Still queued or under way; otherwise it timed out and may arrive late.
  bool underWay = true;
};

// A window whose title the clock was written to.
struct ClockedWindow {
  WindowHandle window = kNoWindow;
  std::u16string baseTitle;  // the window's own title, without clock
  // The last of our titles known to have arrived; empty title when none has.
  SentTitle landed;
  // Titles sent after `landed` whose fate is open, oldest first.
  std::vector<SentTitle> sent;
  // Where the latest clock went and how long it was; 0 before any clock.
  // A title the window shows with a clock of that length on that side of
  // its base is ours, whatever time it tells.
  ClockSide side = ClockSide::kBeforeTitle;
  std::size_t clockLength = 0;
};

struct TitleClockState {
  // The window that keeps the clock, if any.
  WindowHandle clockWindow = kNoWindow;
  // Windows that carry, or may yet carry, a clock of ours: the clock
  // window and those getting their own title back.
  std::vector<ClockedWindow> windows;
};

// How long the program waits, on its way out, for the titles it gives back.
inline constexpr std::uint32_t kTitleRestoreWaitMs = 2000;

// One step of the clock, on every tick: takes in what the title writer
// reports, keeps `text` on `side` of `window`'s title and gives every other
// window its own title back. A title is sent only when it differs from the
// one shown and is not already on its way; a window with an empty title
// never gets a clock, nor does one whose title and clock together would not
// fit the read buffer.
void SetTitleClock(TitleClockState& state, Platform& platform, WindowHandle window,
                   std::u16string_view text, ClockSide side);

// The clock is off: every window gets its own title back, without waiting
// for the titles to arrive. Does nothing (not even a title read) when no
// window has a clock.
void RemoveTitleClock(TitleClockState& state, Platform& platform);

// Takes over a window an earlier run of the program left with a clock of
// ours: `shown`, its title now, is `base` with a clock of `clockLength`
// units on `side`. The window then gets its own title back like any
// window the clock left, on the following steps, until the title is known
// to have arrived. A window the clock already knows is left as it is.
void TakeOverClockedWindow(TitleClockState& state, WindowHandle window, std::u16string shown,
                           std::u16string base, ClockSide side, std::size_t clockLength);

// Takes the clock out of every title and waits at most `waitMs` for the
// titles to arrive, but not for a window whose program the system reports
// hung.
void RestoreTitles(TitleClockState& state, Platform& platform, std::uint32_t waitMs);

}  // namespace tomarigi
