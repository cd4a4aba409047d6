// What the settings dialog's logic needs of its on-screen window. Controls
// are named by their entry in res::kSettingsLayout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "resources/settings_layout.h"

namespace tomarigi {

class SettingsDialogView {
 public:
  virtual ~SettingsDialogView() = default;
  virtual WindowHandle Handle() const = 0;

  // Scroll bars: their range is set by the view from the layout's meaning.
  virtual void SetScrollValue(res::SettingsControl control, std::int32_t value) = 0;
  virtual std::int32_t ScrollValue(res::SettingsControl control) const = 0;
  // Option buttons and the check box.
  virtual void SetChecked(res::SettingsControl control, bool checked) = 0;
  virtual bool Checked(res::SettingsControl control) const = 0;
  // Edit boxes and labels.
  virtual void SetText(res::SettingsControl control, std::u16string_view text) = 0;
  virtual std::u16string Text(res::SettingsControl control) const = 0;
  // A control and, for a frame, everything in it.
  virtual void SetShown(res::SettingsControl control, bool shown) = 0;
  // The tag of the position preview, in twips within the anchor frame.
  virtual void MovePreviewTag(std::int32_t left, std::int32_t top) = 0;

  // The folder browser, starting at `start`: the chosen folder, or nothing.
  virtual std::optional<std::u16string> BrowseForFolder(std::u16string_view start) = 0;
  // The time-format dialog over this one: the format built there, or nothing.
  virtual std::optional<std::u16string> EditTimeFormat() = 0;
  // A message box over the dialog.
  virtual void ShowWarning(std::u16string_view text) = 0;
  // Closes the dialog; its close handler runs on the way.
  virtual void Close() = 0;
};

}  // namespace tomarigi
