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

// The fast mode's level, its rows filtered by Up: on the corpus 0.92 to 1.27
// times the size of libpng's defaults at 0.2 to 0.4 times their time, where
// zlib's run-length encoding after Up (streamed) made files of 1.05 to 2.5
// times the size (grids, gradients and pages of text) in as much time.
// Level 1 was slower on screens and up to 8 % larger; unfiltered rows made
// shaded screens 30 % larger.
inline constexpr int kFastLevel = 2;

// A screen-like image's zlib stream, its rows unfiltered or each by the
// fewest pairs, whichever a trial on half of its rows prefers: unfiltered
// rows suit text on a plain ground, where the same glyphs repeat; the
// filters suit shaded frames, photos and gradients. *chosen (if given)
// tells which. kOutOfMemory as DeflateTruecolour.
EncodeStatus DeflateScreen(const BgrxImage& image, CompressedBytes* out,
                           PngFilterChoice* chosen = nullptr);

// Whether a palette image's rows (indices packed to bit_depth) compress
// smaller filtered by the minimum sum than unfiltered, by a trial on a
// quarter of them: filters paid on a window of framed panels (11 %), not
// on text, where unfiltered indices repeat as whole runs and glyphs (9 to
// 13 % larger filtered). False when memory is short.
bool PaletteFiltersPay(const uint8_t* indices, int32_t width, int32_t height, int bit_depth);

// A palette image's zlib stream: its rows (indices packed to bit_depth)
// unfiltered or, where `filtered`, by the minimum sum, compressed by zlib at
// its best level with the search reaching back just past one row (see
// PaletteChain). kOutOfMemory (before anything is written) past the budget
// or when memory is short: the caller may stream it instead.
EncodeStatus DeflatePalette(const uint8_t* indices, int32_t width, int32_t height, int bit_depth,
                            bool filtered, CompressedBytes* out);

// How many earlier places of each 3-byte string zlib follows for rows of
// row_bytes: enough to reach the row above (where screens repeat most)
// through a row of one colour, at least level 8's 1024, at most level 9's
// 4096. Measured on palette screens 1280 pixels wide: a chain of 1536 made
// files within 1.7 % of level 9's at 0.53 to 0.58 of its time, 1024 up to
// 9 % larger; with the row's 1281 every palette screen of the corpus came
// within 0.6 % of optipng -o2 (which uses level 9).
int PaletteChain(size_t row_bytes);

// The image's zlib stream. kOutOfMemory (before anything is written) when
// the image exceeds the budget or its buffers cannot be had: the caller may
// stream it instead.
EncodeStatus DeflateTruecolour(const BgrxImage& image, const DeflatedSettings& settings,
                               CompressedBytes* out);

// The whole file from a stream DeflateTruecolour made.
EncodeStatus WriteDeflatedTruecolourPng(const BgrxImage& image, const CompressedBytes& stream,
                                        ByteSink& sink);

}  // namespace tomarigi::image_writer
