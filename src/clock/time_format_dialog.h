// The time-format dialog's behaviour: the catalogue of presets (simple mode)
// or tokens (detailed mode) from the string table, the example or
// description of the entry clicked, and a format built by appending or
// replacing entries, handed back on OK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/dialog_presence.h"
#include "platform/platform.h"

namespace tomarigi {

class TimeFormatView;

enum class CatalogueMode { kSimple, kDetailed };

class TimeFormatDialog {
 public:
  TimeFormatDialog(OwnWindowRegistry& ownWindows, Platform& platform, TimeFormatView& view);

  // Topmost, registered, simple mode; the format box starts empty.
  void OnLoad();
  // A mode's button was clicked: when that selects another mode, the list is
  // filled anew with nothing selected; the mode shown already keeps its list.
  void OnModeSelected(CatalogueMode mode);
  // An entry was clicked: its example (simple) or description (detailed).
  void OnEntryClicked();
  // "追加" and a double click: the selected entry appended to the format.
  void OnAppend();
  // "入れ替え": the format becomes the selected entry.
  void OnReplace();
  // "規定値": the default format.
  void OnDefault();
  void OnOk();
  void OnCancel();
  // Runs once however the dialog closes.
  void OnClose();

  // The format OK handed back, or nothing.
  const std::optional<std::u16string>& Result() const { return result_; }

 private:
  // The list holds the current mode's entries, none selected.
  void FillList();
  std::optional<std::u16string> SelectedText() const;

  Platform& platform_;
  TimeFormatView& view_;
  CatalogueMode mode_ = CatalogueMode::kSimple;
  DialogPresence presence_;
  std::optional<std::u16string> result_;
};

}  // namespace tomarigi
