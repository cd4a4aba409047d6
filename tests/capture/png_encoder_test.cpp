// PNG files decoded with libpng's own reader: lossless modes give back every
// pixel, palettes take the smallest bit depth, quantisation stays close.
#include "capture/image_writer/png_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "failing_sink.h"
#include "heap_in_use.h"
#include "image_decoders.h"
#include "test_images.h"

namespace tomarigi::image_writer {
namespace {

using testing::DecodedImage;
using testing::DecodePng;
using testing::Recipe;
using testing::TestImage;

// Runs EncodePng into a fresh in-memory sink and hands back whatever the sink collected. A status
// other than kOk is a non-fatal failure, so the caller still gets the bytes and goes on checking
// them.
std::vector<uint8_t> Encode(const TestImage& image, PngMode mode) {
  MemorySink sink;
  EXPECT_EQ(EncodePng(image.View(), mode, sink), EncodeStatus::kOk);
  return sink.Take();
}

// Gives the readable mode names used in generated test names and failure messages. "?" covers a
// value outside the three enumerators.
std::string ModeName(PngMode mode) {
  switch (mode) {
    case PngMode::kNormal: return "Normal";
    case PngMode::kFast: return "Fast";
    case PngMode::kQuantized: return "Quantized";
  }
  return "?";
}

// --- Lossless modes: every recipe and size, pixel-exact ---------------------------------------

struct LosslessCase {
  PngMode mode;
  Recipe recipe;
  int32_t width;
  int32_t height;
};

// Builds 140 cases: 2 modes × 7 sizes × (8 colour counts + Photo + Screen). The counts sit on each
// side of a palette bit-depth boundary (2/3, 4/5, 16/17) and of the palette limit (256/257). The
// sizes include a single pixel, a single row and a single column.
std::vector<LosslessCase> LosslessCases() {
  std::vector<LosslessCase> cases;
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{1, 1},  {1, 37},  {37, 1}, {13, 7},
                                                          {17, 9}, {33, 17}, {64, 48}};
  for (PngMode mode : {PngMode::kNormal, PngMode::kFast}) {
    for (auto [w, h] : sizes) {
      for (int n : {2, 3, 4, 5, 16, 17, 256, 257})
        cases.push_back({mode, testing::Colours(n), w, h});
      cases.push_back({mode, testing::Photo(), w, h});
      cases.push_back({mode, testing::Screen(), w, h});
    }
  }
  return cases;
}

class PngLosslessTest : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(PngLosslessTest, DecodesToTheSamePixels) {
  const LosslessCase& c = GetParam();
  // Padding is width % 3 × 4 bytes per row. For example, width 17 gets 8 junk bytes, widths 1, 13,
  // 37 and 64 get 4, and 33 gets none. This checks that the encoder steps by stride and not by
  // width × 4.
  TestImage image(c.width, c.height, /*stride_padding=*/c.width % 3 * 4);
  image.Fill(c.recipe.colour);
  const DecodedImage decoded = DecodePng(Encode(image, c.mode));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, c.width);
  EXPECT_EQ(decoded.height, c.height);
  // Rgb24 reads through Get, so the reference ignores both the fourth byte and the row padding,
  // just as a correct encoder must.
  EXPECT_EQ(decoded.rgb, image.Rgb24());

  // The layout follows from the colours the image really holds.
  const size_t distinct = testing::DistinctColours(image);
  if (distinct <= 256) {
    // PNG colour type 3 is indexed (palette) and type 2 is 8-bit RGB truecolour.
    EXPECT_EQ(decoded.colour_type, 3);
    EXPECT_EQ(decoded.palette_size, static_cast<int>(distinct));
    EXPECT_EQ(decoded.bit_depth, PaletteBitDepth(distinct));
  } else {
    EXPECT_EQ(decoded.colour_type, 2);
    EXPECT_EQ(decoded.bit_depth, 8);
  }
}

// Produces names such as "Normal_17Colours_13x7" or "Fast_Photo_1x37", so every one of the 140
// cases is unique and readable.
INSTANTIATE_TEST_SUITE_P(ModesRecipesSizes, PngLosslessTest, ::testing::ValuesIn(LosslessCases()),
                         [](const auto& test) {
                           const LosslessCase& c = test.param;
                           return ModeName(c.mode) + "_" + c.recipe.name + "_" +
                                  std::to_string(c.width) + "x" + std::to_string(c.height);
                         });

TEST(PngTest, PaletteBitDepthIsTheSmallestThatHoldsThePalette) {
  // Each pair sits on a boundary of the PNG palette depths: 1–2 colours take 1 bit, 3–4 take 2,
  // 5–16 take 4, and 17–256 take 8.
  const std::vector<std::pair<size_t, int>> cases = {{1, 1},  {2, 1},  {3, 2},   {4, 2},  {5, 4},
                                                     {16, 4}, {17, 8}, {255, 8}, {256, 8}};
  for (auto [colours, depth] : cases) EXPECT_EQ(PaletteBitDepth(colours), depth) << colours;
}

TEST(PngTest, BitDepthFollowsTheColourCount) {
  // Large enough to hold every colour of the recipe.
  for (auto [n, depth] :
       {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}}) {
    // With a width of 260, row 0 alone walks indices 0..259 % n, so every colour of each recipe (n
    // ≤ 256) appears at least once.
    TestImage image(260, 2);
    image.Fill(testing::Colours(n).colour);
    const DecodedImage decoded = DecodePng(Encode(image, PngMode::kNormal));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.colour_type, 3) << n;
    EXPECT_EQ(decoded.bit_depth, depth) << n;
    EXPECT_EQ(decoded.palette_size, n);
    EXPECT_EQ(decoded.rgb, image.Rgb24()) << n;
  }
}

// With 257 colours and a limit of 256, IndexColours must report failure. The second call reuses
// the same IndexedImage, so it also covers whatever state the failed call left behind.
TEST(PngTest, IndexColoursStopsAfterTheLimit) {
  TestImage image(300, 3);
  image.Fill(testing::Colours(257).colour);
  IndexedImage indexed;
  EXPECT_FALSE(IndexColours(image.View(), 256, &indexed));
  image.Fill(testing::Colours(256).colour);
  ASSERT_TRUE(IndexColours(image.View(), 256, &indexed));
  EXPECT_EQ(indexed.palette.size(), 256u);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      // Indices are row-major with no padding, one per pixel, so pixel (x, y) sits at y × 300 + x.
      const uint32_t colour = indexed.palette[indexed.indices[static_cast<size_t>(y * 300 + x)]];
      const testing::Rgb rgb = image.Get(x, y);
      // Palette entries are packed as 0xRRGGBB. `<<` binds tighter than `|`, so Rgb{1, 2, 3} gives
      // 0x010203.
      EXPECT_EQ(colour, static_cast<uint32_t>(rgb.r) << 16 | rgb.g << 8 | rgb.b);
    }
}

// Checking only that the palette is sorted would miss a sort that forgets to remap the indices.
// Comparing every pixel's colour against a copy taken before sorting catches that.
TEST(PngTest, SortingThePaletteKeepsEveryPixelsColour) {
  TestImage image(300, 3);
  image.Fill(testing::Colours(200).colour);
  IndexedImage indexed;
  ASSERT_TRUE(IndexColours(image.View(), 256, &indexed));
  const IndexedImage before = indexed;
  SortPalette(&indexed);
  EXPECT_TRUE(std::is_sorted(indexed.palette.begin(), indexed.palette.end()));
  ASSERT_EQ(indexed.indices.size(), before.indices.size());
  for (size_t i = 0; i < indexed.indices.size(); ++i) {
    ASSERT_EQ(indexed.palette[indexed.indices[i]], before.palette[before.indices[i]]) << i;
  }
}

// Pixel i (0..255) is red with value i, except pixel 255, which is white. Pixel 0 is black. That
// makes exactly 256 colours, a full palette in which white is one ordinary entry.
TEST(PngTest, WhiteIsAnOrdinaryPaletteColour) {
  // White and black side by side with 254 others: index 255 may be white.
  TestImage image(16, 16);
  image.Fill([](int32_t x, int32_t y) {
    const int i = y * 16 + x;
    if (i == 255) return testing::Rgb{255, 255, 255};
    return testing::Rgb{static_cast<uint8_t>(i), 0, 0};
  });
  const DecodedImage decoded = DecodePng(Encode(image, PngMode::kNormal));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.palette_size, 256);
  EXPECT_EQ(decoded.rgb, image.Rgb24());
}

// Colours(2) alternates its two colours pixel by pixel along each row. It is expected not to be
// flat, so flatness does not follow from a low colour count alone.
TEST(PngTest, ScreensAreFlatAndPhotosAreNot) {
  const std::vector<std::pair<Recipe, bool>> cases = {
      {testing::Screen(), true}, {testing::Colours(2), false}, {testing::Photo(), false}};
  for (const auto& [recipe, flat] : cases) {
    TestImage image(200, 40);
    image.Fill(recipe.colour);
    EXPECT_EQ(IsFlat(image.View()), flat) << recipe.name;
  }
  TestImage plain(200, 40);
  plain.Fill([](int32_t, int32_t) { return testing::Rgb{255, 255, 255}; });
  EXPECT_TRUE(IsFlat(plain.View()));
  // A photo viewer: the photo fills the middle 70 % of the width, flat panels
  // the rest. It compresses best as a screen.
  TestImage viewer(200, 40);
  // Columns 30 to 169 are 140 of 200, the 70 % photo band. The remaining 60 columns are a single
  // dark grey.
  viewer.Fill([](int32_t x, int32_t y) {
    return x >= 30 && x < 170 ? testing::Photo().colour(x, y) : testing::Rgb{30, 30, 30};
  });
  EXPECT_TRUE(IsFlat(viewer.View()));
}

// --- Mode 2: quantised ------------------------------------------------------------------------

// Quantisation of images with more than 256 colours: a palette of at most
// 256 colours, decoding (with dithering) to at least the stated PSNR: 35 dB
// for the photo-like images (measured 39.9 and 47.6), 25 dB for 889 random
// colours (29.6), 50 dB when one colour too many (64.4), 35 dB for 300 (40.1).
struct QuantizedCase {
  Recipe recipe;
  int32_t width;
  int32_t height;
  double minimum_psnr;
};

class PngQuantizedCasesTest : public ::testing::TestWithParam<QuantizedCase> {};

TEST_P(PngQuantizedCasesTest, ManyColoursBecomeAPaletteCloseToTheOriginal) {
  const QuantizedCase& c = GetParam();
  TestImage image(c.width, c.height);
  image.Fill(c.recipe.colour);
  // Without this guard, a recipe with 256 colours or fewer would go through the exact palette
  // path, and the PSNR check would pass without testing any quantisation.
  ASSERT_GT(testing::DistinctColours(image), 256u) << "the case must need quantisation";
  // The reference pixels are taken before encoding, so Psnr compares the decoded result against
  // the true source.
  const std::vector<uint8_t> rgb = image.Rgb24();

  const DecodedImage decoded = DecodePng(Encode(image, PngMode::kQuantized));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, c.width);
  EXPECT_EQ(decoded.height, c.height);
  EXPECT_EQ(decoded.colour_type, 3);
  EXPECT_LE(decoded.palette_size, 256);
  // The palette the quantiser picks must still be written at the smallest depth that holds it, the
  // same rule as for lossless palettes.
  EXPECT_EQ(decoded.bit_depth, PaletteBitDepth(static_cast<size_t>(decoded.palette_size)));
  EXPECT_GE(testing::Psnr(decoded.rgb, rgb), c.minimum_psnr);
}

// 1031 = 4 × 257 + 3, so in the 1×257 column the index is 3y mod 257. Since 3 and 257 share no
// factor, all 257 indices occur once. The 257×1 row walks them directly.
INSTANTIATE_TEST_SUITE_P(Recipes, PngQuantizedCasesTest,
                         ::testing::Values(QuantizedCase{testing::Photo(), 64, 48, 35.0},
                                           QuantizedCase{testing::Photo(), 33, 17, 35.0},
                                           QuantizedCase{testing::Colours(1000), 300, 20, 25.0},
                                           QuantizedCase{testing::Colours(257), 257, 1, 50.0},
                                           QuantizedCase{testing::Colours(257), 1, 257, 50.0},
                                           QuantizedCase{testing::Colours(300), 300, 4, 35.0}),
                         [](const auto& test) {
                           // The size is part of the name because Photo appears twice and
                           // Colours(257) appears in two shapes.
                           return test.param.recipe.name + "_" + std::to_string(test.param.width) +
                                  "x" + std::to_string(test.param.height);
                         });

// The x values 0..49 cover all 40 colour indices. Below the palette limit, quantised mode must
// give back every pixel exactly, with a palette of exactly 40 entries.
TEST(PngQuantizedModeTest, FewColoursStayExact) {
  TestImage image(50, 20);
  image.Fill(testing::Colours(40).colour);
  const DecodedImage decoded = DecodePng(Encode(image, PngMode::kQuantized));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.rgb, image.Rgb24());
  EXPECT_EQ(decoded.palette_size, 40);
}

TEST(PngQuantizedModeTest, IsSmallerThanLosslessForPhotos) {
  TestImage image(256, 128);
  image.Fill(testing::Photo().colour);
  EXPECT_LT(Encode(image, PngMode::kQuantized).size(), Encode(image, PngMode::kNormal).size());
}

// --- Arguments and failures -------------------------------------------------------------------

TEST(PngTest, ModeBytesOutsideTheModesMeanNormal) {
  // Bytes 0, 1 and 2 select the three modes in order. Every other byte tested, 3, 100 and 255,
  // must fall back to kNormal.
  const std::vector<std::pair<uint8_t, PngMode>> cases = {
      {0, PngMode::kNormal}, {1, PngMode::kFast},     {2, PngMode::kQuantized},
      {3, PngMode::kNormal}, {100, PngMode::kNormal}, {255, PngMode::kNormal}};
  for (auto [byte, mode] : cases) EXPECT_EQ(PngModeFromByte(byte), mode) << int{byte};
}

TEST(PngTest, EmptyImagesAreRejected) {
  TestImage image(4, 4);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-2, 4}, {4, -1}}) {
    // View returns a fresh BgrxImage each time, so only this copy gets the bad width or height.
    // Its pixel pointer and stride still point into a valid buffer.
    BgrxImage view = image.View();
    view.width = w;
    view.height = h;
    for (PngMode mode : {PngMode::kNormal, PngMode::kFast, PngMode::kQuantized}) {
      MemorySink sink;
      EXPECT_EQ(EncodePng(view, mode, sink), EncodeStatus::kInvalidArgument);
      // On invalid dimensions the encoder must fail before writing anything, in every mode.
      EXPECT_TRUE(sink.bytes().empty());
    }
  }
}

TEST(PngTest, AFailingSinkIsReported) {
  // Each mode runs on a three-colour image and on a photo, so both the palette path and the
  // truecolour or quantised path have to pass a sink failure up as kWriteFailed.
  for (const Recipe& recipe : {testing::Colours(3), testing::Photo()}) {
    TestImage image(200, 100);
    image.Fill(recipe.colour);
    for (PngMode mode : {PngMode::kNormal, PngMode::kFast, PngMode::kQuantized}) {
      for (size_t accepted : {0u, 8u, 100u}) {
        testing::FailingSink sink(accepted);
        EXPECT_EQ(EncodePng(image.View(), mode, sink), EncodeStatus::kWriteFailed)
            << recipe.name << " " << ModeName(mode) << " " << accepted;
      }
    }
  }
}

// libimagequant 2.17 converts images of over 4 M pixels row by row and
// loses a row buffer (16 bytes per pixel of width per thread) every time it
// starts; the program's library stays loaded, so each large capture would
// add to it.
TEST(PngQuantizedTest, ALargeImageHoldsNoMemoryAfterwards) {
  // Over 256 colours (so it is quantised) in flat blocks (so it is quick).
  TestImage image(1024, 4200);
  // This makes 16×16 blocks whose value is (block column + 7 × block row) % 300. For example, x =
  // 40, y = 20 gives 2 + 7 = 9, which is Rgb{9, 27, 4}. The green channel c × 3 wraps in uint8_t,
  // so c = 100 gives 44. The image is 1024 × 4200 = 4,300,800 pixels.
  image.Fill([](int32_t x, int32_t y) {
    const int c = (x / 16 + y / 16 * 7) % 300;
    return testing::Rgb{static_cast<uint8_t>(c), static_cast<uint8_t>(c * 3),
                        static_cast<uint8_t>(c >> 1)};
  });
  // The sink is local to the lambda, so its output buffer is released before the heap is measured
  // again.
  auto quantize = [&] {
    MemorySink sink;
    EXPECT_EQ(EncodePng(image.View(), PngMode::kQuantized, sink), EncodeStatus::kOk);
  };
  quantize();  // the first call may set up what later ones reuse
  const std::optional<size_t> before = testing::HeapInUse();
  if (!before) GTEST_SKIP() << "the heap cannot be measured here";
  quantize();
  quantize();
  const std::optional<size_t> after = testing::HeapInUse();
  ASSERT_TRUE(after);
  // Both values are converted to signed before subtracting, so a heap that shrank gives a negative
  // number instead of wrapping to a huge one.
  const long long kept = static_cast<long long>(*after) - static_cast<long long>(*before);
  // The limit is 4 × 1024 = 4096 bytes, a quarter of one 16-bytes-per-pixel row buffer (16384
  // bytes). A single such buffer kept by either of the two calls therefore fails the test.
  EXPECT_LT(kept, 4 * image.width()) << kept << " bytes kept by two calls";
}

}  // namespace
}  // namespace tomarigi::image_writer
