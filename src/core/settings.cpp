/*
 * Loads and saves the settings record against Setting.ini in AppPath. Two tables of pointers to
 * member drive both directions, so each integer field is read and written under the same section,
 * key and position. SaveFolder is handled between the two tables and FormatText last. Loading
 * falls back to each key's default; saving parses the existing file, sets only these keys and
 * hands the serialized text to the platform to replace the file.
 */
#include "core/settings.h"

#include <string_view>

#include "core/ini_file.h"
#include "platform/platform.h"

namespace tomarigi {
namespace {

// One stored integer: its section and key, the Settings field it fills through a pointer to
// member, and the value used when the key is absent.
struct IntegerKey {
  std::u16string_view section;
  std::u16string_view key;
  std::int32_t Settings::*field;
  std::int32_t defaultValue;
};

// Stored integers in the order the file lists them; SaveFolder stands
// between Capture/SaveType and Capture/FileType, FormatText comes last.
constexpr IntegerKey kKeysBeforeSaveFolder[] = {
    {u"Main", u"Timing", &Settings::Timing, 100},
    {u"Position", u"X", &Settings::PositionX, 2},
    {u"Position", u"Y", &Settings::PositionY, 0},
    {u"Capture", u"Type", &Settings::CaptureType, 0},
    {u"Capture", u"SaveType", &Settings::SaveType, 0},
};
constexpr IntegerKey kKeysAfterSaveFolder[] = {
    {u"Capture", u"FileType", &Settings::FileType, 0},
    {u"Capture", u"Jpeg_Value", &Settings::Jpeg_Value, 100},
    {u"Capture", u"Jpeg_Progressive", &Settings::Jpeg_Progressive, 0},
    {u"Capture", u"Png_Value", &Settings::Png_Value, 0},
    {u"Ravelle", u"Position", &Settings::ClockPosition, 0},
};
constexpr std::u16string_view kSaveFolderSection = u"Capture";
constexpr std::u16string_view kSaveFolderKey = u"SaveFolder";
constexpr std::u16string_view kFormatSection = u"Ravelle";
constexpr std::u16string_view kFormatKey = u"FormatText";

}  // namespace

std::u16string SettingsFilePath(const Settings& settings) {
  return settings.AppPath + u"Setting.ini";
}

std::u16string NumberText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  std::u16string text = value >= 0 ? u" " : u"";
  // to_string yields only ASCII digits and a minus sign, so widening each char into char16_t keeps
  // the text unchanged.
  text.append(digits.begin(), digits.end());
  return text;
}

void LoadSettings(Settings& settings, Platform& platform) {
  const FileContents contents = platform.ReadWholeFile(SettingsFilePath(settings));
  // An unreadable file gives the defaults, like a missing one.
  const IniFile file =
      contents.status == FileReadStatus::kOk ? IniFile::Parse(contents.bytes) : IniFile();

  for (const IntegerKey& k : kKeysBeforeSaveFolder) {
    settings.*k.field = ReadProfileInt(file, k.section, k.key, k.defaultValue);
  }
  settings.SaveFolder = ReadProfileString(file, kSaveFolderSection, kSaveFolderKey, settings.AppPath);
  // A folder read without a trailing backslash gets one, so a file name can be appended directly;
  // an empty value becomes a lone backslash.
  if (settings.SaveFolder.empty() || settings.SaveFolder.back() != u'\\') settings.SaveFolder += u'\\';
  for (const IntegerKey& k : kKeysAfterSaveFolder) {
    settings.*k.field = ReadProfileInt(file, k.section, k.key, k.defaultValue);
  }
  settings.FormatText = ReadProfileString(file, kFormatSection, kFormatKey, kDefaultFormatText);
  if (!settings.TransG32Present) settings.FileType = 0;
}

bool SaveSettings(const Settings& settings, Platform& platform) {
  const std::u16string path = SettingsFilePath(settings);
  const FileContents contents = platform.ReadWholeFile(path);
  // Never replace a file whose other lines could not be read: they would be lost.
  if (contents.status == FileReadStatus::kError) return false;
  // Any status but kError reaches here, and the keys below are set among whatever lines were read.
  IniFile file = IniFile::Parse(contents.bytes);

  for (const IntegerKey& k : kKeysBeforeSaveFolder) {
    file.SetValue(k.section, k.key, NumberText(settings.*k.field));
  }
  file.SetValue(kSaveFolderSection, kSaveFolderKey, settings.SaveFolder);
  for (const IntegerKey& k : kKeysAfterSaveFolder) {
    file.SetValue(k.section, k.key, NumberText(settings.*k.field));
  }
  // Only the format is stored wrapped in double quotes; the numbers and SaveFolder are stored
  // bare.
  file.SetValue(kFormatSection, kFormatKey, u"\"" + settings.FormatText + u"\"");
  return platform.ReplaceFileContents(path, file.Serialize());
}

}  // namespace tomarigi
