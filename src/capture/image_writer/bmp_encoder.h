// The BMP files the program writes: 24 bits per pixel, rows bottom-up,
// uncompressed, a 40-byte information header and one all-zero colour-table
// entry, so the pixels start at byte 58. Each row holds width blue, green,
// red triples padded with zeros to a multiple of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

inline constexpr uint32_t kBmpPixelOffset = 58;

// Bytes in one stored row: 3 * width rounded up to a multiple of 4.
constexpr size_t BmpRowSize(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) / 4 * 4; }

// The whole file's size; 0 when width or height is not positive.
size_t BmpFileSize(int32_t width, int32_t height);

// The file's bytes; empty when the image is empty (nothing to write).
std::vector<uint8_t> EncodeBmp(const BgrxImage& image);

// Fills out[0, BmpFileSize) with the file's bytes.
void EncodeBmpInto(const BgrxImage& image, uint8_t* out);

// Writes the file to a sink in blocks of about kBmpBlockBytes. An empty
// image writes nothing and succeeds.
inline constexpr size_t kBmpBlockBytes = 256 * 1024;
EncodeStatus WriteBmp(const BgrxImage& image, ByteSink& sink);

}  // namespace tomarigi::image_writer
