#include "clock/title_clock.h"

#include "core/app_state.h"

namespace tomarigi {
namespace {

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

void WriteClock(TitleClockState& state, Platform& platform, bool before, WindowHandle window,
                std::u16string_view text) {
  const std::u16string current = GetWindowTitle(platform, window);
  if (current.empty()) return;
  state.ClockBefore = before;
  if (IsComposed(current, text, state.BaseTitle, before)) return;

  std::u16string title;
  if (Stripped(current, state.LastClockText.size(), before) == state.BaseTitle) {
    title = Composed(text, state.BaseTitle, before);
  } else {
    // The application set a title of its own: that is the base from now on.
    title = Composed(text, current, before);
    state.BaseTitle = current;
  }
  state.ClockWindow = window;
  state.LastClockText.assign(text);
  if (title.size() > kTitleBufferChars - 1) {
    // A title longer than the read buffer would come back cut, and the cut
    // text would be taken for the window's own title: show no clock then.
    title = state.BaseTitle;
    state.LastClockText.clear();
  }
  if (title != current) platform.SetWindowText(window, title);
}

void RemoveClock(TitleClockState& state, Platform& platform, WindowHandle& window) {
  const WindowHandle clockWindow = state.ClockWindow;
  window = clockWindow;
  // Nothing was written since the last removal: the title cannot change,
  // so it is not even read (this runs on every tick while the clock is off).
  if (state.LastClockText.empty() && state.BaseTitle.empty()) {
    state.ClockBefore = false;
    return;
  }
  const std::u16string current = GetWindowTitle(platform, clockWindow);
  const std::u16string_view stripped =
      Stripped(current, state.LastClockText.size(), state.ClockBefore);
  const std::u16string title(stripped == state.BaseTitle ? stripped : std::u16string_view(current));
  state = TitleClockState{};
  state.ClockWindow = clockWindow;
  if (clockWindow != 0 && title != current) platform.SetWindowText(clockWindow, title);
}

}  // namespace

std::u16string GetWindowTitle(Platform& platform, WindowHandle window) {
  std::u16string title = platform.GetWindowText(window, kTitleBufferChars);
  if (const size_t nul = title.find(u'\0'); nul != std::u16string::npos) title.resize(nul);
  if (title.size() > kTitleBufferChars - 1) title.resize(kTitleBufferChars - 1);
  // A title cut by the buffer must not end in half a character.
  if (title.size() == kTitleBufferChars - 1 && IsHighSurrogate(title.back())) title.pop_back();
  return title;
}

void SetTitleClock(AppState& app, Platform& platform, WindowHandle& window,
                   std::u16string_view text) {
  if (window != 0) {
    WriteClock(app.titleClock, platform, app.settings.ClockPosition == 0, window, text);
  } else {
    RemoveClock(app.titleClock, platform, window);
  }
}

void RestoreTitle(AppState& app, Platform& platform) {
  WindowHandle window = 0;
  SetTitleClock(app, platform, window, u"");
}

}  // namespace tomarigi
