#include "clock/title_clock.h"

#include <algorithm>

namespace tomarigi {
namespace {

// Titles that timed out are remembered up to this many per window. Should
// any of them still arrive, they arrive in the order they were sent, so
// only the latest ones can be what the window shows in the end.
constexpr std::size_t kMaxTimedOutTitles = 4;

// Rounds of waiting for the titles given back on the way out: each round
// resends what timed out. The time limit ends the wait first; this only
// bounds the work should the fake desktop's clock stand still.
constexpr int kMaxRestoreRounds = 16;

std::u16string Composed(std::u16string_view clock, std::u16string_view base, bool before) {
  std::u16string title;
  title.reserve(clock.size() + base.size());
  title += before ? clock : base;
  title += before ? base : clock;
  return title;
}

ClockedWindow* Find(TitleClockState& state, WindowHandle window) {
  const auto it = std::find_if(state.windows.begin(), state.windows.end(),
                               [window](const ClockedWindow& w) { return w.window == window; });
  return it == state.windows.end() ? nullptr : &*it;
}

void TakeOutcome(ClockedWindow& record, const TitleWriteOutcome& outcome) {
  std::vector<SentTitle>& sent = record.sent;
  const auto it = std::find_if(sent.begin(), sent.end(), [&outcome](const SentTitle& s) {
    return s.underWay && s.title == outcome.title;
  });
  if (it == sent.end()) return;
  switch (outcome.result) {
    case TitleWriteResult::kLanded:
      record.landed = std::move(*it);
      record.landed.underWay = false;
      // Writes arrive in the order they were sent: every title sent before
      // this one has arrived before it or never will.
      sent.erase(sent.begin(), it + 1);
      break;
    case TitleWriteResult::kTimedOut: it->underWay = false; break;
    case TitleWriteResult::kSuperseded: sent.erase(it); break;
  }
}

void TakeOutcomes(TitleClockState& state, TitleWriter& writer) {
  for (const TitleWriteOutcome& outcome : writer.TakeOutcomes()) {
    if (ClockedWindow* record = Find(state, outcome.window)) TakeOutcome(*record, outcome);
  }
}

// The window's own title when `current` is that title or one of ours made
// of it; null when the application has set a title of its own.
const std::u16string* RecognisedBase(const ClockedWindow& record, std::u16string_view current) {
  if (current == record.baseTitle) return &record.baseTitle;
  for (auto it = record.sent.rbegin(); it != record.sent.rend(); ++it) {
    if (current == it->title) return &it->base;
  }
  if (current == record.landed.title) return &record.landed.base;
  return nullptr;
}

void ForgetOldestTimedOut(std::vector<SentTitle>& sent) {
  const auto timedOut = [](const SentTitle& s) { return !s.underWay; };
  while (static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), timedOut)) >=
         kMaxTimedOutTitles) {
    sent.erase(std::find_if(sent.begin(), sent.end(), timedOut));
  }
}

// Sends `title` unless the window shows it with nothing else on its way,
// or it is already the latest title on its way.
void Send(ClockedWindow& record, TitleWriter& writer, std::u16string_view current,
          std::u16string title, std::u16string base) {
  std::vector<SentTitle>& sent = record.sent;
  if (sent.empty() && current == title) return;
  if (!sent.empty() && sent.back().underWay && sent.back().title == title) return;
  std::erase_if(sent, [&title](const SentTitle& s) { return !s.underWay && s.title == title; });
  ForgetOldestTimedOut(sent);
  writer.Write(record.window, title);
  sent.push_back(SentTitle{std::move(title), std::move(base), true});
}

void KeepClock(ClockedWindow& record, Platform& platform, std::u16string_view clock, bool before) {
  const std::u16string current = ReadWindowTitle(platform, record.window);
  if (current.empty()) return;
  const std::u16string* base = RecognisedBase(record, current);
  // Not ours: the application set a title of its own, the base from now on.
  record.baseTitle = base ? std::u16string(*base) : current;
  std::u16string title = Composed(clock, record.baseTitle, before);
  // A title longer than the read buffer would come back cut, and the cut
  // text would be taken for the window's own title: show no clock then.
  if (title.size() > kTextBufferChars - 1) {
    title = record.baseTitle;
  } else if (!clock.empty()) {
    record.side = before ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle;
    record.clockLength = clock.size();
  }
  Send(record, platform.TitleWrites(), current, std::move(title), record.baseTitle);
}

// Nothing of ours is on its way and the last title of ours to arrive
// carried no clock.
bool IsSettled(const ClockedWindow& record) {
  return record.sent.empty() && record.landed.title == record.landed.base;
}

// Gives the window its own title back; true once it is known to carry no
// clock of ours and none can still arrive.
bool GiveBack(ClockedWindow& record, Platform& platform) {
  if (IsSettled(record) || !platform.WindowExists(record.window)) return true;
  const std::u16string current = ReadWindowTitle(platform, record.window);
  const std::u16string* base = RecognisedBase(record, current);
  // A title the application set itself is sent back unchanged when a
  // clock may still arrive: it then arrives after that clock.
  std::u16string title = base ? std::u16string(*base) : current;
  if (record.sent.empty() && current == title) return true;
  std::u16string sentBase = title;
  Send(record, platform.TitleWrites(), current, std::move(title), std::move(sentBase));
  return false;
}

// Takes in what the title writer reports and gives every window but `keep`
// its own title back.
void GiveBackAllBut(TitleClockState& state, Platform& platform, WindowHandle keep) {
  TakeOutcomes(state, platform.TitleWrites());
  std::erase_if(state.windows, [&](ClockedWindow& record) {
    return record.window != keep && GiveBack(record, platform);
  });
}

}  // namespace

void SetTitleClock(TitleClockState& state, Platform& platform, WindowHandle window,
                   std::u16string_view text, ClockSide side) {
  state.clockWindow = window;
  GiveBackAllBut(state, platform, window);
  ClockedWindow* record = Find(state, window);
  if (!record) {
    record = &state.windows.emplace_back();
    record->window = window;
  }
  KeepClock(*record, platform, text, side == ClockSide::kBeforeTitle);
}

void RemoveTitleClock(TitleClockState& state, Platform& platform) {
  state.clockWindow = kNoWindow;
  // While the clock is off and every title is back, a tick costs nothing.
  if (state.windows.empty()) return;
  GiveBackAllBut(state, platform, kNoWindow);
}

void TakeOverClockedWindow(TitleClockState& state, WindowHandle window, std::u16string shown,
                           std::u16string base, ClockSide side, std::size_t clockLength) {
  if (Find(state, window)) return;
  ClockedWindow& record = state.windows.emplace_back();
  record.window = window;
  record.baseTitle = base;
  // As if our own clock had landed there: the title is recognised as ours.
  record.landed = SentTitle{std::move(shown), std::move(base), false};
  record.side = side;
  record.clockLength = clockLength;
}

void RestoreTitles(TitleClockState& state, Platform& platform, std::uint32_t waitMs) {
  TitleWriter& writer = platform.TitleWrites();
  const std::uint64_t start = platform.MonotonicMilliseconds();
  RemoveTitleClock(state, platform);
  for (int round = 0; round < kMaxRestoreRounds && !state.windows.empty(); ++round) {
    // A program the system reports hung is not waited for.
    const bool allHung =
        std::all_of(state.windows.begin(), state.windows.end(),
                    [&](const ClockedWindow& w) { return writer.IsHung(w.window); });
    const std::uint64_t waited = platform.MonotonicMilliseconds() - start;
    if (allHung || waited >= waitMs) return;
    writer.WaitUntilIdle(static_cast<std::uint32_t>(waitMs - waited));
    RemoveTitleClock(state, platform);
  }
}

}  // namespace tomarigi
