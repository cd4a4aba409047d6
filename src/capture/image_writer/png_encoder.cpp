#include "capture/image_writer/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include <libimagequant.h>

#include "capture/image_writer/png_chunks.h"
#include "capture/image_writer/png_deflated.h"
#include "capture/image_writer/png_filtered_image.h"

namespace tomarigi::image_writer {
namespace {

// --- libpng plumbing ---------------------------------------------------------------

// What the callbacks of one write share. libpng reports errors through
// OnError, after which it jumps back to the set-up point in WriteFrame.
struct WriteState {
  BlockWriter* writer;
  bool out_of_memory;
};

void OnError(png_structp png, png_const_charp) {
  // Returning makes libpng jump to png_jmpbuf(png).
  (void)png;
}
void OnWarning(png_structp, png_const_charp) {}

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  void* memory = std::malloc(size);
  if (memory == nullptr) static_cast<WriteState*>(png_get_mem_ptr(png))->out_of_memory = true;
  return memory;
}
void Free(png_structp, png_voidp memory) { std::free(memory); }

void WriteData(png_structp png, png_bytep data, size_t size) {
  static_cast<WriteState*>(png_get_io_ptr(png))->writer->Write(data, size);
}
void FlushData(png_structp) {}

// Produces row y of the stored image; returns the row (which may be the
// buffer it was given or the caller's own memory).
using RowProducer = const uint8_t* (*)(const void* context, int32_t y, uint8_t* buffer);

struct Frame {
  int32_t width;
  int32_t height;
  int bit_depth;
  int colour_type;
  const png_color* palette;
  int palette_size;
  PngCompression compression;
  RowProducer produce;
  const void* context;
  uint8_t* row_buffer;
};

// Everything between creating and destroying the libpng write structure.
// Only C objects live in this frame, so the jump from an error skips no
// destructor. Returns 0 on success, 1 when libpng failed.
int WriteFrame(WriteState* state, const Frame* frame) {
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning,
                                              state, Allocate, Free);
  if (png == nullptr) {
    state->out_of_memory = true;
    return 1;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    state->out_of_memory = true;
    return 1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 1;
  }
  png_set_write_fn(png, state, WriteData, FlushData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame->width),
               static_cast<png_uint_32>(frame->height), frame->bit_depth, frame->colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (frame->palette != nullptr) png_set_PLTE(png, info, frame->palette, frame->palette_size);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, frame->compression.filters);
  png_set_compression_level(png, frame->compression.level);
  png_set_compression_strategy(png, frame->compression.strategy);
  png_set_compression_mem_level(png, frame->compression.mem_level);
  png_set_compression_window_bits(png, 15);
  png_set_compression_buffer_size(png, 64 * 1024);
  png_write_info(png, info);
  for (int32_t y = 0; y < frame->height; ++y) {
    png_write_row(png, frame->produce(frame->context, y, frame->row_buffer));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

EncodeStatus RunFrame(Frame& frame, size_t row_bytes, ByteSink& sink) {
  std::unique_ptr<uint8_t[]> row_buffer(new (std::nothrow) uint8_t[row_bytes + 16]);
  if (!row_buffer) return EncodeStatus::kOutOfMemory;
  frame.row_buffer = row_buffer.get();
  BlockWriter writer(sink);
  WriteState state{&writer, false};
  const int result = WriteFrame(&state, &frame);
  if (state.out_of_memory) return EncodeStatus::kOutOfMemory;
  if (result != 0) return EncodeStatus::kEncoderFailed;
  if (!writer.Flush()) return sink.Failure();
  return EncodeStatus::kOk;
}

// --- Rows ----------------------------------------------------------------------------------

const uint8_t* ProduceRgbRow(const void* context, int32_t y, uint8_t* buffer) {
  const auto& image = *static_cast<const BgrxImage*>(context);
  ConvertRowToRgb(image.Row(y), image.width, buffer);
  return buffer;
}

// The share of pixels equal to their left neighbour, over every fourth row:
// high for screens (flat panels, text on plain ground), low for photos.
double FlatShare(const BgrxImage& image) {
  if (image.width < 2) return 1.0;
  uint64_t equal = 0;
  uint64_t total = 0;
  for (int32_t y = 0; y < image.height; y += 4) {
    const uint8_t* row = image.Row(y);
    uint32_t left = PixelColour(row);
    for (int32_t x = 1; x < image.width; ++x) {
      const uint32_t colour = PixelColour(row + 4 * x);
      equal += colour == left;
      left = colour;
    }
    total += static_cast<uint64_t>(image.width - 1);
  }
  return static_cast<double>(equal) / static_cast<double>(total);
}

struct IndexedRows {
  const uint8_t* indices;
  int32_t width;
  int bit_depth;
};

const uint8_t* ProduceIndexRow(const void* context, int32_t y, uint8_t* buffer) {
  const auto& rows = *static_cast<const IndexedRows*>(context);
  const uint8_t* source = rows.indices + static_cast<size_t>(rows.width) * static_cast<size_t>(y);
  if (rows.bit_depth == 8) return source;
  // Pack 8 / bit_depth indices into each byte, the leftmost in the high bits.
  const int per_byte = 8 / rows.bit_depth;
  uint8_t* out = buffer;
  for (int32_t x = 0; x < rows.width; x += per_byte) {
    uint8_t byte = 0;
    const int count = std::min<int32_t>(per_byte, rows.width - x);
    for (int i = 0; i < count; ++i) {
      byte |= static_cast<uint8_t>(source[x + i] << (8 - rows.bit_depth * (i + 1)));
    }
    *out++ = byte;
  }
  return buffer;
}

// --- Colour indexing ------------------------------------------------------------------

// An open-addressing table from 24-bit colours to palette indices, sized so
// that 256 colours fill at most a quarter of it.
class ColourTable {
 public:
  static constexpr int kBits = 10;
  static constexpr int kSlots = 1 << kBits;

  ColourTable() {
    keys_.fill(0);
    indices_.fill(0);
  }

  // The colour's index, adding it if new; -1 when it would be colour number
  // max_colours + 1.
  int Find(uint32_t colour, std::vector<uint32_t>& palette, int max_colours) {
    const uint32_t key = colour + 1;  // 0 marks an empty slot
    uint32_t slot = (colour * 0x9E3779B1u) >> (32 - kBits);
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return indices_[slot];
      slot = (slot + 1) & (kSlots - 1);
    }
    if (static_cast<int>(palette.size()) >= max_colours) return -1;
    const auto index = static_cast<uint8_t>(palette.size());
    palette.push_back(colour);
    keys_[slot] = key;
    indices_[slot] = index;
    return index;
  }

 private:
  std::array<uint32_t, kSlots> keys_;
  std::array<uint8_t, kSlots> indices_;
};

// --- Quantisation -------------------------------------------------------------------------

// libimagequant 2.17 converts the rows of an image of over 4 M pixels one
// at a time into a row buffer (16 bytes per pixel of width per thread) that
// it allocates anew each time it starts such a pass, losing the last one:
// measured, 65 bytes per pixel of width on every quantisation of such an
// image. The library stays loaded in the program, so each large capture
// would add to it. Its blocks come from this allocator instead, which notes
// the blocks each quantisation took on its own thread; whatever is still
// held once that quantisation's library objects are destroyed is freed then.
class LiqAllocations {
 public:
  LiqAllocations() : previous_(std::exchange(current_, this)) {}
  ~LiqAllocations() {
    current_ = previous_;
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = owners_.begin(); it != owners_.end();) {
      if (it->second != this) {
        ++it;
        continue;
      }
      std::free(it->first);
      it = owners_.erase(it);
    }
  }
  LiqAllocations(const LiqAllocations&) = delete;
  LiqAllocations& operator=(const LiqAllocations&) = delete;

  // The library's malloc and free. Blocks allocated on other threads (its
  // worker threads, if any) are not noted; frees may come from any thread.
  static void* Allocate(size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr || current_ == nullptr) return block;
    try {
      const std::lock_guard<std::mutex> lock(mutex_);
      owners_.emplace(block, current_);
    } catch (...) {  // nothing may be thrown into the library
      std::free(block);
      return nullptr;
    }
    return block;
  }
  static void Free(void* block) {
    if (block == nullptr) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      owners_.erase(block);
    }
    std::free(block);
  }

 private:
  // The library's SSE code needs 16-byte aligned rows, which malloc gives.
  static_assert(alignof(std::max_align_t) >= 16);

  LiqAllocations* previous_;
  static inline thread_local LiqAllocations* current_ = nullptr;
  static inline std::mutex mutex_;
  static inline std::unordered_map<void*, LiqAllocations*> owners_;
};

struct LiqDeleter {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
  void operator()(liq_image* image) const { liq_image_destroy(image); }
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

EncodeStatus Quantize(const BgrxImage& image, IndexedImage* out) {
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  std::vector<uint8_t> rgba;
  try {
    rgba.resize(pixels * 4);
    out->indices.resize(pixels);
    out->palette.reserve(256);
  } catch (const std::bad_alloc&) {
    return EncodeStatus::kOutOfMemory;
  }
  uint8_t* to = rgba.data();
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* from = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, from += 4, to += 4) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 255;
    }
  }
  // Declared before the library's objects: destroyed after them.
  const LiqAllocations allocations;
  std::unique_ptr<liq_attr, LiqDeleter> attr(
      liq_attr_create_with_allocator(LiqAllocations::Allocate, LiqAllocations::Free));
  if (!attr) return EncodeStatus::kOutOfMemory;
  liq_set_max_colors(attr.get(), 256);
  std::unique_ptr<liq_image, LiqDeleter> liq_image(
      liq_image_create_rgba(attr.get(), rgba.data(), image.width, image.height, 0));
  if (!liq_image) return EncodeStatus::kOutOfMemory;
  liq_result* raw_result = nullptr;
  const liq_error quantized = liq_image_quantize(liq_image.get(), attr.get(), &raw_result);
  std::unique_ptr<liq_result, LiqDeleter> result(raw_result);
  if (quantized == LIQ_OUT_OF_MEMORY) return EncodeStatus::kOutOfMemory;
  if (quantized != LIQ_OK || !result) return EncodeStatus::kEncoderFailed;
  liq_set_dithering_level(result.get(), 1.0f);
  const liq_error remapped =
      liq_write_remapped_image(result.get(), liq_image.get(), out->indices.data(), pixels);
  if (remapped == LIQ_OUT_OF_MEMORY) return EncodeStatus::kOutOfMemory;
  if (remapped != LIQ_OK) return EncodeStatus::kEncoderFailed;
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color& c = palette->entries[i];
    out->palette.push_back(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
                           c.b);
  }
  return EncodeStatus::kOk;
}

}  // namespace

PngMode PngModeFromByte(uint8_t mode) {
  switch (mode) {
    case 1: return PngMode::kFast;
    case 2: return PngMode::kQuantized;
    default: return PngMode::kNormal;
  }
}

// The settings below were chosen with bench/image_writer/png_settings_sweep
// on screenshots of Wine programs and a photo-like image (1280x1024):
//  - Screens (streamed here when too large for libdeflate, see below)
//    compress best unfiltered with zlib's best setting (memory level
//    5: 1 to 2 % smaller than 8 or 9, no slower); photos best
//    with the Paeth filter and zlib's run-length strategy, which is also
//    several times faster than its default matching on such data.
//  - The fast mode, streamed (captures past the memory budget): the Up
//    filter with run-length encoding (levels 1 to 3 of zlib's default
//    matching make files twice as large on screens), memory level 5: its
//    smaller blocks made screens 20 % smaller and faster. Captures within
//    the budget go to libdeflate at kFastLevel instead (png_deflated.h).
//  - Palette images: the palette sorted by colour value (which alone made
//    screens up to 7 % smaller), unfiltered, zlib level 8 in mode 0 (level 9
//    took twice the time for 1 to 3 % less) and 9 in mode 2, both with memory
//    level 5 (slightly smaller than 8 or 9); run-length encoding in the fast
//    mode. In mode 0 the rows are compressed whole by zlib instead, its
//    search reaching just past one row (png_deflated.h: PaletteChain), and
//    filtered by the minimum sum where a trial prefers that (as optipng -o2
//    tries both): on a window of framed panels 11 % smaller than
//    unfiltered. Palette images too large for memory keep level 8 (9
//    filtered) through libpng.
//  - Screen-like truecolour images in the normal mode go to libdeflate
//    instead (bench/image_writer/png_deflate_sweep, png_candidate_sweep), at
//    level 7, filtered as png_deflated.h tells: unfiltered or by the fewest
//    pairs, whichever a trial on half the rows prefers; shading by the least
//    entropy. On the corpus of 30 images that made files of 0.88 to 1.05
//    times optipng -o2 at 0.7 to 0.95 times the time of libpng's defaults,
//    except dense text on a plain ground and grids (1.09 to 1.12 times):
//    there optipng's zlib level 9 wins by following up to 4096 earlier
//    places of each 3-byte string, which always reaches the row above, at
//    2 to 5 times libpng's time (cut to 2048, its gain was gone; libdeflate
//    matched it only at level 12, at 20 times). On photos libdeflate's
//    levels up to 9 were 10 % larger than zlib's run-length encoding after
//    the Paeth filter, which stays.
PngCompression TruecolourCompression(PngMode mode, bool flat) {
  if (mode == PngMode::kFast) return {PNG_FILTER_UP, 6, Z_RLE, 5};
  if (flat) return {PNG_FILTER_NONE, 9, Z_DEFAULT_STRATEGY, 5};
  return {PNG_FILTER_PAETH, 6, Z_RLE, 9};
}

PngCompression PaletteCompression(PngMode mode, bool filtered) {
  switch (mode) {
    case PngMode::kFast: return {PNG_FILTER_NONE, 6, Z_RLE, 9};
    case PngMode::kNormal:
      if (filtered) return {PNG_ALL_FILTERS, 9, Z_DEFAULT_STRATEGY, 5};
      return {PNG_FILTER_NONE, 8, Z_DEFAULT_STRATEGY, 5};
    case PngMode::kQuantized: break;
  }
  return {PNG_FILTER_NONE, 9, Z_DEFAULT_STRATEGY, 5};
}

void SortPalette(IndexedImage* image) {
  const size_t colours = image->palette.size();
  std::array<uint8_t, 256> order{};
  for (size_t i = 0; i < colours; ++i) order[i] = static_cast<uint8_t>(i);
  std::sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(colours),
            [&](uint8_t a, uint8_t b) { return image->palette[a] < image->palette[b]; });
  std::array<uint8_t, 256> new_index{};
  std::vector<uint32_t> sorted(colours);
  for (size_t i = 0; i < colours; ++i) {
    new_index[order[i]] = static_cast<uint8_t>(i);
    sorted[i] = image->palette[order[i]];
  }
  image->palette = std::move(sorted);
  for (uint8_t& index : image->indices) index = new_index[index];
}

bool IsFlat(const BgrxImage& image) { return FlatShare(image) >= kFlatShareOfScreens; }

bool IndexColours(const BgrxImage& image, int max_colours, IndexedImage* out) {
  max_colours = std::clamp(max_colours, 1, 256);
  out->palette.clear();
  out->indices.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  ColourTable table;
  uint8_t* to = out->indices.data();
  uint32_t last_colour = PixelColour(image.Row(0));
  int last_index = table.Find(last_colour, out->palette, max_colours);
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* from = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, from += 4) {
      const uint32_t colour = PixelColour(from);
      if (colour != last_colour) {
        const int index = table.Find(colour, out->palette, max_colours);
        if (index < 0) return false;
        last_colour = colour;
        last_index = index;
      }
      *to++ = static_cast<uint8_t>(last_index);
    }
  }
  return true;
}

int PaletteBitDepth(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

EncodeStatus WriteTruecolourPng(const BgrxImage& image, const PngCompression& compression,
                                ByteSink& sink) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  Frame frame{image.width,   image.height, 8,      PNG_COLOR_TYPE_RGB, nullptr, 0, compression,
              ProduceRgbRow, &image,       nullptr};
  return RunFrame(frame, static_cast<size_t>(image.width) * 3, sink);
}

EncodeStatus WritePalettePng(const IndexedImage& image, int32_t width, int32_t height,
                             const PngCompression& compression, ByteSink& sink) {
  if (width <= 0 || height <= 0 || image.palette.empty() || image.palette.size() > 256 ||
      image.indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return EncodeStatus::kInvalidArgument;
  }
  std::array<png_color, 256> palette{};
  for (size_t i = 0; i < image.palette.size(); ++i) {
    palette[i] = {static_cast<png_byte>(image.palette[i] >> 16),
                  static_cast<png_byte>(image.palette[i] >> 8),
                  static_cast<png_byte>(image.palette[i])};
  }
  const int bit_depth = PaletteBitDepth(image.palette.size());
  const IndexedRows rows{image.indices.data(), width, bit_depth};
  Frame frame{width,          height,
              bit_depth,      PNG_COLOR_TYPE_PALETTE,
              palette.data(), static_cast<int>(image.palette.size()),
              compression,    ProduceIndexRow,
              &rows,          nullptr};
  return RunFrame(frame, static_cast<size_t>(width), sink);
}

EncodeStatus EncodePng(const BgrxImage& image, PngMode mode, ByteSink& sink) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  if (image.width > static_cast<int32_t>(PNG_UINT_31_MAX) / 4)
    return EncodeStatus::kInvalidArgument;
  IndexedImage indexed;
  try {
    if (IndexColours(image, 256, &indexed)) {
      if (mode != PngMode::kFast) SortPalette(&indexed);
      const int depth = PaletteBitDepth(indexed.palette.size());
      const bool filtered =
          mode == PngMode::kNormal &&
          PaletteFiltersPay(indexed.indices.data(), image.width, image.height, depth);
      if (mode == PngMode::kNormal) {
        CompressedBytes stream;
        const EncodeStatus deflated = DeflatePalette(indexed.indices.data(), image.width,
                                                     image.height, depth, filtered, &stream);
        if (deflated == EncodeStatus::kOk) {
          const PngHeader header{static_cast<uint32_t>(image.width),
                                 static_cast<uint32_t>(image.height), static_cast<uint8_t>(depth),
                                 3};
          return WritePngChunks(header, indexed.palette, stream.bytes.get(), stream.size, sink);
        }
        // Too large to hold whole, or no memory for it: streamed below.
        if (deflated != EncodeStatus::kOutOfMemory) return deflated;
      }
      return WritePalettePng(indexed, image.width, image.height, PaletteCompression(mode, filtered),
                             sink);
    }
    if (mode == PngMode::kQuantized) {
      indexed = IndexedImage{};
      const EncodeStatus quantized = Quantize(image, &indexed);
      if (quantized != EncodeStatus::kOk) return quantized;
      SortPalette(&indexed);
      return WritePalettePng(indexed, image.width, image.height, PaletteCompression(mode), sink);
    }
  } catch (const std::bad_alloc&) {
    return EncodeStatus::kOutOfMemory;
  }
  indexed = IndexedImage{};  // the truecolour path needs no indices
  const bool flat = mode != PngMode::kFast && IsFlat(image);
  const bool whole = FitsDeflatedBudget(image.width, image.height);
  if (whole && (mode == PngMode::kFast || (flat && mode == PngMode::kNormal))) {
    CompressedBytes stream;
    const EncodeStatus deflated =
        mode == PngMode::kFast
            ? DeflateTruecolour(image, {PngFilterChoice::kUp, kFastLevel}, &stream)
            : DeflateScreen(image, &stream);
    if (deflated == EncodeStatus::kOk) return WriteDeflatedTruecolourPng(image, stream, sink);
    // No memory for the filtered image or its compressed copy: the stream
    // below needs only a few rows at a time (as it does for captures past
    // the budget, which never get here).
    if (deflated != EncodeStatus::kOutOfMemory) return deflated;
  }
  return WriteTruecolourPng(image, TruecolourCompression(mode, flat), sink);
}

}  // namespace tomarigi::image_writer
