// PNG files in three modes:
//  - kNormal: lossless and small at a moderate time. A capture of at most 256
//    colours becomes a palette image of the smallest bit depth that holds
//    them (1, 2, 4 or 8); any other becomes 8-bit RGB: screen-like images
//    filtered and compressed whole by libdeflate (png_deflated.h), photo-like
//    ones (and screens too large to hold in memory twice) through libpng and
//    zlib.
//  - kFast: lossless and fast: a cheap filter and zlib's run-length
//    encoding, palette or RGB as above.
//  - kQuantized: lossy and smallest: libimagequant reduces the capture to at
//    most 256 colours (with dithering) and a palette image is written with
//    zlib's best compression. A capture of at most 256 colours takes the
//    exact palette path of kNormal instead, which is smaller and lossless.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"
#include "capture/image_writer/png_deflated.h"

namespace tomarigi::image_writer {

enum class PngMode : uint8_t { kNormal = 0, kFast = 1, kQuantized = 2 };

// A mode byte as callers pass it: values other than 0, 1, 2 count as kNormal.
PngMode PngModeFromByte(uint8_t mode);

EncodeStatus EncodePng(const BgrxImage& image, PngMode mode, ByteSink& sink);

// --- Parts exposed for tests and measurements -----------------------------------

// How the image data is filtered and deflated.
struct PngCompression {
  int filters;    // libpng's PNG_FILTER_* mask (PNG_ALL_FILTERS for adaptive)
  int level;      // zlib 0..9
  int strategy;   // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...
  int mem_level;  // zlib 1..9
};
// flat: the image looks like a screen rather than a photo (see IsFlat).
PngCompression TruecolourCompression(PngMode mode, bool flat);
// filtered: in the normal mode, the rows are better filtered (see
// PaletteFiltersPay).
PngCompression PaletteCompression(PngMode mode, bool filtered = false);

// Whether at least kFlatShareOfScreens of the pixels (sampled) equal their
// left neighbour, as on screens; photos score far lower. Measured: 0.65 to
// 0.99 on screens of windows, 0.44 and 0.48 on screens with a large photo,
// 0 on a photo alone. The screens with photos came out 4 to 8 % smaller
// with the screens' filters and libdeflate than with the photos' Paeth and
// zlib's run-length encoding; the photo 10 % larger.
inline constexpr double kFlatShareOfScreens = 0.2;
bool IsFlat(const BgrxImage& image);

// The capture as palette indices, when it has at most max_colours colours.
struct IndexedImage {
  std::vector<uint32_t> palette;  // 0x00RRGGBB (IndexColours: in order of first appearance)
  std::vector<uint8_t> indices;   // width * height, rows top-down
};
// False when the image has more than max_colours (at most 256) colours.
bool IndexColours(const BgrxImage& image, int max_colours, IndexedImage* out);

// Orders the palette by colour value (0xRRGGBB) and renumbers the indices:
// the same pixels, in files that compress better.
void SortPalette(IndexedImage* image);

// The bit depth a palette of this many colours needs: 1, 2, 4 or 8.
int PaletteBitDepth(size_t colours);

EncodeStatus WriteTruecolourPng(const BgrxImage& image, const PngCompression& compression,
                                ByteSink& sink);
EncodeStatus WritePalettePng(const IndexedImage& image, int32_t width, int32_t height,
                             const PngCompression& compression, ByteSink& sink);

}  // namespace tomarigi::image_writer
