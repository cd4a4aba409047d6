// Writing an encoded image to a file: created (or truncated), filled, closed;
// removed again when anything fails, so no partial file stays behind.
#pragma once

#include <filesystem>
#include <functional>

#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

using Encode = std::function<EncodeStatus(ByteSink& sink)>;

// kWriteFailed when the file cannot be created, written or closed.
EncodeStatus WriteImageFile(const std::filesystem::path& path, const Encode& encode);

}  // namespace tomarigi::image_writer
