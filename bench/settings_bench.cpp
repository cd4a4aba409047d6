// Start-up cost of reading Setting.ini, and of the settings dialog's save.
#include <benchmark/benchmark.h>

#include "core/settings.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi {
namespace {

void PrepareFullFile(fake::FakeDesktop& desktop, Settings& settings) {
  settings.AppPath = u"C:\\Tools\\Tomarigi\\";
  settings.TransG32Present = true;
  LoadSettings(settings, desktop);
  SaveSettings(settings, desktop);
}

void BM_LoadSettings(benchmark::State& state) {
  fake::FakeDesktop desktop;
  Settings settings;
  PrepareFullFile(desktop, settings);
  for (auto _ : state) {
    LoadSettings(settings, desktop);
    benchmark::DoNotOptimize(settings.FormatText.data());
  }
}
BENCHMARK(BM_LoadSettings);

void BM_SaveSettings(benchmark::State& state) {
  fake::FakeDesktop desktop;
  Settings settings;
  PrepareFullFile(desktop, settings);
  for (auto _ : state) benchmark::DoNotOptimize(SaveSettings(settings, desktop));
}
BENCHMARK(BM_SaveSettings);

}  // namespace
}  // namespace tomarigi
