// The benchmark corpus's images: binary PPM files (P6, maxval 255) read into
// the BGRX rows a capture hands the writers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/image_writer/bgrx_image.h"

namespace tomarigi::image_writer {

// Owns the pixel bytes, and View only borrows them, so a view is good only while this capture
// lives and bgrx is not resized. Rows are packed with a stride of width * 4: a width of 800 gives
// 3200 bytes a row.
struct Capture {
  std::string name;  // the file's name without its extension
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bgrx;
  BgrxImage View() const { return {bgrx.data(), width, height, static_cast<ptrdiff_t>(width) * 4}; }
};

inline bool ReadPpm(const std::filesystem::path& path, Capture* capture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> capture->width >> capture->height >> maxval;
  in.get();
  // Returns false on a wrong magic, a maxval other than 255, a non-positive size or a short pixel
  // read; width and height may already be overwritten when it does.
  if (magic != "P6" || maxval != 255 || capture->width <= 0 || capture->height <= 0) return false;
  const size_t pixels = static_cast<size_t>(capture->width) * static_cast<size_t>(capture->height);
  std::vector<uint8_t> rgb(pixels * 3);
  if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
    return false;
  capture->bgrx.resize(pixels * 4);
  // Swaps red and blue and adds a zero fourth byte: the RGB pixel (10, 20, 30) becomes 30, 20, 10,
  // 0.
  for (size_t i = 0; i < pixels; ++i) {
    capture->bgrx[4 * i] = rgb[3 * i + 2];
    capture->bgrx[4 * i + 1] = rgb[3 * i + 1];
    capture->bgrx[4 * i + 2] = rgb[3 * i];
    capture->bgrx[4 * i + 3] = 0;
  }
  // The name is set only once the whole read has succeeded.
  capture->name = path.stem().string();
  return true;
}

// Fractional milliseconds, for example 1500 microseconds gives 1.5.
inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace tomarigi::image_writer
