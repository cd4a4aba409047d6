// The BMP bytes: header fields, bottom-up rows, zero-padded row ends.
#include "capture/image_writer/bmp_encoder.h"

#include <gtest/gtest.h>

#include "capture/image_writer/bmp_rows.h"
#include "failing_sink.h"
#include "test_images.h"

namespace tomarigi::image_writer {
namespace {

using testing::Rgb;
using testing::TestImage;

// Little-endian read: bytes 3A 00 00 00 give 58.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}
// Little-endian 16-bit read: 18 00 gives 24.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// row_size is the stored row length: three bytes a pixel, rounded up to a multiple of four.
struct SizeCase {
  int32_t width;
  int32_t height;
  size_t row_size;
};

class BmpSizesTest : public ::testing::TestWithParam<SizeCase> {};

// Expected header: file size at 2, zero reserved words at 6 and 8, pixel data at offset 58, a
// 40-byte info header from 14, width and positive height, one plane, 24 bits, then zero words from
// 30 through 57.
TEST_P(BmpSizesTest, HeaderRowsAndPadding) {
  const SizeCase c = GetParam();
  TestImage image(c.width, c.height, /*stride_padding=*/8);
  // Each channel depends on x or y, so a misplaced pixel or swapped channel changes the bytes.
  image.Fill([](int32_t x, int32_t y) {
    return Rgb{static_cast<uint8_t>(10 + x), static_cast<uint8_t>(100 + y),
               static_cast<uint8_t>(200 + x + y)};
  });
  const std::vector<uint8_t> bytes = EncodeBmp(image.View());

  EXPECT_EQ(BmpRowSize(c.width), c.row_size);
  // For 5x3 that is 58 + 16 * 3 = 106 bytes.
  ASSERT_EQ(bytes.size(), 58 + static_cast<size_t>(c.row_size) * static_cast<size_t>(c.height));
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(U32(bytes, 2), bytes.size());
  EXPECT_EQ(U16(bytes, 6), 0);
  EXPECT_EQ(U16(bytes, 8), 0);
  EXPECT_EQ(U32(bytes, 10), 58u);
  EXPECT_EQ(U32(bytes, 14), 40u);
  EXPECT_EQ(U32(bytes, 18), static_cast<uint32_t>(c.width));
  EXPECT_EQ(U32(bytes, 22), static_cast<uint32_t>(c.height));
  EXPECT_EQ(U16(bytes, 26), 1);
  EXPECT_EQ(U16(bytes, 28), 24);
  for (size_t at : {30u, 34u, 38u, 42u, 46u, 50u, 54u})
    EXPECT_EQ(U32(bytes, at), 0u) << "offset " << at;

  for (int32_t y = 0; y < c.height; ++y) {
    // Image row y is stored row height - 1 - y.
    const size_t row = 58 + c.row_size * static_cast<size_t>(c.height - 1 - y);
    for (int32_t x = 0; x < c.width; ++x) {
      const Rgb expected = image.Get(x, y);
      const size_t at = row + 3 * static_cast<size_t>(x);
      // Pixels are stored blue, green, red, so they are read back reversed into Rgb.
      EXPECT_EQ((Rgb{bytes[at + 2], bytes[at + 1], bytes[at]}), expected) << x << "," << y;
    }
    for (size_t pad = 3 * static_cast<size_t>(c.width); pad < c.row_size; ++pad) {
      EXPECT_EQ(bytes[row + pad], 0) << "padding of row " << y;
    }
  }
}

// Widths cover every padding amount: 1 gives 3 bytes padded to 4, 4 gives 12 with none, 5 gives 15
// padded to 16, 37 gives 111 padded to 112. The name generator labels each case, as in "5x3".
INSTANTIATE_TEST_SUITE_P(Widths, BmpSizesTest,
                         ::testing::Values(SizeCase{1, 1, 4}, SizeCase{1, 3, 4}, SizeCase{4, 2, 12},
                                           SizeCase{5, 3, 16}, SizeCase{6, 1, 20},
                                           SizeCase{7, 5, 24}, SizeCase{8, 2, 24},
                                           SizeCase{13, 4, 40}, SizeCase{37, 3, 112}),
                         [](const auto& test) {
                           return std::to_string(test.param.width) + "x" +
                                  std::to_string(test.param.height);
                         });

// With 16-byte rows the last stored row starts at 58 + 16 * 2 = 90 and holds image row 0; byte 58
// starts the bottom image row, which is black.
TEST(BmpTest, TopLeftPixelIsTheFirstPixelOfTheLastStoredRow) {
  TestImage image(5, 3);
  image.Fill([](int32_t, int32_t) { return Rgb{0, 0, 0}; });
  image.Set(0, 0, {0x11, 0x22, 0x33});
  const std::vector<uint8_t> bytes = EncodeBmp(image.View());
  const size_t last_row = 58 + 16 * 2;
  EXPECT_EQ(bytes[last_row + 0], 0x33);  // blue
  EXPECT_EQ(bytes[last_row + 1], 0x22);  // green
  EXPECT_EQ(bytes[last_row + 2], 0x11);  // red
  EXPECT_EQ(bytes[58], 0);
}

// Zero or negative sizes give no bytes, a file size of 0, and a successful write that emits
// nothing.
TEST(BmpTest, EmptyImagesGiveNoBytes) {
  TestImage image(4, 4);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {0, 0}}) {
    BgrxImage view = image.View();
    view.width = w;
    view.height = h;
    EXPECT_TRUE(EncodeBmp(view).empty()) << w << "x" << h;
    EXPECT_EQ(BmpFileSize(w, h), 0u);
    MemorySink sink;
    EXPECT_EQ(WriteBmp(view, sink), EncodeStatus::kOk);
    EXPECT_TRUE(sink.bytes().empty());
  }
}

TEST(BmpTest, WrittenBytesEqualTheEncodedOnes) {
  // 70001 pixels make a single 210004-byte row; the streamed writer must match the one-shot
  // encoder byte for byte at every size.
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {1000, 300}, {70001, 3}}) {
    TestImage image(w, h, 4);
    image.Fill([](int32_t x, int32_t y) {
      return Rgb{static_cast<uint8_t>(x * 3 + y), static_cast<uint8_t>(x ^ y),
                 static_cast<uint8_t>(y * 5)};
    });
    MemorySink sink;
    ASSERT_EQ(WriteBmp(image.View(), sink), EncodeStatus::kOk);
    EXPECT_EQ(sink.bytes(), EncodeBmp(image.View())) << w << "x" << h;
  }
}

// Every width from 0 to 80 crosses the 16-pixel, 4-pixel and single-pixel
// steps of the row conversion at every offset; the fourth byte is junk.
TEST(BmpRowsTest, EveryWidthGivesTheTriplesAndZeroPadding) {
  for (int32_t width = 0; width <= 80; ++width) {
    std::vector<uint8_t> source(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
    // The test gives width 0 a row size of 4 by hand rather than asking BmpRowSize.
    const size_t row_size = width == 0 ? 4 : BmpRowSize(width);
    // The 0xCC guard bytes past row_size must survive, proving the conversion writes no further
    // than the row.
    std::vector<uint8_t> row(row_size + 16, 0xCC);  // bytes past the row must stay
    ConvertBmpRow(source.data(), width, row.data(), row_size);
    for (int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(row[static_cast<size_t>(3 * x + c)], source[static_cast<size_t>(4 * x + c)])
            << "width " << width << " pixel " << x << " byte " << c;
      }
    }
    for (size_t at = static_cast<size_t>(width) * 3; at < row_size; ++at) {
      ASSERT_EQ(row[at], 0) << "width " << width << " padding byte " << at;
    }
    for (size_t at = row_size; at < row.size(); ++at) ASSERT_EQ(row[at], 0xCC) << width;
  }
}

TEST(BmpTest, AFailingSinkIsReported) {
  TestImage image(1000, 300);  // several blocks
  image.Fill([](int32_t x, int32_t y) {
    return Rgb{static_cast<uint8_t>(x), 0, static_cast<uint8_t>(y)};
  });
  // Refusals come at the very first write, early on, and just past one full block; each must be
  // reported as kWriteFailed.
  for (size_t accepted : {size_t{0}, size_t{100}, kBmpBlockBytes + 1}) {
    testing::FailingSink sink(accepted);
    EXPECT_EQ(WriteBmp(image.View(), sink), EncodeStatus::kWriteFailed) << accepted;
  }
}

}  // namespace
}  // namespace tomarigi::image_writer
