// libpng as a plain program uses it, every default left as it is: the
// reference the PNG writer's normal mode is timed and sized against.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ppm_capture.h"

namespace tomarigi::image_writer {

// The capture's BGRX rows through libpng's own transforms, every setting at
// its default (zlib level 6, adaptive filters), to wherever `png` writes.
inline void WriteWithDefaults(png_structp png, png_infop info, const Capture& capture) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(capture.width),
               static_cast<png_uint_32>(capture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int32_t y = 0; y < capture.height; ++y) {
    png_write_row(png, const_cast<uint8_t*>(capture.View().Row(y)));
  }
  png_write_end(png, info);
}

// The PNG file's size in bytes; 0 when libpng fails.
inline size_t LibpngDefault(const Capture& capture) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, size_t size) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + size);
      },
      [](png_structp) {});
  WriteWithDefaults(png, info, capture);
  png_destroy_write_struct(&png, &info);
  return bytes.size();
}

}  // namespace tomarigi::image_writer
