#include "clock/title_clock.h"

#include <algorithm>

namespace tomarigi {
namespace {

// Writes that may still arrive are remembered up to this many; older ones
// have long been dropped or shown.
constexpr std::size_t kMaxUnconfirmedWrites = 4;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The title without the clock text's length cut off the clock's side; the
// whole title when it is not longer than the clock text.
std::u16string_view Stripped(std::u16string_view title, std::size_t clockLength, bool before) {
  if (clockLength >= title.size()) return title;
  return before ? title.substr(clockLength) : title.substr(0, title.size() - clockLength);
}

bool IsComposed(std::u16string_view title, std::u16string_view clock, std::u16string_view base,
                bool before) {
  if (title.size() != clock.size() + base.size()) return false;
  return before ? title.substr(0, clock.size()) == clock && title.substr(clock.size()) == base
                : title.substr(0, base.size()) == base && title.substr(base.size()) == clock;
}

std::u16string Composed(std::u16string_view clock, std::u16string_view base, bool before) {
  std::u16string title;
  title.reserve(clock.size() + base.size());
  title += before ? clock : base;
  title += before ? base : clock;
  return title;
}

// Which of the clocks the window may show is in `title` with the window's
// own title beside it: a pointer to that clock text, or null when none is.
const std::u16string* ShownClock(const TitleClockState& state, std::u16string_view title,
                                 bool before) {
  if (Stripped(title, state.lastClockText.size(), before) == state.baseTitle) {
    return &state.lastClockText;
  }
  for (const std::u16string& late : state.unconfirmedClockTexts) {
    if (Stripped(title, late.size(), before) == state.baseTitle) return &late;
  }
  return nullptr;
}

void Confirm(TitleClockState& state, std::u16string_view shown) {
  state.lastClockText.assign(shown);
  state.unconfirmedClockTexts.clear();
}

void RememberUnconfirmed(TitleClockState& state, std::u16string_view text) {
  auto& texts = state.unconfirmedClockTexts;
  if (std::find(texts.begin(), texts.end(), text) != texts.end()) return;
  if (texts.size() == kMaxUnconfirmedWrites) texts.erase(texts.begin());
  texts.emplace_back(text);
}

void WriteClock(TitleClockState& state, Platform& platform, bool before, WindowHandle window,
                std::u16string_view text) {
  const std::u16string current = GetWindowTitle(platform, window);
  if (current.empty()) return;
  state.clockBefore = before;
  if (IsComposed(current, text, state.baseTitle, before)) {
    // Already shown, perhaps by a write that arrived late.
    if (window == state.clockWindow) Confirm(state, text);
    return;
  }

  // What the window shows now, clock and all; kept if the write fails.
  std::u16string shownClock;
  if (const std::u16string* clock = ShownClock(state, current, before)) {
    shownClock = *clock;
  } else {
    // The application set a title of its own: that is the base from now on.
    state.baseTitle = current;
    state.unconfirmedClockTexts.clear();
  }
  state.clockWindow = window;

  std::u16string clock(text);
  std::u16string title = Composed(clock, state.baseTitle, before);
  if (title.size() > kTitleBufferChars - 1) {
    // A title longer than the read buffer would come back cut, and the cut
    // text would be taken for the window's own title: show no clock then.
    title = state.baseTitle;
    clock.clear();
  }
  if (title == current || platform.SetWindowText(window, title)) {
    Confirm(state, clock);
  } else {
    state.lastClockText = std::move(shownClock);
    RememberUnconfirmed(state, clock);
  }
}

WindowHandle RemoveClock(TitleClockState& state, Platform& platform) {
  const WindowHandle clockWindow = state.clockWindow;
  // Nothing was written since the last removal: the title cannot change,
  // so it is not even read (this runs on every tick while the clock is off).
  if (state.lastClockText.empty() && state.baseTitle.empty() &&
      state.unconfirmedClockTexts.empty()) {
    state.clockBefore = false;
    return clockWindow;
  }
  const std::u16string current = GetWindowTitle(platform, clockWindow);
  const bool clockShown = ShownClock(state, current, state.clockBefore) != nullptr;
  const std::u16string title = clockShown ? state.baseTitle : current;
  if (clockWindow != 0 && title != current && !platform.SetWindowText(clockWindow, title)) {
    // The window did not take its title back in time: the record stays, so
    // the next removal tries again.
    return clockWindow;
  }
  state = TitleClockState{};
  state.clockWindow = clockWindow;
  return clockWindow;
}

}  // namespace

std::u16string FitToTextBuffer(std::u16string text) {
  if (const size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  if (text.size() > kTitleBufferChars - 1) text.resize(kTitleBufferChars - 1);
  // A text cut by the buffer must not end in half a character.
  if (text.size() == kTitleBufferChars - 1 && IsHighSurrogate(text.back())) text.pop_back();
  return text;
}

std::u16string GetWindowTitle(Platform& platform, WindowHandle window) {
  return FitToTextBuffer(platform.GetWindowText(window, kTitleBufferChars));
}

WindowHandle SetTitleClock(TitleClockState& state, Platform& platform, WindowHandle window,
                           std::u16string_view text, ClockSide side) {
  if (window == 0) return RemoveClock(state, platform);
  WriteClock(state, platform, side == ClockSide::kBeforeTitle, window, text);
  return window;
}

void RestoreTitle(TitleClockState& state, Platform& platform) {
  SetTitleClock(state, platform, 0, u"", ClockSide::kBeforeTitle);
}

}  // namespace tomarigi
