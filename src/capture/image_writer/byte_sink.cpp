/*
 * Implements the sinks' writes and the block gatherer. MemorySink turns allocation failures into a
 * false return, StdioSink passes bytes to fwrite through WriteInChunks, and BlockWriter copies
 * small writes into its block and hands the block to the sink when the next write would not fit.
 * Once any sink write fails, BlockWriter drops every later byte and Flush reports false.
 */
#include "capture/image_writer/byte_sink.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/chunked_write.h"

namespace tomarigi::image_writer {

const char* EncodeStatusName(EncodeStatus status) {
  switch (status) {
    case EncodeStatus::kOk: return "ok";
    case EncodeStatus::kInvalidArgument: return "invalid argument";
    case EncodeStatus::kOutOfMemory: return "out of memory";
    case EncodeStatus::kWriteFailed: return "write failed";
    case EncodeStatus::kEncoderFailed: return "encoder failed";
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to
  // EncodeStatus.
  return "unknown";
}

bool MemorySink::Write(const uint8_t* data, size_t size) noexcept {
  try {
    // Both exceptions insert can throw on exhaustion are caught so Write keeps its noexcept
    // promise.
    bytes_.insert(bytes_.end(), data, data + size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool StdioSink::Write(const uint8_t* data, size_t size) noexcept {
  // fwrite takes less than it was given only when it failed.
  return WriteInChunks(data, size, [this](const char* bytes, size_t count, size_t& taken) {
           taken = std::fwrite(bytes, 1, count, file_);
           return taken == count;
         }) == ChunkedWriteResult::kComplete;
}

BlockWriter::BlockWriter(ByteSink& sink, size_t block_size) : sink_(sink) {
  try {
    block_.resize(block_size);
  } catch (const std::bad_alloc&) {
    block_.clear();  // every write then goes straight to the sink
  }
}

void BlockWriter::Write(const uint8_t* data, size_t size) noexcept {
  if (failed_) return;
  // With a 64 KiB block holding 60 KiB, an 8 KiB write flushes the 60 KiB and then lands in the
  // emptied block; a write of 64 KiB or more bypasses the block.
  if (used_ + size > block_.size()) {
    if (!Flush()) return;
    if (size >= block_.size()) {
      failed_ = !sink_.Write(data, size);
      return;
    }
  }
  std::memcpy(block_.data() + used_, data, size);
  used_ += size;
}

bool BlockWriter::Flush() noexcept {
  if (!failed_ && used_ > 0) failed_ = !sink_.Write(block_.data(), used_);
  // Reset even after a failure, so a later Flush never resends the same bytes.
  used_ = 0;
  return !failed_;
}

}  // namespace tomarigi::image_writer
