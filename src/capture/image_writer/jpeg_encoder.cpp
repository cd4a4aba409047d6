#include "capture/image_writer/jpeg_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tomarigi::image_writer {
namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps
// back to the set-up point in Compress.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  int code;
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->code = errors->base.msg_code;
  std::longjmp(errors->jump, 1);
}
void OnMessage(j_common_ptr, int) {}  // warnings and traces stay silent

// The destination: a block that is handed to the sink when full. A sink
// failure is remembered and the rest of the output dropped, so libjpeg
// finishes normally.
struct Destination {
  jpeg_destination_mgr base;
  ByteSink* sink;
  std::vector<uint8_t>* block;
  bool failed;
};

void InitDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  destination->base.next_output_byte = destination->block->data();
  destination->base.free_in_buffer = destination->block->size();
}
boolean EmptyOutputBuffer(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  // libjpeg calls this only with a full block (free_in_buffer is stale).
  if (!destination->failed) {
    destination->failed =
        !destination->sink->Write(destination->block->data(), destination->block->size());
  }
  InitDestination(info);
  return TRUE;
}
void TermDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  const size_t used = destination->block->size() - destination->base.free_in_buffer;
  if (!destination->failed && used > 0) {
    destination->failed = !destination->sink->Write(destination->block->data(), used);
  }
}

// Everything between jpeg_create_compress and jpeg_destroy_compress. Only C
// objects live in this frame, so the jump from OnError skips no destructor.
int Compress(jpeg_compress_struct* info, ErrorManager* errors, Destination* destination,
             const BgrxImage& image, const JpegOptions& options, JSAMPROW* rows) {
  info->err = jpeg_std_error(&errors->base);
  errors->base.error_exit = OnError;
  errors->base.emit_message = OnMessage;
  errors->code = 0;
  if (setjmp(errors->jump)) {
    jpeg_destroy_compress(info);
    return errors->code == 0 ? -1 : errors->code;
  }
  jpeg_create_compress(info);
  destination->base.init_destination = InitDestination;
  destination->base.empty_output_buffer = EmptyOutputBuffer;
  destination->base.term_destination = TermDestination;
  info->dest = &destination->base;

  info->image_width = static_cast<JDIMENSION>(image.width);
  info->image_height = static_cast<JDIMENSION>(image.height);
  info->input_components = 4;
  info->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(info);
  const int quality = ClampJpegQuality(options.quality);
  jpeg_set_quality(info, quality, TRUE);
  if (quality >= kFullChromaQuality) {
    // jpeg_set_defaults subsamples the colour components 2x2 through the
    // luma's factors; 1x1 keeps every component at full resolution.
    info->comp_info[0].h_samp_factor = 1;
    info->comp_info[0].v_samp_factor = 1;
  }
  info->optimize_coding = TRUE;
  if (options.progressive) jpeg_simple_progression(info);

  jpeg_start_compress(info, TRUE);
  while (info->next_scanline < info->image_height) {
    jpeg_write_scanlines(info, rows + info->next_scanline,
                         info->image_height - info->next_scanline);
  }
  jpeg_finish_compress(info);
  jpeg_destroy_compress(info);
  return 0;
}

}  // namespace

int ClampJpegQuality(int quality) { return std::clamp(quality, 1, 100); }

EncodeStatus EncodeJpeg(const BgrxImage& image, const JpegOptions& options, ByteSink& sink) {
  if (image.Empty() || image.pixels == nullptr) return EncodeStatus::kInvalidArgument;
  // JPEG stores sizes in 16 bits.
  if (image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
    return EncodeStatus::kInvalidArgument;
  }
  std::vector<JSAMPROW> rows;
  std::vector<uint8_t> block;
  try {
    rows.resize(static_cast<size_t>(image.height));
    block.resize(64 * 1024);
  } catch (const std::bad_alloc&) {
    return EncodeStatus::kOutOfMemory;
  }
  for (int32_t y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<JSAMPROW>(image.Row(y));

  jpeg_compress_struct info{};
  ErrorManager errors{};
  Destination destination{};
  destination.sink = &sink;
  destination.block = &block;
  const int result = Compress(&info, &errors, &destination, image, options, rows.data());
  if (result == JERR_OUT_OF_MEMORY) return EncodeStatus::kOutOfMemory;
  if (result != 0) return EncodeStatus::kEncoderFailed;
  if (destination.failed) return sink.Failure();
  return EncodeStatus::kOk;
}

}  // namespace tomarigi::image_writer
