// Start-up cost of reading Setting.ini, and of the settings dialog's save.
#include <benchmark/benchmark.h>

#include "platform/fake/fake_desktop.h"
#include "settings/settings.h"

namespace tomarigi {
namespace {

// The same folder is used for every load and save, so the saves write the file that the loads
// read.
constexpr std::u16string_view kAppFolder = u"C:\\Tools\\Tomarigi\\";

// Loads with the third argument true and then saves, so that both timed loops run against a
// settings file already written by SaveSettings.
void PrepareFullFile(fake::FakeDesktop& desktop, Settings& settings) {
  settings = LoadSettings(desktop, kAppFolder, true);
  SaveSettings(settings, desktop, kAppFolder);
}

void BM_LoadSettings(benchmark::State& state) {
  fake::FakeDesktop desktop;
  Settings settings;
  PrepareFullFile(desktop, settings);
  for (auto _ : state) {
    settings = LoadSettings(desktop, kAppFolder, true);
    // Keeps the loaded result observed, so the load is not optimised away.
    benchmark::DoNotOptimize(settings.formatText.data());
  }
}
BENCHMARK(BM_LoadSettings);

void BM_SaveSettings(benchmark::State& state) {
  fake::FakeDesktop desktop;
  Settings settings;
  PrepareFullFile(desktop, settings);
  // Saves the same unchanged settings on every iteration.
  for (auto _ : state) benchmark::DoNotOptimize(SaveSettings(settings, desktop, kAppFolder));
}
BENCHMARK(BM_SaveSettings);

}  // namespace
}  // namespace tomarigi
