// JPEG files through libjpeg-turbo: optimised Huffman tables always, baseline
// (SOF0) or progressive (SOF2). From quality kFullChromaQuality up the colour
// is kept at full resolution (4:4:4), as image editors do: captures are
// mostly text, and coloured text blurs when its colour is halved both ways
// (4:2:0, used below that quality for smaller files).
#pragma once

#include <cstdint>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

struct JpegOptions {
  int quality = 90;  // libjpeg's scale 1..100
  bool progressive = false;
};

inline constexpr int kFullChromaQuality = 90;

// A quality byte as callers pass it: 0 counts as 1, above 100 as 100.
int ClampJpegQuality(int quality);

EncodeStatus EncodeJpeg(const BgrxImage& image, const JpegOptions& options, ByteSink& sink);

}  // namespace tomarigi::image_writer
