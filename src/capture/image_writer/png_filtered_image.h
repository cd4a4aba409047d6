// The image data of a PNG file before compression: for each row, top-down,
// its filter type byte and its filtered bytes. Made from a capture (8-bit
// RGB) or from palette indices (packed to the palette's bit depth).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"
#include "capture/image_writer/png_filters.h"

namespace tomarigi::image_writer {

struct FilteredImage {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

// A row of width BGRX pixels as 8-bit RGB, three bytes a pixel. out has room
// for one byte more than the 3 * width it gets, which the conversion may
// overwrite.
void ConvertRowToRgb(const uint8_t* source, int32_t width, uint8_t* out);

// Bytes of one stored row (without its filter type byte): width pixels of
// bit_depth bits each (times 3 for RGB), rounded up to whole bytes.
size_t PngRowBytes(int32_t width, int bits_per_pixel);

// The size of the filtered image; 0 when the image is empty.
size_t FilteredImageSize(int32_t width, int32_t height, int bits_per_pixel);

// The capture as 8-bit RGB rows, each filtered as choice says.
EncodeStatus FilterTruecolour(const BgrxImage& image, PngFilterChoice choice, FilteredImage* out);

// Rows [first, first + count) of the capture filtered into out, which holds
// count rows of FilteredImageSize(width, 1, 24) bytes; the filters see the
// capture's row above `first` (zeros above the top row), so the rows come
// out as they do in the whole image. kOutOfMemory or kInvalidArgument.
EncodeStatus FilterTruecolourRows(const BgrxImage& image, int32_t first, int32_t count,
                                  PngFilterChoice choice, uint8_t* out);

// Palette indices (width * height bytes, rows top-down) packed to bit_depth
// (1, 2, 4 or 8; the leftmost pixel in the high bits), each row filtered as
// choice says.
EncodeStatus FilterIndices(const uint8_t* indices, int32_t width, int32_t height, int bit_depth,
                           PngFilterChoice choice, FilteredImage* out);

}  // namespace tomarigi::image_writer
