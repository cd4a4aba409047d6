// PNG files whose image data libdeflate compresses whole: the row filters,
// every filter choice and IDAT split decoded back by libpng's own reader
// (which checks every chunk's CRC and undoes the filters), sizes from 1x1 to
// a 3840x2160 screen, and the memory budget.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture/image_writer/png_chunks.h"
#include "capture/image_writer/png_deflated.h"
#include "capture/image_writer/png_encoder.h"
#include "capture/image_writer/png_filtered_image.h"
#include "capture/image_writer/png_filters.h"
#include "failing_sink.h"
#include "image_decoders.h"
#include "test_images.h"

namespace tomarigi::image_writer {
namespace {

using testing::DecodedImage;
using testing::DecodePng;
using testing::Rgb;
using testing::TestImage;

// A screen of more than 256 colours: a shaded title bar over flat panels
// with "text" strokes.
Rgb ShadedScreen(int32_t x, int32_t y) {
  if (y < 12) return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 20), 106};
  if (x % 40 < 2 || y % 30 < 1) return Rgb{128, 128, 128};
  if ((y % 30) > 8 && (y % 30) < 20 && ((x * 7 + y * 13) % 11) < 3) return Rgb{0, 0, 0};
  return Rgb{212, 208, 200};
}

// --- Row filters -----------------------------------------------------------------------------

// The filters undone as a decoder does, from the reconstructed bytes.
std::vector<uint8_t> Unfilter(PngFilter filter, const std::vector<uint8_t>& filtered,
                              const std::vector<uint8_t>& above, size_t bpp) {
  std::vector<uint8_t> row(filtered.size());
  for (size_t i = 0; i < row.size(); ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above[i];
    const int c = i >= bpp ? above[i - bpp] : 0;
    int prediction = 0;
    switch (filter) {
      case PngFilter::kNone: break;
      case PngFilter::kSub: prediction = a; break;
      case PngFilter::kUp: prediction = b; break;
      case PngFilter::kAverage: prediction = (a + b) / 2; break;
      case PngFilter::kPaeth: {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        prediction = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        break;
      }
    }
    row[i] = static_cast<uint8_t>(filtered[i] + prediction);
  }
  return row;
}

// Rows with bpp zero bytes in front, as the filters expect them.
struct PaddedRow {
  std::vector<uint8_t> bytes;
  size_t bpp;
  PaddedRow(const std::vector<uint8_t>& row, size_t pixel_bytes) : bpp(pixel_bytes) {
    bytes.assign(bpp, 0);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  const uint8_t* data() const { return bytes.data() + bpp; }
};

TEST(PngFiltersTest, EveryFilterIsUndoneByTheDecodersRule) {
  for (size_t bpp : {size_t{1}, size_t{3}}) {
    for (size_t length : {size_t{1}, size_t{3}, size_t{17}, size_t{100}, size_t{1000}}) {
      std::vector<uint8_t> row(length), above(length);
      for (size_t i = 0; i < length; ++i) {
        row[i] = static_cast<uint8_t>(i * 31 + 7 + (i % 5) * 50);
        above[i] = static_cast<uint8_t>(i * 17 + 200);
      }
      const PaddedRow padded_row(row, bpp), padded_above(above, bpp);
      for (int f = 0; f < kPngFilterCount; ++f) {
        const auto filter = static_cast<PngFilter>(f);
        std::vector<uint8_t> filtered(length);
        FilterRow(filter, padded_row.data(), padded_above.data(), length, bpp, filtered.data());
        EXPECT_EQ(Unfilter(filter, filtered, above, bpp), row)
            << "filter " << f << " bpp " << bpp << " length " << length;
      }
    }
  }
}

TEST(PngFiltersTest, MagnitudesCountSignedBytes) {
  const std::vector<uint8_t> bytes = {0, 1, 0xFF, 0x80, 0x7F, 0x81};
  EXPECT_EQ(SumOfMagnitudes(bytes.data(), bytes.size()), 0u + 1 + 1 + 128 + 127 + 127);
}

TEST(PngFiltersTest, TheMinimumSumPicksTheFilterThatZeroesTheRow) {
  std::vector<uint8_t> row(60), above(60);
  for (size_t i = 0; i < row.size(); ++i) {
    row[i] = static_cast<uint8_t>(i * 91 + 3);
    above[i] = row[i];
  }
  // The row repeats the one above: Up leaves only zeros.
  EXPECT_EQ(ChooseFilter(PngFilterChoice::kMinimumSum, PaddedRow(row, 3).data(),
                         PaddedRow(above, 3).data(), row.size(), 3),
            PngFilter::kUp);
  // One colour across the row over a varied row above: Sub leaves zeros
  // after the first pixel.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(40 + i % 3);
  EXPECT_EQ(ChooseFilter(PngFilterChoice::kMinimumSum, PaddedRow(row, 3).data(),
                         PaddedRow(above, 3).data(), row.size(), 3),
            PngFilter::kSub);
  EXPECT_EQ(ChooseFilter(PngFilterChoice::kNone, PaddedRow(row, 3).data(),
                         PaddedRow(above, 3).data(), row.size(), 3),
            PngFilter::kNone);
}

TEST(PngFiltersTest, DistinctPairsCountOnePairEveryThreeBytes) {
  const std::vector<uint8_t> zeros(100, 0);
  EXPECT_EQ(DistinctPairs(zeros.data(), zeros.size(), SIZE_MAX), 1u);
  // One RGB colour over and over: one pair, its red and green; the blue
  // bytes are not paired.
  std::vector<uint8_t> run;
  for (int i = 0; i < 50; ++i) run.insert(run.end(), {10, 20, static_cast<uint8_t>(i)});
  EXPECT_EQ(DistinctPairs(run.data(), run.size(), SIZE_MAX), 1u);
  // 300 different pixels fill at most 300 places of the hashed set; a few
  // may share one.
  std::vector<uint8_t> varied;
  for (int i = 0; i < 300; ++i) {
    varied.insert(varied.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7});
  }
  const size_t distinct = DistinctPairs(varied.data(), varied.size(), SIZE_MAX);
  EXPECT_LE(distinct, 300u);
  EXPECT_GE(distinct, 280u);
  // Past the limit the count stops early, above it.
  const size_t stopped = DistinctPairs(varied.data(), varied.size(), 50);
  EXPECT_GT(stopped, 50u);
  EXPECT_LT(stopped, distinct);
  EXPECT_EQ(DistinctPairs(varied.data(), 1, SIZE_MAX), 0u) << "one byte holds no pair";
  EXPECT_EQ(DistinctPairs(varied.data(), 4, SIZE_MAX), 1u) << "the pair at 3 needs a fifth byte";
}

TEST(PngFiltersTest, EntropyBitsCountTheBytesAtEvenOffsets) {
  const std::vector<uint8_t> same(64, 9);
  EXPECT_DOUBLE_EQ(EntropyBits(same.data(), same.size()), 0.0);
  // At even offsets 1, 2, 1, 2, ...: one bit each; the odd bytes are not
  // counted.
  std::vector<uint8_t> two;
  for (int i = 0; i < 32; ++i) two.insert(two.end(), {static_cast<uint8_t>(1 + i % 2), 200});
  EXPECT_NEAR(EntropyBits(two.data(), two.size()), 32.0, 1e-3);
  // Four values equally often: two bits each, also past the table of counts.
  std::vector<uint8_t> four(2 * 4 * 5000);
  for (size_t i = 0; i < four.size(); i += 2) four[i] = static_cast<uint8_t>(i / 2 % 4);
  EXPECT_NEAR(EntropyBits(four.data(), four.size()), 2.0 * 4 * 5000, 1.0);
  EXPECT_DOUBLE_EQ(EntropyBits(four.data(), 0), 0.0);
}

TEST(PngFiltersTest, TheFewestPairsKeepRepeatsAndRuns) {
  std::vector<uint8_t> row(60), above(60);
  for (size_t i = 0; i < row.size(); ++i) row[i] = above[i] = static_cast<uint8_t>(i * 91 + 3);
  // The row repeats the one above: Up leaves zeros.
  EXPECT_EQ(
      ChooseFilter(PngFilterChoice::kFewestPairs, PaddedRow(row, 3).data(),
                   PaddedRow(above, 3).data(), row.size(), 3, std::vector<uint8_t>(60).data()),
      PngFilter::kUp);
  // A row of one byte value repeating the one above stays unfiltered, as
  // the rows around it (a white page between lines of text).
  std::fill(row.begin(), row.end(), 0xFF);
  std::fill(above.begin(), above.end(), 0xFF);
  EXPECT_EQ(
      ChooseFilter(PngFilterChoice::kFewestPairs, PaddedRow(row, 3).data(),
                   PaddedRow(above, 3).data(), row.size(), 3, std::vector<uint8_t>(60).data()),
      PngFilter::kNone);
  // A brightening ramp under a varied row: Sub leaves one step over and
  // over, where the bytes themselves never repeat.
  for (size_t i = 0; i < row.size(); ++i) {
    row[i] = static_cast<uint8_t>(i * 2);
    above[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  for (PngFilter previous : {PngFilter::kNone, PngFilter::kPaeth}) {
    EXPECT_EQ(ChooseFilter(PngFilterChoice::kFewestPairs, PaddedRow(row, 3).data(),
                           PaddedRow(above, 3).data(), row.size(), 3,
                           std::vector<uint8_t>(60).data(), previous),
              PngFilter::kSub)
        << "whichever filter is tried first";
  }
}

TEST(PngFiltersTest, TheLeastEntropyFollowsShading) {
  // A vertical ramp with a little noise across it: Up leaves the steady step
  // down the rows and the noise; the bytes themselves vary widely.
  std::vector<uint8_t> row(300), above(300);
  for (size_t i = 0; i < row.size(); ++i) {
    above[i] = static_cast<uint8_t>(i % 7 * 30 + 10);
    row[i] = static_cast<uint8_t>(above[i] + 1);
  }
  EXPECT_EQ(
      ChooseFilter(PngFilterChoice::kLeastEntropy, PaddedRow(row, 3).data(),
                   PaddedRow(above, 3).data(), row.size(), 3, std::vector<uint8_t>(300).data()),
      PngFilter::kUp);
}

// Rows filtered a slice at a time come out as in the whole image: the
// filters see the real row above the slice.
TEST(PngFiltersTest, ASliceOfRowsFiltersAsInTheWholeImage) {
  TestImage image(53, 40, 4);
  image.Fill(ShadedScreen);
  for (auto choice : {PngFilterChoice::kNone, PngFilterChoice::kUp, PngFilterChoice::kPaeth,
                      PngFilterChoice::kMinimumSum, PngFilterChoice::kFewestPairs,
                      PngFilterChoice::kLeastEntropy}) {
    FilteredImage whole;
    ASSERT_EQ(FilterTruecolour(image.View(), choice, &whole), EncodeStatus::kOk);
    const size_t row = FilteredImageSize(53, 1, 24);
    for (auto [first, count] : {std::pair{0, 40}, {0, 1}, {13, 9}, {39, 1}, {20, 0}}) {
      std::vector<uint8_t> slice(row * static_cast<size_t>(count) + 1, 0xEE);
      ASSERT_EQ(FilterTruecolourRows(image.View(), first, count, choice, slice.data()),
                EncodeStatus::kOk);
      EXPECT_TRUE(std::equal(slice.begin(), slice.end() - 1,
                             whole.bytes.get() + row * static_cast<size_t>(first)))
          << "choice " << static_cast<int>(choice) << " rows " << first << "+" << count;
      EXPECT_EQ(slice.back(), 0xEE) << "nothing written past the slice";
    }
  }
  uint8_t unused = 0;
  for (auto [first, count] : {std::pair{-1, 2}, {39, 2}, {0, 41}, {5, -1}}) {
    EXPECT_EQ(FilterTruecolourRows(image.View(), first, count, PngFilterChoice::kNone, &unused),
              EncodeStatus::kInvalidArgument)
        << first << "+" << count;
  }
}

// --- Whole files -----------------------------------------------------------------------------

std::vector<uint8_t> Deflated(const TestImage& image, PngFilterChoice choice, int level) {
  CompressedBytes stream;
  EXPECT_EQ(DeflateTruecolour(image.View(), {choice, level}, &stream), EncodeStatus::kOk);
  MemorySink sink;
  EXPECT_EQ(WriteDeflatedTruecolourPng(image.View(), stream, sink), EncodeStatus::kOk);
  return sink.Take();
}

TEST(PngDeflatedTest, EveryChoiceAndSizeDecodesToTheSamePixels) {
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{1, 1},  {1, 37},  {37, 1},
                                                          {13, 7}, {64, 48}, {300, 200}};
  for (auto [w, h] : sizes) {
    for (const auto& recipe : {testing::Photo(), testing::Screen()}) {
      TestImage image(w, h, /*stride_padding=*/w % 3 * 4);
      image.Fill(recipe.colour);
      for (auto choice : {PngFilterChoice::kNone, PngFilterChoice::kUp, PngFilterChoice::kPaeth,
                          PngFilterChoice::kMinimumSum, PngFilterChoice::kFewestPairs,
                          PngFilterChoice::kLeastEntropy}) {
        for (int level : {0, 1, kScreenLevel, 8, kMaxDeflateLevel}) {
          const DecodedImage decoded = DecodePng(Deflated(image, choice, level));
          ASSERT_TRUE(decoded.ok) << decoded.error;
          EXPECT_EQ(decoded.colour_type, 2);
          EXPECT_EQ(decoded.bit_depth, 8);
          EXPECT_EQ(decoded.width, w);
          EXPECT_EQ(decoded.height, h);
          EXPECT_EQ(decoded.rgb, image.Rgb24()) << recipe.name << " " << w << "x" << h << " choice "
                                                << static_cast<int>(choice) << " level " << level;
        }
      }
    }
  }
}

// The chunks one after another: 4-byte length, type, data, CRC.
std::vector<std::pair<std::string, size_t>> Chunks(const std::vector<uint8_t>& file) {
  std::vector<std::pair<std::string, size_t>> chunks;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = static_cast<size_t>(file[at]) << 24 |
                          static_cast<size_t>(file[at + 1]) << 16 |
                          static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
    chunks.emplace_back(std::string(file.begin() + static_cast<ptrdiff_t>(at + 4),
                                    file.begin() + static_cast<ptrdiff_t>(at + 8)),
                        length);
    at += 12 + length;
  }
  return chunks;
}

TEST(PngChunksTest, ImageDataSplitAnywhereDecodes) {
  TestImage image(120, 90);
  image.Fill(testing::Photo().colour);
  CompressedBytes stream;
  ASSERT_EQ(DeflateTruecolour(image.View(), {PngFilterChoice::kPaeth, 6}, &stream),
            EncodeStatus::kOk);
  const PngHeader header{120, 90, 8, 2};
  for (size_t chunk_size : {size_t{1}, size_t{7}, size_t{1000}, stream.size, stream.size + 5}) {
    MemorySink sink;
    ASSERT_EQ(WritePngChunks(header, {}, stream.bytes.get(), stream.size, sink, chunk_size),
              EncodeStatus::kOk);
    const DecodedImage decoded = DecodePng(sink.bytes());
    ASSERT_TRUE(decoded.ok) << decoded.error << " chunk size " << chunk_size;
    EXPECT_EQ(decoded.rgb, image.Rgb24());
    const auto chunks = Chunks(sink.bytes());
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().first, "IHDR");
    EXPECT_EQ(chunks.back().first, "IEND");
    const auto idat = static_cast<size_t>(std::count_if(
        chunks.begin(), chunks.end(), [](const auto& chunk) { return chunk.first == "IDAT"; }));
    EXPECT_EQ(idat, (stream.size + chunk_size - 1) / chunk_size) << chunk_size;
  }
}

TEST(PngChunksTest, APaletteIsWrittenBeforeTheImageData) {
  // 2 colours, 1 bit per pixel, 8 pixels a row: one byte each, unfiltered.
  const std::vector<uint8_t> filtered = {0, 0xAA, 0, 0x55};
  CompressedBytes stream;
  ASSERT_EQ(DeflateZlib(filtered.data(), filtered.size(), 6, &stream), EncodeStatus::kOk);
  MemorySink sink;
  ASSERT_EQ(
      WritePngChunks({8, 2, 1, 3}, {0xFF0000, 0x0000FF}, stream.bytes.get(), stream.size, sink),
      EncodeStatus::kOk);
  const DecodedImage decoded = DecodePng(sink.bytes());
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.colour_type, 3);
  EXPECT_EQ(decoded.palette_size, 2);
  EXPECT_EQ(decoded.rgb[0], 0x00);  // 0xAA: the first pixel is index 1, blue
  EXPECT_EQ(decoded.rgb[2], 0xFF);
  EXPECT_EQ(decoded.rgb[3], 0xFF);  // the second index 0, red
  EXPECT_EQ(Chunks(sink.bytes())[1].first, "PLTE");
}

// Palette indices packed to every bit depth, each filter choice: the
// measurement tool's palette path.
TEST(PngChunksTest, FilteredIndicesOfEveryDepthDecode) {
  for (int colours : {2, 3, 16, 17, 256}) {
    TestImage image(37, 11);
    image.Fill(testing::Colours(colours).colour);
    IndexedImage indexed;
    ASSERT_TRUE(IndexColours(image.View(), 256, &indexed));
    const int depth = PaletteBitDepth(indexed.palette.size());
    for (auto choice : {PngFilterChoice::kNone, PngFilterChoice::kMinimumSum,
                        PngFilterChoice::kFewestPairs, PngFilterChoice::kLeastEntropy}) {
      FilteredImage filtered;
      ASSERT_EQ(FilterIndices(indexed.indices.data(), 37, 11, depth, choice, &filtered),
                EncodeStatus::kOk);
      EXPECT_EQ(filtered.size, FilteredImageSize(37, 11, depth));
      CompressedBytes stream;
      ASSERT_EQ(DeflateZlib(filtered.bytes.get(), filtered.size, 6, &stream), EncodeStatus::kOk);
      MemorySink sink;
      const PngHeader header{37, 11, static_cast<uint8_t>(depth), 3};
      ASSERT_EQ(WritePngChunks(header, indexed.palette, stream.bytes.get(), stream.size, sink),
                EncodeStatus::kOk);
      const DecodedImage decoded = DecodePng(sink.bytes());
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(decoded.bit_depth, depth);
      EXPECT_EQ(decoded.rgb, image.Rgb24()) << colours << " colours";
    }
  }
}

TEST(PngDeflatedTest, AScreenOf3840x2160DecodesToTheSamePixels) {
  TestImage image(3840, 2160);
  image.Fill(ShadedScreen);
  ASSERT_TRUE(IsFlat(image.View()));
  MemorySink sink;
  ASSERT_EQ(EncodePng(image.View(), PngMode::kNormal, sink), EncodeStatus::kOk);
  const DecodedImage decoded = DecodePng(sink.bytes());
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.colour_type, 2);
  EXPECT_EQ(decoded.rgb, image.Rgb24());
  for (const auto& [type, length] : Chunks(sink.bytes())) EXPECT_LE(length, kIdatChunkSize) << type;
}

// A desktop of smooth shading (a wallpaper fading in two directions) with
// a flat window on it.
Rgb ShadedDesktop(int32_t x, int32_t y) {
  if (x > 100 && x < 220 && y > 40 && y < 120) return Rgb{240, 240, 240};
  return Rgb{static_cast<uint8_t>(16 + y / 5), static_cast<uint8_t>(48 + x / 6 + y / 9),
             static_cast<uint8_t>(106 + (x + y) / 8)};
}

TEST(PngDeflatedTest, AScreenIsFilteredAsItsKindWantsAndDecodes) {
  struct Case {
    const char* name;
    Rgb (*colour)(int32_t, int32_t);
    std::vector<PngFilterChoice> expected;
  };
  const std::vector<Case> cases = {
      {"shaded desktop", ShadedDesktop, {PngFilterChoice::kLeastEntropy}},
      {"window", ShadedScreen, {PngFilterChoice::kNone, PngFilterChoice::kFewestPairs}},
  };
  for (const Case& c : cases) {
    // Sizes around the sample's bands of 64 rows, one every 128.
    for (auto [w, h] : {std::pair{1, 1}, {5, 700}, {640, 130}, {300, 64}, {300, 65}, {129, 1100}}) {
      TestImage image(w, h, 8);
      image.Fill(c.colour);
      CompressedBytes stream;
      PngFilterChoice chosen{};
      ASSERT_EQ(DeflateScreen(image.View(), &stream, &chosen), EncodeStatus::kOk);
      // (Small ones are mostly title bar, which is shaded.)
      if (w > 100 && h > 100) {
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), chosen), c.expected.end())
            << c.name << " " << w << "x" << h << " chose " << static_cast<int>(chosen);
      }
      MemorySink sink;
      ASSERT_EQ(WriteDeflatedTruecolourPng(image.View(), stream, sink), EncodeStatus::kOk);
      const DecodedImage decoded = DecodePng(sink.bytes());
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(decoded.rgb, image.Rgb24()) << c.name << " " << w << "x" << h;
      PngFilterChoice again{};
      CompressedBytes same;
      ASSERT_EQ(DeflateScreen(image.View(), &same, &again), EncodeStatus::kOk);
      EXPECT_EQ(again, chosen) << "the same image, the same choice";
    }
  }
}

// Where the trial can tell, it picks the filtering that really is smaller.
TEST(PngDeflatedTest, TheTrialPicksTheSmallerFiltering) {
  TestImage image(640, 512);
  image.Fill(ShadedScreen);
  CompressedBytes stream;
  PngFilterChoice chosen{};
  ASSERT_EQ(DeflateScreen(image.View(), &stream, &chosen), EncodeStatus::kOk);
  const PngFilterChoice other =
      chosen == PngFilterChoice::kNone ? PngFilterChoice::kFewestPairs : PngFilterChoice::kNone;
  CompressedBytes alternative;
  ASSERT_EQ(DeflateTruecolour(image.View(), {other, kScreenLevel}, &alternative),
            EncodeStatus::kOk);
  EXPECT_LE(stream.size, alternative.size) << "chose " << static_cast<int>(chosen);
}

// --- Palette images ----------------------------------------------------------------------

// Indices of a palette picture: each row a run of index (x + y) / 8 (a
// diagonal shading, which Up or Sub turns into a few small steps), or text:
// runs of one index with short "glyphs" that recur across the rows.
std::vector<uint8_t> PaletteRows(int32_t width, int32_t height, bool shaded) {
  std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const auto shade = static_cast<uint8_t>((x + 3 * y) / 8 % 256);
      const bool glyph = y % 16 < 10 &&
                         (testing::Hash(static_cast<uint32_t>(x / 6 + y / 16 * 7919)) % 3 == 0) &&
                         (x * 5 + y % 16) % 7 < 3;
      indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          shaded ? shade : static_cast<uint8_t>(glyph ? 1 + y % 16 : 0);
    }
  }
  return indices;
}

TEST(PngPaletteTest, FiltersPayOnShadingNotOnText) {
  EXPECT_TRUE(PaletteFiltersPay(PaletteRows(400, 300, true).data(), 400, 300, 8));
  EXPECT_FALSE(PaletteFiltersPay(PaletteRows(400, 300, false).data(), 400, 300, 8));
  EXPECT_FALSE(PaletteFiltersPay(nullptr, 400, 300, 8));
  EXPECT_FALSE(PaletteFiltersPay(PaletteRows(4, 4, true).data(), 0, 4, 8));
}

TEST(PngPaletteTest, TheSearchReachesJustPastARow) {
  EXPECT_EQ(PaletteChain(100), 1024) << "at least level 8's";
  EXPECT_EQ(PaletteChain(1280), 1281);
  EXPECT_EQ(PaletteChain(4095), 4096);
  EXPECT_EQ(PaletteChain(11520), 4096) << "at most level 9's";
}

TEST(PngPaletteTest, EveryDepthFilteredOrNotDecodes) {
  for (int colours : {2, 4, 16, 256}) {
    for (auto [w, h] : {std::pair{1, 1}, {37, 11}, {300, 140}}) {
      TestImage image(w, h);
      image.Fill(testing::Colours(colours).colour);
      IndexedImage indexed;
      ASSERT_TRUE(IndexColours(image.View(), 256, &indexed));
      SortPalette(&indexed);
      const int depth = PaletteBitDepth(indexed.palette.size());
      for (bool filtered : {false, true}) {
        CompressedBytes stream;
        ASSERT_EQ(DeflatePalette(indexed.indices.data(), w, h, depth, filtered, &stream),
                  EncodeStatus::kOk);
        MemorySink sink;
        const PngHeader header{static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                               static_cast<uint8_t>(depth), 3};
        ASSERT_EQ(WritePngChunks(header, indexed.palette, stream.bytes.get(), stream.size, sink),
                  EncodeStatus::kOk);
        const DecodedImage decoded = DecodePng(sink.bytes());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.rgb, image.Rgb24())
            << colours << " colours " << w << "x" << h << (filtered ? " filtered" : "");
      }
    }
  }
  // Past the budget nothing is allocated: the caller streams instead.
  const uint8_t index = 0;
  CompressedBytes stream;
  EXPECT_EQ(DeflatePalette(&index, 0x7FFFFFFF / 4, 0x7FFFFFFF, 8, false, &stream),
            EncodeStatus::kOutOfMemory);
  EXPECT_EQ(stream.bytes, nullptr);
}

// zlib at its best level with a shorter search still makes a stream any
// reader takes, of any data.
TEST(PngPaletteTest, TheTunedZlibStreamInflates) {
  std::vector<uint8_t> data(200000);
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] =
        static_cast<uint8_t>(i % 1000 < 500 ? testing::Hash(static_cast<uint32_t>(i)) : i / 7);
  }
  for (int chain : {1, 1024, 4096}) {
    CompressedBytes stream;
    ASSERT_EQ(DeflateZlibBest(data.data(), data.size(), chain, &stream), EncodeStatus::kOk);
    std::vector<uint8_t> back(data.size());
    uLongf size = back.size();
    ASSERT_EQ(uncompress(back.data(), &size, stream.bytes.get(), stream.size), Z_OK);
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(back, data) << "chain " << chain;
  }
}

TEST(PngDeflatedTest, TheBudgetHoldsUpTo128MiBOfFilteredRows) {
  EXPECT_TRUE(FitsDeflatedBudget(1, 1));
  EXPECT_TRUE(FitsDeflatedBudget(3840, 2160));
  EXPECT_TRUE(FitsDeflatedBudget(7680, 4320));  // 99.5 MB
  EXPECT_FALSE(FitsDeflatedBudget(100000, 500));
  EXPECT_FALSE(FitsDeflatedBudget(0x7FFFFFFF / 4, 1));
  EXPECT_FALSE(FitsDeflatedBudget(0, 10));
  EXPECT_FALSE(FitsDeflatedBudget(10, -1));
  // Past the budget the image is refused before anything is allocated.
  TestImage image(4, 4);
  BgrxImage view = image.View();
  view.height = 0x7FFFFFFF;
  CompressedBytes stream;
  EXPECT_EQ(DeflateTruecolour(view, {PngFilterChoice::kNone, 1}, &stream),
            EncodeStatus::kOutOfMemory);
  EXPECT_EQ(stream.bytes, nullptr);
}

TEST(PngDeflatedTest, AFailingSinkIsReported) {
  TestImage image(300, 100);
  image.Fill(ShadedScreen);
  ASSERT_TRUE(IsFlat(image.View()));
  for (size_t accepted : {size_t{0}, size_t{8}, size_t{100}}) {
    testing::FailingSink sink(accepted);
    EXPECT_EQ(EncodePng(image.View(), PngMode::kNormal, sink), EncodeStatus::kWriteFailed)
        << accepted;
  }
}

}  // namespace
}  // namespace tomarigi::image_writer
