// Where encoders put their bytes: a growing memory buffer, a stdio file, or
// (in the DLL) a Win32 file handle. Encoders hand over whole blocks, never
// single pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace tomarigi::image_writer {

enum class EncodeStatus {
  kOk,
  kInvalidArgument,  // empty image or a null pixel pointer
  kOutOfMemory,
  kWriteFailed,    // the sink refused bytes (disk full, I/O error, ...)
  kEncoderFailed,  // the library reported an error of its own
};

const char* EncodeStatusName(EncodeStatus status);

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends the bytes; false when they could not be stored. After a failure
  // the encoder finishes without writing more and reports Failure().
  virtual bool Write(const uint8_t* data, size_t size) noexcept = 0;
  virtual EncodeStatus Failure() const noexcept { return EncodeStatus::kWriteFailed; }
};

class MemorySink final : public ByteSink {
 public:
  bool Write(const uint8_t* data, size_t size) noexcept override;
  EncodeStatus Failure() const noexcept override { return EncodeStatus::kOutOfMemory; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Writes to a FILE* the caller opened in binary mode (and closes).
class StdioSink final : public ByteSink {
 public:
  explicit StdioSink(std::FILE* file) : file_(file) {}
  bool Write(const uint8_t* data, size_t size) noexcept override;

 private:
  std::FILE* file_;
};

// Gathers small writes into blocks before they reach the sink.
class BlockWriter {
 public:
  explicit BlockWriter(ByteSink& sink, size_t block_size = 64 * 1024);
  void Write(const uint8_t* data, size_t size) noexcept;
  // Hands the rest to the sink; false if any write failed.
  bool Flush() noexcept;
  bool failed() const { return failed_; }

 private:
  ByteSink& sink_;
  std::vector<uint8_t> block_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace tomarigi::image_writer
