// Files on disk: written whole, or not at all.
#include "capture/image_writer/image_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "capture/image_writer/bmp_encoder.h"
#include "capture/image_writer/jpeg_encoder.h"
#include "capture/image_writer/png_encoder.h"
#include "test_images.h"

namespace tomarigi::image_writer {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder in the temporary directory, named by the run's random seed and the
// test's name; it is cleared before use in case a run left it behind, and removed afterwards.
class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tomarigi-image-file-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    image_.Fill(testing::Photo().colour);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::vector<uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
  // A 40x30 image filled from the Photo recipe, for the tests that encode real pixels.
  testing::TestImage image_{40, 30};
};

// Each encoder runs twice, into memory for the reference and through WriteImageFile; the file must
// match byte for byte, which needs every encoder to give the same bytes on each run.
TEST_F(ImageFileTest, HoldsExactlyTheEncodedBytes) {
  const BgrxImage view = image_.View();
  const std::vector<std::pair<std::string, Encode>> encoders = {
      {"a.bmp", [&](ByteSink& sink) { return WriteBmp(view, sink); }},
      {"a.jpg",
       [&](ByteSink& sink) {
         return EncodeJpeg(view, {90, true}, sink);
       }},
      {"a.png", [&](ByteSink& sink) { return EncodePng(view, PngMode::kNormal, sink); }},
  };
  for (const auto& [name, encode] : encoders) {
    MemorySink memory;
    // The reference encode must succeed itself, or the comparison below would prove nothing.
    ASSERT_EQ(encode(memory), EncodeStatus::kOk);
    ASSERT_EQ(WriteImageFile(folder_ / name, encode), EncodeStatus::kOk) << name;
    EXPECT_EQ(Read(folder_ / name), memory.bytes()) << name;
  }
}

TEST_F(ImageFileTest, AnUnwritablePathFailsAndCreatesNothing) {
  const Encode encode = [&](ByteSink& sink) {
    return EncodePng(image_.View(), PngMode::kFast, sink);
  };
  const std::vector<fs::path> paths = {
      folder_ / "missing folder" / "a.png",  // the folder does not exist
      folder_,                               // a folder, not a file
  };
  for (const fs::path& path : paths) {
    EXPECT_EQ(WriteImageFile(path, encode), EncodeStatus::kWriteFailed) << path;
  }
  // Neither failure may create the missing folder, nor remove the folder given as the path.
  EXPECT_FALSE(fs::exists(folder_ / "missing folder"));
  EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(ImageFileTest, AFailureHalfWayRemovesThePartialFile) {
  const fs::path path = folder_ / "half.png";
  // Some bytes reach the file, then the encoder fails.
  const Encode half = [](ByteSink& sink) {
    const uint8_t bytes[100] = {};
    sink.Write(bytes, sizeof bytes);
    return EncodeStatus::kWriteFailed;
  };
  EXPECT_EQ(WriteImageFile(path, half), EncodeStatus::kWriteFailed);
  EXPECT_FALSE(fs::exists(path));
  // An empty folder also shows that no file under another name, such as a temporary one, was left
  // behind.
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ImageFileTest, AFailureLeavesAFileItDidNotCreate) {
  // The file was there before: a failed write is no reason to remove it.
  const fs::path path = folder_ / "existing.png";
  { std::ofstream(path, std::ios::binary) << "old"; }
  // The encoder fails before writing a byte; only the old file's existence is checked, not its
  // contents.
  const Encode failing = [](ByteSink&) { return EncodeStatus::kEncoderFailed; };
  EXPECT_EQ(WriteImageFile(path, failing), EncodeStatus::kEncoderFailed);
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(ImageFileTest, AnExistingFileIsReplacedOnSuccess) {
  const fs::path path = folder_ / "existing.bmp";
  { std::ofstream(path, std::ios::binary) << "old contents, longer than the new ones"; }
  const Encode three = [](ByteSink& sink) {
    const uint8_t bytes[3] = {1, 2, 3};
    return sink.Write(bytes, sizeof bytes) ? EncodeStatus::kOk : EncodeStatus::kWriteFailed;
  };
  EXPECT_EQ(WriteImageFile(path, three), EncodeStatus::kOk);
  // Three bytes replace longer contents: exactly those three must remain, with nothing of the old
  // tail kept after them.
  EXPECT_EQ(Read(path), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace tomarigi::image_writer
