// Decoders for checking the encoders' files: libpng's and libjpeg's own read
// APIs, independent of the encoder code under test.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tomarigi::image_writer::testing {

struct DecodedImage {
  bool ok = false;
  std::string error;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // width * height RGB triples, rows top-down
  // PNG: the stored layout.
  int bit_depth = 0;
  int colour_type = -1;  // 2 RGB, 3 palette
  int palette_size = 0;
  // JPEG: the start-of-frame marker (0xC0 baseline, 0xC2 progressive).
  int frame_marker = 0;
  // JPEG: each component's horizontal and vertical sampling factors, as
  // the frame header stores them (luma first; {2,2},{1,1},{1,1} is 4:2:0).
  std::vector<std::pair<int, int>> sampling;
};

DecodedImage DecodePng(const std::vector<uint8_t>& bytes);
DecodedImage DecodeJpeg(const std::vector<uint8_t>& bytes);

// Peak signal-to-noise ratio of two equally sized RGB buffers, in dB
// (infinite for identical ones).
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// The largest difference of any one channel value.
int MaxChannelError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace tomarigi::image_writer::testing
