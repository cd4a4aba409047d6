#include "capture/image_writer/png_deflated.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "capture/image_writer/png_chunks.h"
#include "capture/image_writer/png_filtered_image.h"

namespace tomarigi::image_writer {
namespace {

// The trial: the filtered rows in bands of kBandRows rows, every other band
// (half the image), each band compressed on its own at kTrialLevel.
// Measured on the truecolour images of the corpus (screens, photos,
// gradients, up to 3840x2160) against the choice the whole image at the
// real level would make: this
// sample chose within 1.7 % of the better filtering on every image (a text
// page, where the two differ by that much); a quarter (bands of 32 every 128
// rows) chose wrong by 7 % on a control panel, bands of 128 every 512 by
// 13 % on a web page. Level 6 chose within 0.6 % at a third more time.
constexpr int32_t kBandRows = 64;
constexpr int kTrialLevel = 4;
// The palette trial runs at level 8: below it, deflate finds too few of the
// long runs of unfiltered indices, and level 4 or 7 preferred the filters
// on a console window where they made the file 9 % larger.
constexpr int kPaletteTrialLevel = 8;

int32_t RowsOfBand(int32_t top, int32_t height) { return std::min(kBandRows, height - top); }

// The share of pixels (every fourth row) that differ from the pixel to their
// left or above by 1 to 3 levels at most in each colour: shading. Measured:
// 0.33 on a desktop of gradients, at most 0.085 on screens of windows and
// slides (0.96 on a photo, which does not come here). Above kSmoothShare the rows are
// filtered by the least entropy: on the gradients 19 % smaller than by the
// fewest pairs, where on screens of windows it was up to 7 % larger.
constexpr double kSmoothShare = 0.15;

bool Slight(const uint8_t* pixel, const uint8_t* neighbour) {
  bool differs = false;
  for (int channel = 0; channel < 3; ++channel) {
    const int difference = std::abs(pixel[channel] - neighbour[channel]);
    if (difference > 3) return false;
    differs = differs || difference != 0;
  }
  return differs;
}

double SmoothShare(const BgrxImage& image) {
  uint64_t smooth = 0;
  uint64_t total = 0;
  for (int32_t y = 1; y < image.height; y += 4) {
    const uint8_t* row = image.Row(y);
    const uint8_t* above = image.Row(y - 1);
    uint32_t left = PixelColour(row);
    for (int32_t x = 1; x < image.width; ++x) {
      const uint8_t* pixel = row + 4 * x;
      const uint32_t colour = PixelColour(pixel);
      // Most pixels of a screen repeat both neighbours.
      if (colour != left || colour != PixelColour(above + 4 * x)) {
        smooth += Slight(pixel, pixel - 4) || Slight(pixel, above + 4 * x);
      }
      left = colour;
    }
    total += static_cast<uint64_t>(image.width - 1);
  }
  return total == 0 ? 0.0 : static_cast<double>(smooth) / static_cast<double>(total);
}

}  // namespace

bool FitsDeflatedBudget(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  // Computed in steps that cannot overflow: rows of at most 2^31 pixels.
  const size_t row = PngRowBytes(width, 24) + 1;
  return static_cast<size_t>(height) <= kMaxDeflatedImageBytes / row;
}

EncodeStatus DeflateScreen(const BgrxImage& image, CompressedBytes* out, PngFilterChoice* chosen) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  if (!FitsDeflatedBudget(image.width, image.height)) return EncodeStatus::kOutOfMemory;
  const size_t row = FilteredImageSize(image.width, 1, 24);
  FilteredImage filtered;
  filtered.size = row * static_cast<size_t>(image.height);
  filtered.bytes.reset(new (std::nothrow) uint8_t[filtered.size]);
  if (!filtered.bytes) return EncodeStatus::kOutOfMemory;
  auto rows_at = [&](int32_t y) { return filtered.bytes.get() + row * static_cast<size_t>(y); };

  // Shading: by the least entropy, without a trial (unfiltered rows came
  // out 17 % larger on the gradients, and the trial took a sixth of the time).
  if (SmoothShare(image) >= kSmoothShare) {
    const EncodeStatus status =
        FilterTruecolourRows(image, 0, image.height, PngFilterChoice::kLeastEntropy, rows_at(0));
    if (status != EncodeStatus::kOk) return status;
    if (chosen != nullptr) *chosen = PngFilterChoice::kLeastEntropy;
    return DeflateZlib(filtered.bytes.get(), filtered.size, kScreenLevel, out);
  }
  // The trial: the sample's bands by the fewest pairs (in place, kept if
  // that wins) and unfiltered (in a band of their own), each band
  // compressed on its own: their rows lie further apart than deflate looks
  // back.
  uint64_t by_pairs = 0;
  uint64_t unfiltered = 0;
  {
    const size_t band_bytes = static_cast<size_t>(std::min(kBandRows, image.height)) * row;
    DeflatedSizes sizes(kTrialLevel, band_bytes);
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[band_bytes]);
    if (!sizes.Valid() || !band) return EncodeStatus::kOutOfMemory;
    for (int32_t top = 0; top < image.height; top += 2 * kBandRows) {
      const int32_t count = RowsOfBand(top, image.height);
      const size_t bytes = static_cast<size_t>(count) * row;
      EncodeStatus status =
          FilterTruecolourRows(image, top, count, PngFilterChoice::kFewestPairs, rows_at(top));
      if (status == EncodeStatus::kOk) {
        status = FilterTruecolourRows(image, top, count, PngFilterChoice::kNone, band.get());
      }
      if (status != EncodeStatus::kOk) return status;
      by_pairs += sizes.Of(rows_at(top), bytes);
      unfiltered += sizes.Of(band.get(), bytes);
    }
  }
  // The rest: the bands between the sample's, or every row unfiltered.
  const PngFilterChoice choice =
      unfiltered <= by_pairs ? PngFilterChoice::kNone : PngFilterChoice::kFewestPairs;
  if (choice == PngFilterChoice::kNone) {
    const EncodeStatus status = FilterTruecolourRows(image, 0, image.height, choice, rows_at(0));
    if (status != EncodeStatus::kOk) return status;
  } else {
    for (int32_t top = kBandRows; top < image.height; top += 2 * kBandRows) {
      const EncodeStatus status =
          FilterTruecolourRows(image, top, RowsOfBand(top, image.height), choice, rows_at(top));
      if (status != EncodeStatus::kOk) return status;
    }
  }
  if (chosen != nullptr) *chosen = choice;
  return DeflateZlib(filtered.bytes.get(), filtered.size, kScreenLevel, out);
}

bool PaletteFiltersPay(const uint8_t* indices, int32_t width, int32_t height, int bit_depth) {
  if (indices == nullptr || width <= 0 || height <= 0) return false;
  const size_t row = FilteredImageSize(width, 1, bit_depth);
  const size_t band_bytes = static_cast<size_t>(std::min(kBandRows, height)) * row;
  DeflatedSizes sizes(kPaletteTrialLevel, band_bytes);
  if (!sizes.Valid()) return false;
  uint64_t unfiltered = 0;
  uint64_t filtered = 0;
  for (int32_t top = 0; top < height; top += 4 * kBandRows) {
    const uint8_t* band = indices + static_cast<size_t>(width) * static_cast<size_t>(top);
    const int32_t count = RowsOfBand(top, height);
    for (const PngFilterChoice choice : {PngFilterChoice::kNone, PngFilterChoice::kMinimumSum}) {
      FilteredImage rows;
      if (FilterIndices(band, width, count, bit_depth, choice, &rows) != EncodeStatus::kOk) {
        return false;
      }
      (choice == PngFilterChoice::kNone ? unfiltered : filtered) +=
          sizes.Of(rows.bytes.get(), rows.size);
    }
  }
  return filtered < unfiltered;
}

int PaletteChain(size_t row_bytes) {
  // The rows' filter type bytes count too.
  return static_cast<int>(std::clamp<size_t>(row_bytes + 1, 1024, 4096));
}

EncodeStatus DeflatePalette(const uint8_t* indices, int32_t width, int32_t height, int bit_depth,
                            bool filtered, CompressedBytes* out) {
  if (indices == nullptr || width <= 0 || height <= 0) return EncodeStatus::kInvalidArgument;
  const size_t row = PngRowBytes(width, bit_depth) + 1;
  if (static_cast<size_t>(height) > kMaxDeflatedImageBytes / row) return EncodeStatus::kOutOfMemory;
  FilteredImage rows;
  const EncodeStatus status =
      FilterIndices(indices, width, height, bit_depth,
                    filtered ? PngFilterChoice::kMinimumSum : PngFilterChoice::kNone, &rows);
  if (status != EncodeStatus::kOk) return status;
  return DeflateZlibBest(rows.bytes.get(), rows.size, PaletteChain(row - 1), out);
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
