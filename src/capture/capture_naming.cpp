/*
 * Helpers for naming and formatting capture files. They map a stored format code to an
 * ImageFormat, turn a local time into a file name, add the format's extension, and split a path at
 * its last backslash. They also build the save dialog's file types from resources and the writer
 * options from the settings. kExtensions and res::kFileTypes are both indexed by the ImageFormat
 * value.
 */
#include "capture/capture_naming.h"

#include <cstdio>

#include "resources/capture_texts.h"
#include "settings/settings.h"

namespace tomarigi {
namespace {

// Indexed by ImageFormat's value, so the order stays BMP, JPEG, PNG; each is four characters,
// which WithExtension's four-character tail relies on.
constexpr std::u16string_view kExtensions[] = {u".bmp", u".jpg", u".png"};

// Only ASCII letters are folded, which is all the extension comparison needs.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

}  // namespace

ImageFormat FormatForFileType(std::int32_t fileType) {
  return fileType == 1 ? ImageFormat::kJpeg : fileType == 2 ? ImageFormat::kPng : ImageFormat::kBmp;
}

std::u16string DateTimeName(const LocalDateTime& t) {
  char text[40];
  // The buffer holds the 19-character name with room to spare; snprintf cuts off anything longer.
  std::snprintf(text, sizeof text, "%04d_%02d_%02d_%02d_%02d_%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string WithExtension(std::u16string path, ImageFormat format) {
  const std::u16string_view extension = kExtensions[static_cast<int>(format)];
  // Worked cases: "shot.PNG" with PNG has tail ".PNG", which matches and stays as it is; "shot"
  // has length 4, not over 4, so its tail is the whole "shot", which is compared and fails, giving
  // "shot.png"; "a.b" has a 3-character tail and always gets the extension.
  const std::u16string_view tail =
      std::u16string_view(path).substr(path.size() > 4 ? path.size() - 4 : 0);
  bool matches = tail.size() == extension.size();
  for (size_t i = 0; matches && i < tail.size(); ++i) {
    matches = Upper(tail[i]) == Upper(extension[i]);
  }
  if (!matches) path += extension;
  return path;
}

SplitName SplitPath(std::u16string_view path) {
  // Only a backslash separates: "C:\pics\a.bmp" splits into "C:\pics\" and "a.bmp", while a name
  // with forward slashes is all name.
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos) return {u"", std::u16string(path)};
  return {std::u16string(path.substr(0, slash + 1)), std::u16string(path.substr(slash + 1))};
}

std::vector<FileType> SaveFileTypes(bool imageLibraryPresent) {
  std::vector<FileType> types;
  const int count = imageLibraryPresent ? 3 : 1;
  types.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Entry i's format is ImageFormat(i), so res::kFileTypes must be in enum order.
    types.push_back(
        {res::kFileTypes[i].description, res::kFileTypes[i].pattern, static_cast<ImageFormat>(i)});
  }
  return types;
}

ImageOptions ImageOptionsFor(const Settings& settings) {
  ImageOptions options;
  const std::int32_t quality = settings.jpegQuality;
  // A quality of 0 becomes 1 and 250 becomes 100.
  options.jpegQuality = static_cast<std::uint8_t>(quality < 1 ? 1 : quality > 100 ? 100 : quality);
  options.jpegProgressive = settings.jpegProgressive != 0;
  options.pngMode = static_cast<std::uint8_t>(
      settings.pngMode >= 0 && settings.pngMode <= 2 ? settings.pngMode : 0);
  return options;
}

}  // namespace tomarigi
