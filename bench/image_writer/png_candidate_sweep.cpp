// Measures whole-image candidates for the PNG writer's normal mode side by
// side: libdeflate at several levels and zlib (called directly, the way the
// streamed path's libpng calls it) at several levels, memory levels and
// strategies (and level 9 with its chain search cut short by deflateTune:
// "zt<chain>"), each after every row unfiltered or filtered by the minimum
// sum; and libpng's defaults. Times are filtering plus compressing into
// memory, the median of --runs runs.
//
//   png_candidate_sweep [--runs=3] [--quick] DIR/*.ppm
//
// --quick: libdeflate levels 6 to 9 and zlib with memory level 8 only.
//
// Prints one line per image and candidate: image, candidate, ms, bytes.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "capture/image_writer/png_deflate.h"
#include "capture/image_writer/png_encoder.h"
#include "capture/image_writer/png_filtered_image.h"
#include "libpng_reference.h"
#include "ppm_capture.h"

namespace tomarigi::image_writer {
namespace {

// zlib's deflate of a whole buffer; the compressed size.
size_t DeflateWithZlib(const FilteredImage& filtered, int level, int mem_level, int strategy,
                       int chain = 0, int nice = 258, int lazy = 258, int good = 32) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 15, mem_level, strategy) != Z_OK) return 0;
  if (chain > 0) deflateTune(&stream, good, lazy, nice, chain);
  std::vector<uint8_t> out(deflateBound(&stream, filtered.size));
  stream.next_in = filtered.bytes.get();
  stream.avail_in = static_cast<uInt>(filtered.size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

struct Candidate {
  std::string name;
  std::function<size_t(const FilteredImage&)> compress;
};

int Main(int argc, char** argv) {
  int runs = 3;
  bool quick = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0) {
      runs = std::stoi(arg.substr(7));
    } else if (arg == "--quick") {
      quick = true;
    } else {
      files.push_back(arg);
    }
  }
  std::vector<Candidate> candidates;
  for (int level : {1, 4, 6, 7, 8, 9, 10, 11, 12}) {
    if (quick && (level > 9 || level < 6)) continue;
    candidates.push_back({"ld" + std::to_string(level), [level](const FilteredImage& f) {
                            CompressedBytes out;
                            DeflateZlib(f.bytes.get(), f.size, level, &out);
                            return out.size;
                          }});
  }
  for (int level : {6, 7, 8, 9}) {
    for (int mem : {5, 8}) {
      if (quick && mem == 5) continue;
      for (const auto& named : {std::pair{Z_DEFAULT_STRATEGY, "d"}, {Z_FILTERED, "f"}}) {
        const int strategy = named.first;
        const char* const sname = named.second;
        if (strategy == Z_FILTERED && (quick || level != 9)) continue;
        candidates.push_back(
            {"z" + std::to_string(level) + "m" + std::to_string(mem) + sname,
             [=](const FilteredImage& f) { return DeflateWithZlib(f, level, mem, strategy); }});
      }
    }
  }
  for (int chain : {32, 64, 128, 256}) {
    for (int mem : {8, 9}) {
      candidates.push_back(
          {"zt" + std::to_string(chain) + "m" + std::to_string(mem), [=](const FilteredImage& f) {
             return DeflateWithZlib(f, 9, mem, Z_DEFAULT_STRATEGY, chain);
           }});
    }
  }
  candidates.push_back(
      {"zrle", [](const FilteredImage& f) { return DeflateWithZlib(f, 6, 9, Z_RLE); }});
  std::printf("image candidate ms bytes\n");
  for (const std::string& file : files) {
    Capture capture;
    if (!ReadPpm(file, &capture)) {
      std::cerr << "cannot read " << file << "\n";
      return 1;
    }
    const std::string& name = capture.name;
    auto median = [runs](const std::function<size_t()>& run, size_t* bytes) {
      std::vector<double> times;
      for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        *bytes = run();
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      }
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
    };
    size_t bytes = 0;
    double ms = median([&] { return LibpngDefault(capture); }, &bytes);
    std::printf("%s libpng %.2f %zu\n", name.c_str(), ms, bytes);
    IndexedImage indexed;
    if (IndexColours(capture.View(), 256, &indexed)) {
      // Palette images: the sorted indices at their smallest depth, each way
      // of filtering, and the candidates of the streamed palette path.
      SortPalette(&indexed);
      const int depth = PaletteBitDepth(indexed.palette.size());
      for (const auto& named : {std::pair{PngFilterChoice::kNone, "none"},
                                {PngFilterChoice::kUp, "up"},
                                {PngFilterChoice::kPaeth, "paeth"},
                                {PngFilterChoice::kMinimumSum, "minsum"},
                                {PngFilterChoice::kFewestPairs, "pairs"},
                                {PngFilterChoice::kLeastEntropy, "entropy"}}) {
        FilteredImage filtered;
        const double filter_ms = median(
            [&] {
              FilterIndices(indexed.indices.data(), capture.width, capture.height, depth,
                            named.first, &filtered);
              return filtered.size;
            },
            &bytes);
        for (const Candidate& candidate : candidates) {
          ms = median([&] { return candidate.compress(filtered); }, &bytes);
          std::printf("%s pal-%s/%s %.2f %zu\n", name.c_str(), candidate.name.c_str(), named.second,
                      filter_ms + ms, bytes);
        }
      }
      continue;
    }
    for (const auto& named : {std::pair{PngFilterChoice::kNone, "none"},
                              {PngFilterChoice::kMinimumSum, "minsum"},
                              {PngFilterChoice::kPaeth, "paeth"}}) {
      const PngFilterChoice choice = named.first;
      const char* const cname = named.second;
      FilteredImage filtered;
      const double filter_ms = median(
          [&] {
            FilterTruecolour(capture.View(), choice, &filtered);
            return filtered.size;
          },
          &bytes);
      for (const Candidate& candidate : candidates) {
        if (choice == PngFilterChoice::kPaeth && candidate.name != "zrle") continue;
        ms = median([&] { return candidate.compress(filtered); }, &bytes);
        std::printf("%s %s/%s %.2f %zu\n", name.c_str(), candidate.name.c_str(), cname,
                    filter_ms + ms, bytes);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace tomarigi::image_writer

int main(int argc, char** argv) { return tomarigi::image_writer::Main(argc, argv); }
