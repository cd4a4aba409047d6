// Measures PNG filter and zlib settings on a corpus, to choose the settings
// of each PNG mode: for every image (truecolour, or palette when it has at
// most 256 colours) and every combination, the median time of five encodes
// into memory and the size.
//
//   png_settings_sweep DIR/*.ppm
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "capture/image_writer/png_encoder.h"
#include "ppm_capture.h"

namespace tomarigi::image_writer {
namespace {

// Memory levels other than 9 only where they may pay: the best level.
bool MemLevelSwept(int mem_level, int level) { return mem_level == 9 || level >= 8; }

template <typename Encode>
std::pair<double, size_t> Measure(const Encode& encode) {
  std::vector<double> times;
  size_t size = 0;
  for (int i = 0; i < 5; ++i) {
    MemorySink sink;
    const auto start = std::chrono::steady_clock::now();
    encode(sink);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    size = sink.bytes().size();
  }
  std::sort(times.begin(), times.end());
  return {times[2], size};
}

}  // namespace
}  // namespace tomarigi::image_writer

int main(int argc, char** argv) {
  using namespace tomarigi::image_writer;
  const std::vector<std::pair<const char*, int>> filters = {{"none", PNG_FILTER_NONE},
                                                            {"sub", PNG_FILTER_SUB},
                                                            {"up", PNG_FILTER_UP},
                                                            {"paeth", PNG_FILTER_PAETH},
                                                            {"all", PNG_ALL_FILTERS}};
  const std::vector<std::pair<const char*, int>> strategies = {
      {"default", Z_DEFAULT_STRATEGY}, {"filtered", Z_FILTERED}, {"rle", Z_RLE}};
  std::printf("%-12s %-7s %-6s %-9s %5s %3s %9s %10s\n", "image", "layout", "filter", "strategy",
              "level", "mem", "ms", "bytes");
  for (int i = 1; i < argc; ++i) {
    Capture capture;
    if (!ReadPpm(argv[i], &capture)) return 1;
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    IndexedImage indexed;
    const bool palette = IndexColours(capture.View(), 256, &indexed);
    for (const auto& [filter_name, filter] : filters) {
      for (const auto& [strategy_name, strategy] : strategies) {
        for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
          for (int mem_level : {5, 8, 9}) {
            if (!MemLevelSwept(mem_level, level)) continue;
            const PngCompression compression{filter, level, strategy, mem_level};
            const auto [ms, bytes] = Measure([&](ByteSink& sink) {
              return palette ? WritePalettePng(indexed, capture.width, capture.height, compression,
                                               sink)
                             : WriteTruecolourPng(capture.View(), compression, sink);
            });
            std::printf("%-12s %-7s %-6s %-9s %5d %3d %9.2f %10zu\n", name.c_str(),
                        palette ? "palette" : "rgb", filter_name, strategy_name, level, mem_level,
                        ms, bytes);
            std::fflush(stdout);
          }
          if (strategy == Z_RLE) break;  // the level does not matter to RLE
        }
      }
    }
  }
  return 0;
}
