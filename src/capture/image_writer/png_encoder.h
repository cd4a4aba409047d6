// PNG files through libpng and zlib, in three modes:
//  - kNormal: lossless and small at a moderate time. A capture of at most 256
//    colours becomes a palette image of the smallest bit depth that holds
//    them (1, 2, 4 or 8), unfiltered; any other becomes 8-bit RGB with
//    adaptive filters.
//  - kFast: lossless and as fast as possible: the cheapest filter and zlib's
//    fastest setting, RGB or palette as above.
//  - kQuantized: lossy and smallest: libimagequant reduces the capture to at
//    most 256 colours (with dithering) and a palette image is written with
//    zlib's best compression. A capture of at most 256 colours takes the
//    exact palette path of kNormal instead, which is smaller and lossless.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

enum class PngMode : uint8_t { kNormal = 0, kFast = 1, kQuantized = 2 };

// A mode byte as callers pass it: values other than 0, 1, 2 count as kNormal.
PngMode PngModeFromByte(uint8_t mode);

EncodeStatus EncodePng(const BgrxImage& image, PngMode mode, ByteSink& sink);

// --- Parts exposed for tests and measurements -----------------------------------

// How the image data is filtered and deflated.
struct PngCompression {
  int filters;   // libpng's PNG_FILTER_* mask (PNG_ALL_FILTERS for adaptive)
  int level;     // zlib 0..9
  int strategy;  // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...
  int mem_level; // zlib 1..9
};
PngCompression TruecolourCompression(PngMode mode);
PngCompression PaletteCompression(PngMode mode);

// The capture as palette indices, when it has at most max_colours colours.
struct IndexedImage {
  std::vector<uint32_t> palette;  // 0x00RRGGBB in order of first appearance
  std::vector<uint8_t> indices;   // width * height, rows top-down
};
// False when the image has more than max_colours (at most 256) colours.
bool IndexColours(const BgrxImage& image, int max_colours, IndexedImage* out);

// The bit depth a palette of this many colours needs: 1, 2, 4 or 8.
int PaletteBitDepth(size_t colours);

EncodeStatus WriteTruecolourPng(const BgrxImage& image, const PngCompression& compression,
                                ByteSink& sink);
EncodeStatus WritePalettePng(const IndexedImage& image, int32_t width, int32_t height,
                             const PngCompression& compression, ByteSink& sink);

}  // namespace tomarigi::image_writer
