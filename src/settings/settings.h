// The settings record: every value Setting.ini stores, and the functions
// that load it from and save it to that file beside the executable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace tomarigi {

class Platform;

// The tracking timer's interval when Setting.ini gives none, in milliseconds.
inline constexpr std::int32_t kDefaultTiming = 100;

// The interval the tracking timer runs at for a stored Timing. A
// hand-edited value below 1 would stop the timer (and with it the whole
// program), so it gives the default instead.
constexpr std::int32_t TimerIntervalFor(std::int32_t timing) {
  return timing >= 1 ? timing : kDefaultTiming;
}

struct Settings {
  std::int32_t timing = 0;           // tracking timer interval, milliseconds
  std::int32_t positionX = 0;        // horizontal anchor code, 0..4
  std::int32_t positionY = 0;        // vertical anchor code, 0..4
  std::u16string formatText;         // title clock format
  std::int32_t clockPosition = 0;    // 0: clock before the title, else after
  std::int32_t captureType = 0;      // 0: clipboard, else file
  std::int32_t fileType = 0;         // 0 BMP, 1 JPEG, 2 PNG
  std::int32_t saveType = 0;         // 0: ask with the save dialog, else date-time name
  std::u16string saveFolder;         // always ends with a backslash once loaded
  std::int32_t jpegQuality = 0;      // JPEG quality
  std::int32_t jpegProgressive = 0;  // 0 baseline, else progressive
  std::int32_t pngMode = 0;          // PNG compression mode

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The program's folder (ending with a backslash) followed by "Setting.ini".
std::u16string SettingsFilePath(std::u16string_view appFolder);

// Reads every stored value from Setting.ini in `appFolder`, with its default
// where the file or the key is missing (the save folder's default is
// `appFolder`). Without the image library FileType becomes 0 (BMP) in the
// record only.
Settings LoadSettings(Platform& platform, std::u16string_view appFolder, bool imageLibraryPresent);
// The same for the program as start-up found it.
inline Settings LoadSettings(Platform& platform, const AppState& app) {
  return LoadSettings(platform, app.appFolder, app.imageLibraryPresent);
}

// The texts of the record, by what they hold.
enum class SettingsText { kSaveFolder, kFormatText };

struct SaveResult {
  bool written = false;
  std::u16string reason;  // why it was not written, in the user's language
  // Texts Setting.ini cannot hold so that they read back as they are;
  // when there are any, nothing is written.
  std::vector<SettingsText> refused;
};

// Writes every stored value into Setting.ini, keeping the file's other
// lines, so that LoadSettings gives back exactly `settings` (for a
// `saveFolder` that ends with a backslash, as loaded ones do). A text the
// file cannot hold (characters outside code page 932 in a Shift-JIS file,
// a line break or a NUL in any) is refused rather than stored changed.
// The new file replaces the old one in a single step, so a failure
// (read-only folder, full disk, locked file) leaves the old file untouched.
SaveResult SaveSettings(const Settings& settings, Platform& platform,
                        std::u16string_view appFolder);

// Integers are stored as their decimal text with a leading blank when they
// are zero or positive (" 100", "-5").
std::u16string NumberText(std::int32_t value);

}  // namespace tomarigi
