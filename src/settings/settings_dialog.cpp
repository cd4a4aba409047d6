/*
 * Holds the settings dialog's behaviour apart from Win32, reaching the window only through
 * SettingsDialogView. OnLoad copies the settings in force into the controls, with hand-edited
 * values pulled into what each control can show, then sets which frames are shown and fills the
 * value labels and the preview. Scroll and option events only refresh those labels, the preview
 * tag and the frames; nothing is stored until OnOk reads every control back and saves Setting.ini.
 * Only a written file fills saved_ and closes the dialog. presence_ is entered in OnLoad and left
 * in OnClose.
 */
#include "settings/settings_dialog.h"

#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/geometry.h"
#include "platform/text_rules.h"
#include "resources/settings_layout.h"
#include "settings/settings_dialog_view.h"

namespace tomarigi {
namespace {

using res::kCaptureTypeOptions;
using res::kClockPositionOptions;
using res::kFileTypeOptions;
using res::kPngModeOptions;
using res::kPreviewTag;
using res::kPreviewWindow;
using res::kSaveTypeOptions;
using res::SettingsControl;

// Both ends are inclusive and low is taken to be at most high: with the quality range 1..100, 150
// gives 100 and 0 gives 1.
std::int32_t Clamp(std::int32_t value, const ScrollRange& range) {
  return value < range.low ? range.low : value > range.high ? range.high : value;
}

// One paragraph per text Setting.ini cannot hold: why, and the text itself.
std::u16string RefusalMessage(const Settings& s, const std::vector<SettingsText>& refused) {
  std::u16string message;
  for (const SettingsText text : refused) {
    // A blank line goes between paragraphs, none before the first.
    if (!message.empty()) message += u"\r\n\r\n";
    const bool folder = text == SettingsText::kSaveFolder;
    message += folder ? res::kFolderNotStorable : res::kFormatNotStorable;
    message += u"\r\n\"";
    message += folder ? s.saveFolder : s.formatText;
    message += u'"';
  }
  return message;
}

}  // namespace

PreviewSpot PreviewPosition(std::int32_t horizontalCode, std::int32_t verticalCode) {
  // The tag's own rule, on the preview's window (its scroll bars give 0..4).
  return PreviewSpot{AnchorFor(horizontalCode, kPreviewWindow.left,
                               kPreviewWindow.left + kPreviewWindow.width, kPreviewTag.width),
                     AnchorFor(verticalCode, kPreviewWindow.top,
                               kPreviewWindow.top + kPreviewWindow.height, kPreviewTag.height)};
}

// Below the bar's low end the program runs the timer at TimerIntervalFor's value, which the bar
// can show, so 0 or -5 show as 100; above it, 7000 shows as 5000.
std::int32_t ShownTiming(std::int32_t timing) {
  return timing < kTimingRange.low ? TimerIntervalFor(timing) : Clamp(timing, kTimingRange);
}
// Both anchor bars have the range 0..4, so the horizontal one serves for either code.
std::int32_t ShownAnchor(std::int32_t code) { return Clamp(code, kAnchorRanges[0]); }
std::int32_t ShownJpegQuality(std::int32_t quality) { return Clamp(quality, kJpegQualityRange); }
// An index into a two-button group: captureType 7 shows the second button, as the program treats
// it.
int ShownChoice(std::int32_t value) { return value == 0 ? 0 : 1; }
// fileType 5 or -1 shows the first button, BMP.
int ShownOf3(std::int32_t value) { return value >= 0 && value <= 2 ? value : 0; }

SettingsDialog::SettingsDialog(AppState& app, const Settings& current, Platform& platform,
                               SettingsDialogView& view)
    : app_(app),
      current_(current),
      platform_(platform),
      view_(view),
      presence_(app.ownWindows, platform) {}

void SettingsDialog::OnLoad() {
  using enum SettingsControl;
  // Paired with Leave in OnClose.
  presence_.Enter(view_.Handle());

  const Settings& s = current_;
  view_.SetScrollValue(kTimingBar, ShownTiming(s.timing));
  view_.SetScrollValue(kHorizontalAnchor, ShownAnchor(s.positionX));
  view_.SetScrollValue(kVerticalAnchor, ShownAnchor(s.positionY));
  view_.SetChecked(kCaptureTypeOptions[ShownChoice(s.captureType)], true);
  view_.SetChecked(kSaveTypeOptions[ShownChoice(s.saveType)], true);
  view_.SetText(kFolder, s.saveFolder);
  view_.SetChecked(kFileTypeOptions[ShownOf3(s.fileType)], true);
  view_.SetScrollValue(kQualityBar, ShownJpegQuality(s.jpegQuality));
  // The writer makes a progressive file for any value but 0.
  view_.SetChecked(kProgressive, s.jpegProgressive != 0);
  view_.SetChecked(kPngModeOptions[ShownOf3(s.pngMode)], true);
  view_.SetText(kClockFormat, s.formatText);
  view_.SetChecked(kClockPositionOptions[ShownChoice(s.clockPosition)], true);

  // JPEG and PNG only with the image writer library.
  for (const SettingsControl control : {kJpeg, kPng, kJpegFrame, kPngFrame}) {
    view_.SetShown(control, app_.imageLibraryPresent);
  }
  // ApplyVisibility reads the option buttons just checked and ShowValues the bars just set, so
  // both must come after them.
  ApplyVisibility();
  ShowValues();
}

void SettingsDialog::ShowValues() {
  using enum SettingsControl;
  // The labels follow the bars, not the record, so a clamped value is shown as the bar holds it.
  view_.SetText(kTimingValue,
                DecimalText(view_.ScrollValue(kTimingBar)) + std::u16string(res::kMilliseconds));
  view_.SetText(kQualityValue, DecimalText(view_.ScrollValue(kQualityBar)));
  const PreviewSpot spot =
      PreviewPosition(view_.ScrollValue(kHorizontalAnchor), view_.ScrollValue(kVerticalAnchor));
  view_.MovePreviewTag(spot.left, spot.top);
}

void SettingsDialog::ApplyVisibility() {
  using enum SettingsControl;
  // The file-type frame only when capturing to a file, the folder frame only when names come from
  // the date and time.
  view_.SetShown(kFileFrame, view_.Checked(kToFile));
  view_.SetShown(kFolderFrame, view_.Checked(kNameByTime));
}

void SettingsDialog::OnScroll(SettingsControl /*bar*/) { ShowValues(); }

void SettingsDialog::OnOptionClicked(SettingsControl /*option*/) { ApplyVisibility(); }

void SettingsDialog::OnFolderDoubleClick() {
  using enum SettingsControl;
  // A cancelled browse or an empty path leaves the box as it was.
  if (auto folder = view_.BrowseForFolder(view_.Text(kFolder)); folder && !folder->empty()) {
    view_.SetText(kFolder, *folder);
  }
}

void SettingsDialog::OnFormatButton() {
  using enum SettingsControl;
  if (auto format = view_.EditTimeFormat()) view_.SetText(kClockFormat, *format);
}

int SettingsDialog::OptionValue(res::OptionGroup group) const {
  for (size_t i = 0; i < group.size(); ++i) {
    if (view_.Checked(group[i])) return static_cast<int>(i);
  }
  // With no button checked this index lies past the group's last button, and OnOk stores it as it
  // is.
  return static_cast<int>(group.size());
}

void SettingsDialog::OnOk() {
  using enum SettingsControl;
  Settings s = current_;
  s.timing = view_.ScrollValue(kTimingBar);
  s.positionX = view_.ScrollValue(kHorizontalAnchor);
  s.positionY = view_.ScrollValue(kVerticalAnchor);
  s.captureType = OptionValue(kCaptureTypeOptions);
  s.saveType = OptionValue(kSaveTypeOptions);
  // The folder gains the trailing backslash LoadSettings gives, so the record saved here equals
  // the one the next start reads back.
  s.saveFolder = WithTrailingBackslash(view_.Text(kFolder));
  s.fileType = OptionValue(kFileTypeOptions);
  s.jpegQuality = view_.ScrollValue(kQualityBar);
  // Any checked state is stored as 1, so a hand-edited 7 becomes 1 once OK is pressed.
  s.jpegProgressive = view_.Checked(kProgressive) ? 1 : 0;
  s.pngMode = OptionValue(kPngModeOptions);
  s.formatText = view_.Text(kClockFormat);
  s.clockPosition = OptionValue(kClockPositionOptions);

  // A text Setting.ini cannot hold would come back changed at the next
  // start (a folder as another path, a format as other characters), while
  // this run went on with it as typed: the user chooses another instead.
  const SaveResult result = SaveSettings(s, platform_, app_.appFolder);
  if (!result.refused.empty()) {
    view_.ShowWarning(RefusalMessage(s, result.refused));
    return;
  }
  // The warning gives the failure text, the file's path in quotes and the reason SaveSettings
  // returned.
  if (!result.written) {
    view_.ShowWarning(std::u16string(res::kSettingsNotSaved) + u"\r\n\"" +
                      SettingsFilePath(app_.appFolder) + u"\"\r\n" + result.reason);
    return;
  }
  // Set only after a successful write, so Saved() stays empty after Cancel, and after OK attempts
  // that all failed.
  saved_ = std::move(s);
  view_.Close();
}

void SettingsDialog::OnCancel() { view_.Close(); }

void SettingsDialog::OnClose() { presence_.Leave(); }

}  // namespace tomarigi
