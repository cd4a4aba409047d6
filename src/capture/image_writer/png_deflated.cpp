#include "capture/image_writer/png_deflated.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "capture/image_writer/png_chunks.h"
#include "capture/image_writer/png_filtered_image.h"

namespace tomarigi::image_writer {
namespace {

// The sample: bands of kBandRows rows, one every kBandSpacing rows (a
// quarter of the image, all of it up to 128 rows). Measured on the corpus:
// bands this tall keep enough of the repetition between distant rows that
// the smaller of the two choices on the sample was the smaller on the whole
// image wherever the two differed by more than 5 %; bands of 16 rows (an
// eighth) chose wrong on two screens of five.
constexpr int32_t kBandRows = 128;
constexpr int32_t kBandSpacing = 512;
// The trial level: the fastest, whose ranking of the two choices matched
// that of the real level as often as level 4 or 6 did. Ranked at the real
// level (7) instead, the sample preferred unfiltered rows on four shaded
// screens where the whole image came out 5 to 15 % smaller by the minimum
// sum; at level 1 it chose wrong by more than 1 % on one screen of 14, a
// file manager window (by 4 %).
constexpr int kTrialLevel = 1;

// The sample filtered one way and its compressed size at a level.
class Trial {
 public:
  Trial(const BgrxImage& sample, PngFilterChoice choice) : choice_(choice) {
    ok_ = FilterTruecolour(sample, choice, &filtered_) == EncodeStatus::kOk;
  }
  PngFilterChoice choice() const { return choice_; }
  size_t CompressedSize(int level) const {
    CompressedBytes compressed;
    if (!ok_ || DeflateZlib(filtered_.bytes.get(), filtered_.size, level, &compressed) !=
                    EncodeStatus::kOk) {
      return SIZE_MAX;
    }
    return compressed.size;
  }

 private:
  PngFilterChoice choice_;
  FilteredImage filtered_;
  bool ok_ = false;
};

}  // namespace

bool FitsDeflatedBudget(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  // Computed in steps that cannot overflow: rows of at most 2^31 pixels.
  const size_t row = PngRowBytes(width, 24) + 1;
  return static_cast<size_t>(height) <= kMaxDeflatedImageBytes / row;
}

DeflatedSettings ChooseScreenSettings(const BgrxImage& image) {
  const DeflatedSettings fallback{PngFilterChoice::kMinimumSum, kScreenLevel};
  if (image.Empty() || image.pixels == nullptr) return fallback;
  // The bands side by side in one image of their own (small images whole).
  std::vector<uint8_t> sample;
  int32_t sample_rows = 0;
  const auto row_bytes = static_cast<size_t>(image.width) * 4;
  try {
    const int32_t bands = (image.height + kBandSpacing - 1) / kBandSpacing;
    sample.resize(row_bytes * static_cast<size_t>(bands) * kBandRows);
    for (int32_t top = 0; top < image.height; top += kBandSpacing) {
      for (int32_t y = top; y < std::min(top + kBandRows, image.height); ++y, ++sample_rows) {
        std::memcpy(sample.data() + row_bytes * static_cast<size_t>(sample_rows), image.Row(y),
                    row_bytes);
      }
    }
  } catch (const std::bad_alloc&) {
    return fallback;
  }
  const BgrxImage view{sample.data(), image.width, sample_rows, static_cast<ptrdiff_t>(row_bytes)};
  const Trial unfiltered(view, PngFilterChoice::kNone);
  const Trial minimum_sum(view, PngFilterChoice::kMinimumSum);
  const bool unfiltered_wins =
      unfiltered.CompressedSize(kTrialLevel) <= minimum_sum.CompressedSize(kTrialLevel);
  DeflatedSettings settings = fallback;
  settings.filters = unfiltered_wins ? unfiltered.choice() : minimum_sum.choice();
  return settings;
}

EncodeStatus DeflateTruecolour(const BgrxImage& image, const DeflatedSettings& settings,
                               CompressedBytes* out) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  if (!FitsDeflatedBudget(image.width, image.height)) return EncodeStatus::kOutOfMemory;
  FilteredImage filtered;
  const EncodeStatus status = FilterTruecolour(image, settings.filters, &filtered);
  if (status != EncodeStatus::kOk) return status;
  return DeflateZlib(filtered.bytes.get(), filtered.size, settings.level, out);
}

EncodeStatus WriteDeflatedTruecolourPng(const BgrxImage& image, const CompressedBytes& stream,
                                        ByteSink& sink) {
  if (image.Empty() || stream.bytes == nullptr) return EncodeStatus::kInvalidArgument;
  const PngHeader header{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), 8,
                         2};
  return WritePngChunks(header, {}, stream.bytes.get(), stream.size, sink);
}

}  // namespace tomarigi::image_writer
