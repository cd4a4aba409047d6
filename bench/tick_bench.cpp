// One tick of the tracking loop on a steady target (the fake desktop's
// calls included): the work done ten times a second for as long as the
// program runs.
#include <benchmark/benchmark.h>

#include "tag/tag_scene.h"

namespace tomarigi {
namespace {

struct Scene : testing::TagScene {
  Scene() {
    tag.OnLoad();
    target = desktop.AddWindow(u"議事録_2026年12月12日.txt - メモ帳", Rect{200, 150, 1000, 750});
    desktop.SetForeground(target);
    tag.OnTick();
    desktop.recordCalls = false;
  }
  WindowHandle target = kNoWindow;
};

void BM_SteadyTick(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.tag.OnTick();
}
BENCHMARK(BM_SteadyTick);

void BM_SteadyTickWithClock(benchmark::State& state) {
  Scene scene;
  scene.tag.ToggleTitleClock();
  std::int32_t tick = 0;
  for (auto _ : state) {
    const std::int32_t second = tick++ / 10;  // a new second every ten ticks
    scene.desktop.SetLocalTime({2026, 12, 12, 17, second / 60 % 60, second % 60});
    scene.tag.OnTick();
  }
}
BENCHMARK(BM_SteadyTickWithClock);

}  // namespace
}  // namespace tomarigi
