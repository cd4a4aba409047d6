#include "settings/settings.h"

#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/text_rules.h"
#include "resources/clock_defaults.h"
#include "settings/ini_file.h"

namespace tomarigi {
namespace {

struct IntegerKey {
  std::u16string_view section;
  std::u16string_view key;
  std::int32_t Settings::*field;
  std::int32_t defaultValue;
};

// Stored integers in the order the file lists them; SaveFolder stands
// between Capture/SaveType and Capture/FileType, FormatText comes last.
constexpr IntegerKey kKeysBeforeSaveFolder[] = {
    {u"Main", u"Timing", &Settings::timing, kDefaultTiming},
    {u"Position", u"X", &Settings::positionX, 2},
    {u"Position", u"Y", &Settings::positionY, 0},
    {u"Capture", u"Type", &Settings::captureType, 0},
    {u"Capture", u"SaveType", &Settings::saveType, 0},
};
constexpr IntegerKey kKeysAfterSaveFolder[] = {
    {u"Capture", u"FileType", &Settings::fileType, 0},
    {u"Capture", u"Jpeg_Value", &Settings::jpegQuality, 100},
    {u"Capture", u"Jpeg_Progressive", &Settings::jpegProgressive, 0},
    {u"Capture", u"Png_Value", &Settings::pngMode, 0},
    {u"Ravelle", u"Position", &Settings::clockPosition, 0},
};
constexpr std::u16string_view kSaveFolderSection = u"Capture";
constexpr std::u16string_view kSaveFolderKey = u"SaveFolder";
constexpr std::u16string_view kFormatSection = u"Ravelle";
constexpr std::u16string_view kFormatKey = u"FormatText";

}  // namespace

std::u16string SettingsFilePath(std::u16string_view appFolder) {
  return std::u16string(appFolder) + u"Setting.ini";
}

std::u16string NumberText(std::int32_t value) {
  std::u16string text = value >= 0 ? u" " : u"";
  AppendDecimal(text, value);
  return text;
}

Settings LoadSettings(Platform& platform, std::u16string_view appFolder, bool imageLibraryPresent) {
  Settings settings;
  const FileContents contents = platform.ReadWholeFile(SettingsFilePath(appFolder));
  // An unreadable file gives the defaults, like a missing one.
  const IniFile file =
      contents.status == FileReadStatus::kOk ? IniFile::Parse(contents.bytes) : IniFile();

  for (const IntegerKey& k : kKeysBeforeSaveFolder) {
    settings.*k.field = ReadProfileInt(file, k.section, k.key, k.defaultValue);
  }
  settings.saveFolder = ReadProfileString(file, kSaveFolderSection, kSaveFolderKey, appFolder);
  settings.saveFolder = WithTrailingBackslash(std::move(settings.saveFolder));
  for (const IntegerKey& k : kKeysAfterSaveFolder) {
    settings.*k.field = ReadProfileInt(file, k.section, k.key, k.defaultValue);
  }
  settings.formatText =
      ReadProfileString(file, kFormatSection, kFormatKey, res::kDefaultFormatText);
  if (!imageLibraryPresent) settings.fileType = 0;
  return settings;
}

SaveResult SaveSettings(const Settings& settings, Platform& platform,
                        std::u16string_view appFolder) {
  const std::u16string path = SettingsFilePath(appFolder);
  const FileContents contents = platform.ReadWholeFile(path);
  // Never replace a file whose other lines could not be read: they would be lost.
  if (contents.status == FileReadStatus::kError) return {};
  IniFile file = IniFile::Parse(contents.bytes);

  SaveResult result;
  if (!file.CanHold(settings.saveFolder)) result.refused.push_back(SettingsText::kSaveFolder);
  if (!file.CanHold(settings.formatText)) result.refused.push_back(SettingsText::kFormatText);
  if (!result.refused.empty()) return result;

  for (const IntegerKey& k : kKeysBeforeSaveFolder) {
    file.SetValue(k.section, k.key, NumberText(settings.*k.field));
  }
  // Bare as other tools expect a path, unless blanks or quotes at its ends
  // need quotes to survive the reader.
  file.SetValue(kSaveFolderSection, kSaveFolderKey, ProfileText(settings.saveFolder));
  for (const IntegerKey& k : kKeysAfterSaveFolder) {
    file.SetValue(k.section, k.key, NumberText(settings.*k.field));
  }
  // Always quoted: the format's blanks at either end are part of it.
  file.SetValue(kFormatSection, kFormatKey, u"\"" + settings.formatText + u"\"");
  FileOutcome replaced = platform.ReplaceFileContents(path, file.Serialize());
  result.written = replaced.ok;
  result.reason = std::move(replaced.reason);
  return result;
}

}  // namespace tomarigi
