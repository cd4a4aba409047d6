/*
 * Decodes PNG and JPEG bytes held in memory into top-down RGB triples, so the encoder tests can
 * check their output with libpng's and libjpeg's own readers. Each decoder first reads layout
 * facts straight from the raw bytes (PNG bit depth, colour type and palette size; the JPEG
 * start-of-frame marker), then hands the whole buffer to the library. A failure comes back as ok
 * false with a message in error, not as an abort: libjpeg's fatal errors jump back into ReadJpeg.
 * Psnr and MaxChannelError then compare a decoded buffer with the source pixels.
 */
#include "image_decoders.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <jpeglib.h>

namespace tomarigi::image_writer::testing {
namespace {

uint32_t BigEndian32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
         static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// base must stay the first member: libjpeg hands back only the err pointer, and OnJpegError casts
// that pointer to the whole struct to reach the jump buffer and the message.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->base.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Only C objects in this frame: the error jump skips no destructor.
bool ReadJpeg(const std::vector<uint8_t>& bytes, DecodedImage* out, JpegErrors* errors,
              jpeg_decompress_struct* info) {
  info->err = jpeg_std_error(&errors->base);
  errors->base.error_exit = OnJpegError;
  // Nonzero only after a libjpeg error raised in any of the calls below; the struct is destroyed
  // here so its allocations are released before reporting failure.
  if (setjmp(errors->jump)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(info, TRUE);
  for (int i = 0; i < info->num_components; ++i) {
    out->sampling.emplace_back(info->comp_info[i].h_samp_factor, info->comp_info[i].v_samp_factor);
  }
  info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
  out->width = static_cast<int32_t>(info->output_width);
  out->height = static_cast<int32_t>(info->output_height);
  out->rgb.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 3);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = out->rgb.data() +
                   static_cast<size_t>(info->output_scanline) * static_cast<size_t>(out->width) * 3;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  jpeg_destroy_decompress(info);
  return true;
}

}  // namespace

DecodedImage DecodePng(const std::vector<uint8_t>& bytes) {
  DecodedImage out;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes is the least that holds the signature (8), IHDR's length and type (8), its 13 data
  // bytes and its CRC (4); bit depth and colour type follow the width and height at offsets 24 and
  // 25.
  if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
    out.error = "no PNG signature and IHDR";
    return out;
  }
  out.bit_depth = bytes[24];
  out.colour_type = bytes[25];
  // The PLTE chunk, if any, follows IHDR (13 data bytes + 12 of framing).
  size_t at = 8 + 25;
  while (at + 8 <= bytes.size()) {
    const uint32_t length = BigEndian32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (type == "PLTE") out.palette_size = static_cast<int>(length / 3);
    if (type == "IDAT" || type == "IEND") break;
    at += 12 + length;
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = image.message;
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.ok = true;
  return out;
}

DecodedImage DecodeJpeg(const std::vector<uint8_t>& bytes) {
  DecodedImage out;
  // Walk the markers up to the first start of frame.
  for (size_t at = 2; at + 4 <= bytes.size() && bytes[at] == 0xFF;) {
    const uint8_t marker = bytes[at + 1];
    // The start-of-frame markers lie in this range, less three codes in it that are not frames.
    // The walk starts after the two-byte start of image, each segment's length counts its own two
    // bytes, and a byte other than 0xFF ends the walk with frame_marker left 0.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      out.frame_marker = marker;
      break;
    }
    at += 2 + (static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
  }
  JpegErrors errors{};
  jpeg_decompress_struct info{};
  if (!ReadJpeg(bytes, &out, &errors, &info)) {
    out.error = errors.message;
    return out;
  }
  out.ok = true;
  return out;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0.0;
  double squared = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    squared += d * d;
  }
  if (squared == 0.0) return std::numeric_limits<double>::infinity();
  const double mse = squared / static_cast<double>(a.size());
  // Example: every channel off by 1 gives an error of 1 and 10 * log10(65025), about 48.1 dB.
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

int MaxChannelError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // 256 is one more than any real channel difference, so a size mismatch fails any bound; equal
  // empty buffers give 0.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
  return worst;
}

}  // namespace tomarigi::image_writer::testing
