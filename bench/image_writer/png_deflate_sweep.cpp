// Measures the filter choices and libdeflate levels of the PNG writer on a
// corpus, to choose the settings of each PNG mode: for every image (as
// truecolour, or as palette indices when it has at most 256 colours), every
// filter choice and every level, the median time of filtering and
// compressing into memory (five runs) and the compressed size.
//
//   png_deflate_sweep [--levels=1,6,9] [--choices=none,up,paeth,minsum] DIR/*.ppm
//
// Prints one line per combination: image, layout, choice, level, filter ms,
// deflate ms, bytes; and per image one line "libpng" with the time and size
// of libpng's default settings (into memory as well) for comparison.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "capture/image_writer/png_deflate.h"
#include "capture/image_writer/png_encoder.h"
#include "capture/image_writer/png_filtered_image.h"
#include "libpng_reference.h"
#include "ppm_capture.h"

namespace tomarigi::image_writer {
namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

PngFilterChoice ChoiceNamed(const std::string& name) {
  if (name == "up") return PngFilterChoice::kUp;
  if (name == "paeth") return PngFilterChoice::kPaeth;
  if (name == "minsum") return PngFilterChoice::kMinimumSum;
  return PngFilterChoice::kNone;
}

int Main(int argc, char** argv) {
  std::vector<int> levels = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<std::string> choices = {"none", "up", "paeth", "minsum"};
  int runs = 5;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--levels=", 0) == 0) {
      levels.clear();
      for (const std::string& level : Split(arg.substr(9))) levels.push_back(std::stoi(level));
    } else if (arg.rfind("--choices=", 0) == 0) {
      choices = Split(arg.substr(10));
    } else if (arg.rfind("--runs=", 0) == 0) {
      runs = std::stoi(arg.substr(7));
    } else {
      files.push_back(arg);
    }
  }
  std::printf("image layout choice level filter_ms deflate_ms bytes\n");
  for (const std::string& file : files) {
    Capture capture;
    if (!ReadPpm(file, &capture)) {
      std::cerr << "cannot read " << file << "\n";
      return 1;
    }
    const std::string& name = capture.name;
    IndexedImage indexed;
    const bool palette = IndexColours(capture.View(), 256, &indexed);
    if (palette) SortPalette(&indexed);
    const int depth = palette ? PaletteBitDepth(indexed.palette.size()) : 8;
    {
      std::vector<double> times;
      size_t bytes = 0;
      for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        bytes = LibpngDefault(capture);
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      }
      std::printf("%s %s libpng 6 0 %.2f %zu\n", name.c_str(), palette ? "palette" : "rgb",
                  Median(times), bytes);
    }
    for (const std::string& choice_name : choices) {
      const PngFilterChoice choice = ChoiceNamed(choice_name);
      FilteredImage filtered;
      std::vector<double> filter_times;
      for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const EncodeStatus status = palette
                                        ? FilterIndices(indexed.indices.data(), capture.width,
                                                        capture.height, depth, choice, &filtered)
                                        : FilterTruecolour(capture.View(), choice, &filtered);
        filter_times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        if (status != EncodeStatus::kOk) return 1;
      }
      for (int level : levels) {
        std::vector<double> times;
        size_t bytes = 0;
        for (int run = 0; run < runs; ++run) {
          CompressedBytes compressed;
          const auto start = std::chrono::steady_clock::now();
          if (DeflateZlib(filtered.bytes.get(), filtered.size, level, &compressed) !=
              EncodeStatus::kOk)
            return 1;
          times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
          bytes = compressed.size;
        }
        std::printf("%s %s %s %d %.2f %.2f %zu\n", name.c_str(), palette ? "palette" : "rgb",
                    choice_name.c_str(), level, Median(filter_times), Median(times), bytes);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace tomarigi::image_writer

int main(int argc, char** argv) { return tomarigi::image_writer::Main(argc, argv); }
