// JPEG files through libjpeg-turbo: 4:2:0 chroma subsampling, optimised
// Huffman tables always, baseline (SOF0) or progressive (SOF2).
#pragma once

#include <cstdint>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

struct JpegOptions {
  int quality = 90;  // libjpeg's scale 1..100
  bool progressive = false;
};

// A quality byte as callers pass it: 0 counts as 1, above 100 as 100.
int ClampJpegQuality(int quality);

EncodeStatus EncodeJpeg(const BgrxImage& image, const JpegOptions& options, ByteSink& sink);

}  // namespace tomarigi::image_writer
