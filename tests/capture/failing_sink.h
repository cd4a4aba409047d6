// A sink that accepts a number of bytes and then refuses everything, like a
// disk that fills up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer::testing {

class FailingSink final : public ByteSink {
 public:
  explicit FailingSink(size_t accepted) : left_(accepted) {}
  bool Write(const uint8_t*, size_t size) noexcept override {
    if (size > left_) {
      left_ = 0;
      return false;
    }
    left_ -= size;
    return true;
  }

 private:
  size_t left_;
};

}  // namespace tomarigi::image_writer::testing
