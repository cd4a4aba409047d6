// Times the text harvest of a window, as the tag's text viewer runs it,
// from a process of its own (so the target is another program's window):
//
//   harvest_timer.exe <window handle in hexadecimal> [runs]
//
// Prints one line per run: "lines <n> incomplete <0|1> milliseconds <t>".
#include <cstdio>
#include <string>

#include "harvest/text_harvest.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: harvest_timer <hwnd> [runs]\n", stderr);
    return 2;
  }
  const auto target = static_cast<tomarigi::WindowHandle>(std::stoull(argv[1], nullptr, 16));
  const int runs = argc > 2 ? std::stoi(argv[2]) : 1;
  tomarigi::win32::Win32Platform platform;
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  for (int run = 0; run < runs; ++run) {
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    const tomarigi::Harvest harvest = tomarigi::HarvestTexts(platform, target, true);
    QueryPerformanceCounter(&end);
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
    std::printf("lines %zu incomplete %d milliseconds %.1f\n", harvest.lines.size(),
                harvest.incomplete ? 1 : 0, ms);
    std::fflush(stdout);
  }
  return 0;
}
