// JPEG files decoded with libjpeg's own reader: sizes, closeness to the
// original at quality 90, the frame type, quality clamping, failures.
#include "capture/image_writer/jpeg_encoder.h"

#include <gtest/gtest.h>

#include "failing_sink.h"
#include "image_decoders.h"
#include "test_images.h"

namespace tomarigi::image_writer {
namespace {

using testing::DecodedImage;
using testing::DecodeJpeg;
using testing::Recipe;
using testing::TestImage;

// Uses EXPECT rather than ASSERT because it returns a value; a failed encode is still recorded,
// and whatever bytes were written are returned.
std::vector<uint8_t> Encode(const TestImage& image, int quality, bool progressive) {
  MemorySink sink;
  EXPECT_EQ(EncodeJpeg(image.View(), {quality, progressive}, sink), EncodeStatus::kOk);
  return sink.Take();
}

// At quality 90 (full-resolution colour): the photo-like image decodes to at
// least 35 dB, the window-like one (sharp coloured edges) to at least 30 dB.
struct JpegCase {
  Recipe recipe;
  double minimum_psnr;
  int32_t width;
  int32_t height;
  bool progressive;
};

// 2 modes x 8 sizes x 2 recipes make 32 cases. The sizes include single rows and columns and ones
// that are not multiples of 8, such as 7x9 and 33x17, so edge blocks are only partly covered.
std::vector<JpegCase> JpegCases() {
  std::vector<JpegCase> cases;
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{1, 1},   {1, 37},  {37, 1},  {7, 9},
                                                          {15, 17}, {33, 17}, {64, 48}, {100, 75}};
  for (bool progressive : {false, true}) {
    for (auto [w, h] : sizes) {
      cases.push_back({testing::Photo(), 35.0, w, h, progressive});
      cases.push_back({testing::Screen(), 30.0, w, h, progressive});
    }
  }
  return cases;
}

class JpegRoundTripTest : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegRoundTripTest, DecodesCloseToTheOriginalWithTheRightFrame) {
  const JpegCase& c = GetParam();
  TestImage image(c.width, c.height, /*stride_padding=*/12);
  image.Fill(c.recipe.colour);
  const DecodedImage decoded = DecodeJpeg(Encode(image, 90, c.progressive));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, c.width);
  EXPECT_EQ(decoded.height, c.height);
  EXPECT_EQ(decoded.frame_marker, c.progressive ? 0xC2 : 0xC0);
  EXPECT_GE(testing::Psnr(decoded.rgb, image.Rgb24()), c.minimum_psnr);
}

// Names each case by recipe name, size and mode, for example <recipe>_7x9_Progressive; gtest needs
// each name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(RecipesSizes, JpegRoundTripTest, ::testing::ValuesIn(JpegCases()),
                         [](const auto& test) {
                           const JpegCase& c = test.param;
                           return c.recipe.name + "_" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) +
                                  (c.progressive ? "_Progressive" : "_Baseline");
                         });

// Pairs of given and used quality: 0 rises to 1, while 101 and 255 fall to 100.
TEST(JpegTest, QualityIsClampedToOneToHundred) {
  const std::vector<std::pair<int, int>> cases = {{0, 1},     {1, 1},     {50, 50},
                                                  {100, 100}, {101, 100}, {255, 100}};
  for (auto [given, used] : cases) EXPECT_EQ(ClampJpegQuality(given), used) << given;

  TestImage image(48, 32);
  image.Fill(testing::Photo().colour);
  for (bool progressive : {false, true}) {
    // Byte-identical files show that EncodeJpeg clamps as well, not only ClampJpegQuality; the
    // last check shows that quality changes the output at all.
    EXPECT_EQ(Encode(image, 0, progressive), Encode(image, 1, progressive));
    EXPECT_EQ(Encode(image, 255, progressive), Encode(image, 100, progressive));
    EXPECT_NE(Encode(image, 1, progressive), Encode(image, 100, progressive));
  }
}

// Colour is kept at full resolution (4:4:4) from quality 90 up, where the
// caller asks for a faithful capture and coloured text would blur at 4:2:0;
// below that it is halved both ways (4:2:0) for smaller files.
TEST(JpegTest, ChromaIsSubsampledOnlyBelowQuality90) {
  using Sampling = std::vector<std::pair<int, int>>;
  const Sampling full = {{1, 1}, {1, 1}, {1, 1}};
  // Luma {2,2} over chroma {1,1} means one chroma sample per 2x2 luma block; 89 and 90 straddle
  // the threshold.
  const Sampling halved = {{2, 2}, {1, 1}, {1, 1}};
  const std::vector<std::pair<int, Sampling>> cases = {{1, halved},  {50, halved}, {75, halved},
                                                       {89, halved}, {90, full},   {95, full},
                                                       {100, full},  {255, full}};
  TestImage image(40, 24);
  image.Fill(testing::Screen().colour);
  // Both modes are checked, so the sampling rule holds whether or not the frame is progressive.
  for (bool progressive : {false, true}) {
    for (const auto& [quality, sampling] : cases) {
      const DecodedImage decoded = DecodeJpeg(Encode(image, quality, progressive));
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(decoded.sampling, sampling) << "quality " << quality << " " << progressive;
    }
  }
}

// PSNR must rise strictly at each step 10, 50, 90, 100; previous starts at 0, so the first only
// needs a positive value. Baseline only.
TEST(JpegTest, HigherQualityIsCloser) {
  TestImage image(64, 64);
  image.Fill(testing::Photo().colour);
  double previous = 0.0;
  for (int quality : {10, 50, 90, 100}) {
    const DecodedImage decoded = DecodeJpeg(Encode(image, quality, false));
    ASSERT_TRUE(decoded.ok);
    const double psnr = testing::Psnr(decoded.rgb, image.Rgb24());
    EXPECT_GT(psnr, previous) << quality;
    previous = psnr;
  }
}

TEST(JpegTest, EmptyImagesAreRejected) {
  TestImage image(4, 4);
  // Only the view's dimensions change while its pixel buffer stays valid, so the refusal can come
  // only from the size check.
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-2, 4}, {4, -1}}) {
    BgrxImage view = image.View();
    view.width = w;
    view.height = h;
    MemorySink sink;
    EXPECT_EQ(EncodeJpeg(view, {}, sink), EncodeStatus::kInvalidArgument);
    EXPECT_TRUE(sink.bytes().empty());
  }
}

// The sink takes a set number of bytes, then fails; the cut-offs come from a complete encode's
// length: at once, after 100 bytes, halfway and one byte short of the end. Each must come back as
// kWriteFailed.
TEST(JpegTest, AFailingSinkIsReported) {
  TestImage image(300, 200);
  image.Fill(testing::Photo().colour);
  for (bool progressive : {false, true}) {
    const size_t whole = Encode(image, 90, progressive).size();
    for (size_t accepted : {size_t{0}, size_t{100}, whole / 2, whole - 1}) {
      testing::FailingSink sink(accepted);
      EXPECT_EQ(EncodeJpeg(image.View(), {90, progressive}, sink), EncodeStatus::kWriteFailed)
          << progressive << " " << accepted;
    }
  }
}

}  // namespace
}  // namespace tomarigi::image_writer
