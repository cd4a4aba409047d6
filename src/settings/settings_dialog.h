// The settings dialog's behaviour: every stored setting shown in a control,
// the position preview, the value labels and the visibility rules, and OK
// storing every control and writing Setting.ini before the dialog closes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "core/command.h"
#include "core/dialog_presence.h"
#include "platform/platform.h"
#include "resources/settings_layout.h"
#include "settings/settings.h"

namespace tomarigi {

struct AppState;
class SettingsDialogView;

// Where the preview's tag stands (twips in the anchor frame) for a pair of
// anchor codes, by the rule the tracking loop applies to real windows.
struct PreviewSpot {
  std::int32_t left = 0;
  std::int32_t top = 0;
  friend bool operator==(const PreviewSpot&, const PreviewSpot&) = default;
};
PreviewSpot PreviewPosition(std::int32_t horizontalCode, std::int32_t verticalCode);

// The values the dialog's scroll bars can take: the Win32 view sets them as
// the bars' ranges, and the logic clamps stored values into them.
struct ScrollRange {
  res::SettingsControl control;
  std::int32_t low = 0;
  std::int32_t high = 0;
};
inline constexpr ScrollRange kAnchorRanges[] = {{res::SettingsControl::kHorizontalAnchor, 0, 4},
                                                {res::SettingsControl::kVerticalAnchor, 0, 4}};
inline constexpr ScrollRange kTimingRange{res::SettingsControl::kTimingBar, 1, 5000};
inline constexpr ScrollRange kJpegQualityRange{res::SettingsControl::kQualityBar, 1, 100};
inline constexpr ScrollRange kScrollRanges[] = {kAnchorRanges[0], kAnchorRanges[1], kTimingRange,
                                                kJpegQualityRange};

// Values a hand-edited Setting.ini may hold beyond what the controls can
// show are shown as the program uses them where a control can show that,
// otherwise at the nearest value the control has.
std::int32_t ShownTiming(std::int32_t timing);
std::int32_t ShownAnchor(std::int32_t code);
std::int32_t ShownJpegQuality(std::int32_t quality);
// Settings where 0 means one thing and any other value another.
int ShownChoice(std::int32_t value);
// A format or PNG mode outside 0..2 is used as 0.
int ShownOf3(std::int32_t value);

// The menu command opens the dialog over the tag; the clock leaves the
// title meanwhile, since the dialog may change its format and side.
inline constexpr CommandFrame kSettingsCommandFrame{.removesTitleClock = true};

// What the dialog saved (nothing when cancelled) replaces the settings in
// force.
inline CommandEffect TakeSavedSettings(std::optional<Settings> saved, Settings& inForce) {
  if (!saved) return CommandEffect::kNone;
  inForce = std::move(*saved);
  return CommandEffect::kSettingsChanged;
}

class SettingsDialog {
 public:
  // Shows `current`, the settings in force.
  SettingsDialog(AppState& app, const Settings& current, Platform& platform,
                 SettingsDialogView& view);

  void OnLoad();
  // A scroll bar's value changed (also while its thumb is dragged).
  void OnScroll(res::SettingsControl bar);
  // An option button was clicked.
  void OnOptionClicked(res::SettingsControl option);
  void OnFolderDoubleClick();
  void OnFormatButton();
  // Stores every control, saves Setting.ini and closes; a folder or format
  // that the file cannot hold as typed, or a file that cannot be written, is
  // told to the user and the dialog stays open with the edits.
  void OnOk();
  void OnCancel();
  // Runs once however the dialog closes.
  void OnClose();

  // The settings OK saved, or nothing when the dialog was cancelled.
  const std::optional<Settings>& Saved() const { return saved_; }

  // The index in `group` of its first selected button, or the group's size
  // when none is selected.
  int OptionValue(res::OptionGroup group) const;

 private:
  void ApplyVisibility();
  void ShowValues();

  AppState& app_;
  const Settings& current_;
  Platform& platform_;
  SettingsDialogView& view_;
  DialogPresence presence_;
  std::optional<Settings> saved_;
};

}  // namespace tomarigi
