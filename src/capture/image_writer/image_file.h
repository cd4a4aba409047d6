// Writing an encoded image to a file: created (or an existing one
// truncated), filled, closed. A file this call created is removed again when
// anything fails, so no partial file of its own stays behind; a file that was
// already there is never removed (callers that must keep an old file intact
// write to a new name and move it into place).
#pragma once

#include <filesystem>
#include <functional>

#include "capture/image_writer/byte_sink.h"

namespace tomarigi::image_writer {

using Encode = std::function<EncodeStatus(ByteSink& sink)>;

// kWriteFailed when the file cannot be created, written or closed.
EncodeStatus WriteImageFile(const std::filesystem::path& path, const Encode& encode);

}  // namespace tomarigi::image_writer
