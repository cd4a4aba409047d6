// The chunks of a PNG file around its compressed image data: the signature,
// IHDR, PLTE, the data split into IDAT chunks, and IEND, each with its
// length and CRC-32. Each chunk reaches the sink in one write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

struct PngHeader {
  uint32_t width;
  uint32_t height;
  uint8_t bit_depth;    // 1, 2, 4 or 8
  uint8_t colour_type;  // 2 truecolour, 3 palette
};

// Bytes of image data per IDAT chunk: decoders read them as they come, so
// the size matters little beyond the 12 bytes each chunk adds; this keeps
// every write to the sink at a block of 256 KiB.
inline constexpr size_t kIdatChunkSize = 256 * 1024 - 12;

// Writes a whole PNG file: signature, IHDR, PLTE (when palette is not
// empty; colours as 0x00RRGGBB), the zlib stream in IDAT chunks of at most
// idat_chunk_size bytes, IEND. kOk, the sink's failure, or kOutOfMemory.
EncodeStatus WritePngChunks(const PngHeader& header, const std::vector<uint32_t>& palette,
                            const uint8_t* zlib_stream, size_t zlib_size, ByteSink& sink,
                            size_t idat_chunk_size = kIdatChunkSize);

}  // namespace tomarigi::image_writer
