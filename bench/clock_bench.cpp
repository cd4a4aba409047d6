// The title clock's work on one timer tick.
#include <benchmark/benchmark.h>

#include "clock/clock_format.h"
#include "clock/title_clock.h"
#include "core/app_state.h"
#include "platform/fake/fake_desktop.h"
#include "resources/clock_defaults.h"
#include "settings/settings.h"

namespace tomarigi {
namespace {

ClockTime TimeOfTick(std::int64_t tick) {
  // Ten ticks a second at the default 100 ms interval.
  const std::int32_t seconds = static_cast<std::int32_t>(tick / 10 % 86400);
  return MakeClockTime(2026, 12, 12, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void BM_FormatDefaultClock(benchmark::State& state) {
  ClockFormatter formatter;
  std::int64_t tick = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatter.Format(res::kDefaultFormatText, TimeOfTick(tick++)).data());
  }
}
BENCHMARK(BM_FormatDefaultClock);

// Format, then compose the title of a typical editor window (the fake
// desktop's title read and write included).
void BM_ClockTick(benchmark::State& state) {
  fake::FakeDesktop desktop;
  desktop.recordCalls = false;
  TitleClockState clock;
  const WindowHandle window =
      desktop.AddWindow(u"議事録_2026年12月12日.txt - メモ帳", Rect{0, 0, 800, 600});
  ClockFormatter formatter;
  std::int64_t tick = 0;
  for (auto _ : state) {
    SetTitleClock(clock, desktop, window,
                  formatter.Format(res::kDefaultFormatText, TimeOfTick(tick++)),
                  ClockSide::kBeforeTitle);
  }
}
BENCHMARK(BM_ClockTick);

}  // namespace
}  // namespace tomarigi
