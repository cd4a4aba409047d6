/*
 * Each pure naming helper is checked: the extension rule, date-and-time names, path splitting, the
 * dialog's file types with and without the library, and how hand-edited settings are mapped into
 * range.
 */
#include "capture/capture_naming.h"

#include <gtest/gtest.h>

#include "settings/settings.h"

namespace tomarigi {
namespace {

// An extension is added unless the name already ends in the format's own extension, matched
// regardless of ASCII case. So ".jpeg" still gets ".jpg", "png" is too short to count, ".png"
// counts, and full-width letters never match.
TEST(CaptureNamingTest, TheExtensionRuleLooksOnlyAtTheFormat) {
  const struct {
    std::u16string typed;
    ImageFormat format;
    std::u16string path;
  } cases[] = {
      {u"C:\\a\\Capture", ImageFormat::kBmp, u"C:\\a\\Capture.bmp"},
      {u"C:\\a\\shot.Bmp", ImageFormat::kBmp, u"C:\\a\\shot.Bmp"},
      {u"C:\\a\\shot", ImageFormat::kPng, u"C:\\a\\shot.png"},
      {u"C:\\a\\shot.png", ImageFormat::kBmp, u"C:\\a\\shot.png.bmp"},
      {u"C:\\a\\x.jpeg", ImageFormat::kJpeg, u"C:\\a\\x.jpeg.jpg"},
      {u"C:\\a\\X.JPG", ImageFormat::kJpeg, u"C:\\a\\X.JPG"},
      {u"C:\\a\\2003_07_14_09_05_03", ImageFormat::kJpeg, u"C:\\a\\2003_07_14_09_05_03.jpg"},
      {u"png", ImageFormat::kPng, u"png.png"},  // shorter than an extension
      {u".png", ImageFormat::kPng, u".png"},
      {u"写真.ＰＮＧ", ImageFormat::kPng, u"写真.ＰＮＧ.png"},  // full-width letters differ
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithExtension(c.typed, c.format), c.path);
  }
}

TEST(CaptureNamingTest, DateAndTimeNamesArePadded) {
  // Every field but the year is padded to two digits: 7 becomes 07 and 3 becomes 03.
  EXPECT_EQ(DateTimeName({2003, 7, 14, 9, 5, 3}), u"2003_07_14_09_05_03");
  EXPECT_EQ(DateTimeName({2026, 12, 31, 23, 59, 59}), u"2026_12_31_23_59_59");
}

// The folder keeps its trailing backslash; without a backslash the folder is empty and the name is
// the whole path.
TEST(CaptureNamingTest, SplitPathAtTheLastBackslash) {
  EXPECT_EQ(SplitPath(u"C:\\a\\b.bmp").folder, u"C:\\a\\");
  EXPECT_EQ(SplitPath(u"C:\\a\\b.bmp").name, u"b.bmp");
  EXPECT_EQ(SplitPath(u"b.bmp").folder, u"");
  EXPECT_EQ(SplitPath(u"b.bmp").name, u"b.bmp");
}

// With the library the types are bitmap, JPEG and PNG in that order; without it only bitmap
// remains.
TEST(CaptureNamingTest, FileTypesDependOnTheLibrary) {
  const std::vector<FileType> all = SaveFileTypes(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].description, u"WindowsBitmap(*.bmp)");
  EXPECT_EQ(all[1].pattern, u"*.jpg");
  EXPECT_EQ(all[2].description, u"PortableNetworkGraphics(*.png)");
  ASSERT_EQ(SaveFileTypes(false).size(), 1u);
  EXPECT_EQ(SaveFileTypes(false)[0].pattern, u"*.bmp");
}

// File types outside 0 to 2 become bitmap. Quality is clamped to 1 to 100, so 0 and -5 give 1 and
// 255 gives 100. Any nonzero progressive value means true, and a PNG mode outside 0 to 2 becomes
// 0, whatever the file type.
TEST(CaptureNamingTest, HandEditedValuesAreKeptInRange) {
  const struct {
    std::int32_t fileType, quality, progressive, png;
    ImageFormat format;
    int writtenQuality;
    bool writtenProgressive;
    int writtenPng;
  } cases[] = {
      {0, 100, 0, 0, ImageFormat::kBmp, 100, false, 0},
      {1, 90, 1, 2, ImageFormat::kJpeg, 90, true, 2},
      {2, 0, -1, 1, ImageFormat::kPng, 1, true, 1},
      {3, 255, 2, 3, ImageFormat::kBmp, 100, true, 0},
      {-1, -5, 0, -1, ImageFormat::kBmp, 1, false, 0},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.fileType = c.fileType;
    settings.jpegQuality = c.quality;
    settings.jpegProgressive = c.progressive;
    settings.pngMode = c.png;
    EXPECT_EQ(FormatForFileType(c.fileType), c.format) << c.fileType;
    const ImageOptions options = ImageOptionsFor(settings);
    EXPECT_EQ(options.jpegQuality, c.writtenQuality) << c.quality;
    EXPECT_EQ(options.jpegProgressive, c.writtenProgressive) << c.progressive;
    EXPECT_EQ(options.pngMode, c.writtenPng) << c.png;
  }
}

}  // namespace
}  // namespace tomarigi
