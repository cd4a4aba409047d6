// Times of the image writers on a corpus of captures, each writing a real
// file, with the file's size as a counter. The corpus is a folder of binary
// PPM files (see tools/bench_image_writer.sh, which makes it and compares the
// figures with the command-line tools of the same libraries).
//
//   image_writer_bench --corpus=DIR --out=DIR [--single] [Google Benchmark flags]
//
// --single: one write per repetition, so that repetitions give single-run
// times (comparable with timing a command-line tool's single runs).
//
// Cases per image: bmp (the program's BMP writer), bmp_fwrite (the same bytes
// prepared beforehand, one fwrite), jpeg_baseline and jpeg_progressive at
// quality 90, png_normal, png_fast, png_quantized, and libpng_default (libpng
// with its default settings: what a plain libpng program writes).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "capture/image_writer/bmp_encoder.h"
#include "capture/image_writer/image_file.h"
#include "capture/image_writer/jpeg_encoder.h"
#include "capture/image_writer/png_encoder.h"
#include "libpng_reference.h"
#include "ppm_capture.h"

namespace tomarigi::image_writer {
namespace {

namespace fs = std::filesystem;

// libpng as a plain program uses it, written to a file.
bool WriteLibpngDefault(const Capture& capture, const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  WriteWithDefaults(png, info, capture);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

void Run(benchmark::State& state, const std::function<bool()>& write, const fs::path& path) {
  for (auto _ : state) {
    if (!write()) {
      state.SkipWithError("write failed");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

}  // namespace
}  // namespace tomarigi::image_writer

int main(int argc, char** argv) {
  using namespace tomarigi::image_writer;
  fs::path corpus_dir;
  fs::path out_dir = fs::temp_directory_path() / "image_writer_bench";
  std::vector<char*> rest;
  bool single = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--single") {
      single = true;
    } else if (arg.rfind("--corpus=", 0) == 0) {
      corpus_dir = arg.substr(9);
    } else if (arg.rfind("--out=", 0) == 0) {
      out_dir = arg.substr(6);
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (corpus_dir.empty()) {
    std::cerr << "usage: image_writer_bench --corpus=DIR [--out=DIR] [benchmark flags]\n";
    return 2;
  }
  fs::create_directories(out_dir);
  static std::vector<Capture> captures;  // outlives the registered cases
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus_dir)) {
    if (entry.path().extension() == ".ppm") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  captures.reserve(files.size());
  for (const fs::path& file : files) {
    Capture capture;
    if (!ReadPpm(file, &capture)) {
      std::cerr << "cannot read " << file << "\n";
      return 1;
    }
    captures.push_back(std::move(capture));
  }

  for (const Capture& capture : captures) {
    const BgrxImage image = capture.View();
    auto add = [&](const std::string& name, const std::string& extension,
                   std::function<bool(const fs::path&)> write) {
      const fs::path path =
          out_dir / std::string(capture.name).append(".").append(name).append(extension);
      auto* registered = benchmark::RegisterBenchmark(
          (name + "/" + capture.name).c_str(), [write, path](benchmark::State& state) {
            Run(
                state, [&] { return write(path); }, path);
          });
      registered->Unit(benchmark::kMillisecond)->UseRealTime();
      if (single) registered->Iterations(1);
    };
    auto encoded = [image](std::function<EncodeStatus(const BgrxImage&, ByteSink&)> encode) {
      return [image, encode](const fs::path& path) {
        return WriteImageFile(path, [&](ByteSink& sink) { return encode(image, sink); }) ==
               EncodeStatus::kOk;
      };
    };
    add("bmp", ".bmp", encoded([](const BgrxImage& i, ByteSink& s) { return WriteBmp(i, s); }));
    auto bmp_bytes = std::make_shared<std::vector<uint8_t>>(EncodeBmp(image));
    add("bmp_fwrite", ".bmp", [bmp_bytes](const fs::path& path) {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      if (!file) return false;
      const bool written =
          std::fwrite(bmp_bytes->data(), 1, bmp_bytes->size(), file) == bmp_bytes->size();
      return std::fclose(file) == 0 && written;
    });
    add("jpeg_baseline", ".jpg", encoded([](const BgrxImage& i, ByteSink& s) {
          return EncodeJpeg(i, {90, false}, s);
        }));
    add("jpeg_progressive", ".jpg", encoded([](const BgrxImage& i, ByteSink& s) {
          return EncodeJpeg(i, {90, true}, s);
        }));
    add("png_normal", ".png",
        encoded([](const BgrxImage& i, ByteSink& s) { return EncodePng(i, PngMode::kNormal, s); }));
    add("png_fast", ".png",
        encoded([](const BgrxImage& i, ByteSink& s) { return EncodePng(i, PngMode::kFast, s); }));
    add("png_quantized", ".png", encoded([](const BgrxImage& i, ByteSink& s) {
          return EncodePng(i, PngMode::kQuantized, s);
        }));
    add("libpng_default", ".png",
        [&capture](const fs::path& path) { return WriteLibpngDefault(capture, path); });
  }

  int bench_argc = static_cast<int>(rest.size());
  benchmark::Initialize(&bench_argc, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
