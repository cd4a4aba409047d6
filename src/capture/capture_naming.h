// How a capture's file is named and in which format it is written: the
// date-and-time name, the extension rule, the save dialog's file types, and
// the writer options taken from the settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tomarigi {

enum class ImageFormat : std::int32_t { kBmp = 0, kJpeg = 1, kPng = 2 };

// The stored format code; a code outside 0..2 (a hand-edited file) writes BMP.
ImageFormat FormatForFileType(std::int32_t fileType);

// "yyyy_mm_dd_hh_mm_ss" of the moment of naming.
std::u16string DateTimeName(const LocalDateTime& time);

// The path with the format's extension appended unless its last four
// characters already are that extension, in any mix of cases.
std::u16string WithExtension(std::u16string path, ImageFormat format);

struct SplitName {
  std::u16string folder;  // up to and with the last backslash; empty without one
  std::u16string name;
};
SplitName SplitPath(std::u16string_view path);

// The save dialog's file types, BMP first; JPEG and PNG only with the
// image writer library.
struct FileType {
  std::u16string_view description;
  std::u16string_view pattern;
  ImageFormat format;
};
std::vector<FileType> SaveFileTypes(bool imageLibraryPresent);

// Writer options from the settings: the JPEG quality kept in 1..100, a PNG
// mode outside 0..2 used as 0.
struct ImageOptions {
  std::uint8_t jpegQuality = 100;
  bool jpegProgressive = false;
  std::uint8_t pngMode = 0;
};
struct Settings;
ImageOptions ImageOptionsFor(const Settings& settings);

}  // namespace tomarigi
