// The settings record: every value of Setting.ini, the two drag offsets
// and the two values found at start-up. One instance lives for the whole
// process and is read and written directly by the program's parts.
#pragma once

#include <cstdint>
#include <string>

namespace tomarigi {

class Platform;

struct Settings {
  std::int32_t Timing = 0;            // tracking timer interval, milliseconds
  std::int32_t PositionX = 0;         // horizontal anchor code, 0..4
  std::int32_t PositionY = 0;         // vertical anchor code, 0..4
  std::int32_t OffsetX = 0;           // drag offset from the anchor, pixels (not stored)
  std::int32_t OffsetY = 0;
  std::u16string FormatText;          // title clock format
  std::int32_t ClockPosition = 0;     // 0: clock before the title, else after
  std::int32_t CaptureType = 0;       // 0: clipboard, else file
  std::int32_t FileType = 0;          // 0 BMP, 1 JPEG, 2 PNG
  std::int32_t SaveType = 0;          // 0: ask with the save dialog, else date-time name
  std::u16string SaveFolder;          // always ends with a backslash once loaded
  std::int32_t Jpeg_Value = 0;        // JPEG quality
  std::int32_t Jpeg_Progressive = 0;  // 0 baseline, else progressive
  std::int32_t Png_Value = 0;         // PNG mode
  std::u16string AppPath;             // executable's folder, ending with a backslash
  bool TransG32Present = false;       // the image writer library lies beside the exe
};

inline constexpr std::u16string_view kDefaultFormatText = u" <yyyy/mm/dd hh:mm:ss> ";

// AppPath followed by "Setting.ini".
std::u16string SettingsFilePath(const Settings& settings);

// Reads every stored value, with its default where the file or the key is
// missing. Needs AppPath and TransG32Present. Without the image library
// FileType becomes 0 (BMP) in the record only.
void LoadSettings(Settings& settings, Platform& platform);

// Writes every stored value into Setting.ini, keeping the file's other
// lines. The new file replaces the old one in a single step, so a failure
// (read-only folder, full disk, locked file) leaves the old file untouched.
// Returns whether the file was written.
bool SaveSettings(const Settings& settings, Platform& platform);

// Integers are stored as their decimal text with a leading blank when they
// are zero or positive (" 100", "-5").
std::u16string NumberText(std::int32_t value);

}  // namespace tomarigi
