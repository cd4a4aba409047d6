// Truecolour PNG files whose image data libdeflate compresses in one piece:
// the capture is filtered into one buffer (3 * width + 1 bytes a row), which
// is compressed into a second one, and the chunks are written from there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"
#include "capture/image_writer/png_deflate.h"
#include "capture/image_writer/png_filters.h"

namespace tomarigi::image_writer {

struct DeflatedSettings {
  PngFilterChoice filters;
  int level;  // libdeflate's, 0..12
};

// The most filtered image data compressed in one piece (the compressed copy
// comes on top, as large again at worst): 128 MiB is a capture of 44 M
// pixels, five 3840x2160 screens. Larger captures are written as a stream.
inline constexpr size_t kMaxDeflatedImageBytes = size_t{128} << 20;
bool FitsDeflatedBudget(int32_t width, int32_t height);

// Screen-like images are compressed at kScreenLevel: libdeflate's deepest
// lazy level, which on windows of text made files 1 to 8 % smaller than
// level 6 at 1.2 to 1.4 times its time; level 8 took about twice the time
// of 7 and was more than 2.5 % smaller only on a spreadsheet grid and on
// gradients (bench/image_writer/png_candidate_sweep).
inline constexpr int kScreenLevel = 7;

// A screen-like image's zlib stream, its rows unfiltered or each by the
// fewest pairs, whichever a trial on half of its rows prefers: unfiltered
// rows suit text on a plain ground, where the same glyphs repeat; the
// filters suit shaded frames, photos and gradients. *chosen (if given)
// tells which. kOutOfMemory as DeflateTruecolour.
EncodeStatus DeflateScreen(const BgrxImage& image, CompressedBytes* out,
                           PngFilterChoice* chosen = nullptr);

// The image's zlib stream. kOutOfMemory (before anything is written) when
// the image exceeds the budget or its buffers cannot be had: the caller may
// stream it instead.
EncodeStatus DeflateTruecolour(const BgrxImage& image, const DeflatedSettings& settings,
                               CompressedBytes* out);

// The whole file from a stream DeflateTruecolour made.
EncodeStatus WriteDeflatedTruecolourPng(const BgrxImage& image, const CompressedBytes& stream,
                                        ByteSink& sink);

}  // namespace tomarigi::image_writer
