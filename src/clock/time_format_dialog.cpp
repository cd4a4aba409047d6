/*
 * Runs the time-format dialog through TimeFormatView. OnLoad registers the dialog with its
 * presence and fills the list in simple mode. A mode change refills the list from the string
 * table. Clicks and buttons read the selected index, check it against the current mode's count,
 * and map it to string IDs. Only OnOk sets the result, so Cancel or any other way of closing
 * leaves it empty.
 */
#include "clock/time_format_dialog.h"

#include <vector>

#include "clock/time_format_view.h"
#include "core/own_windows.h"
#include "resources/clock_defaults.h"
#include "resources/time_format_catalogue.h"
#include "resources/time_format_layout.h"

namespace tomarigi {
namespace {

// The string-table IDs of the list's entries and of their explanations.
struct Block {
  int entries;       // entry p has the ID entries + 1 + p
  int explanations;  // its explanation explanations + 1 + p
  int count;
};

// Simple mode reads presets and their examples, detailed mode tokens and their descriptions.
// FillList, SelectedText and OnEntryClicked all look up mode_, so the index always refers to the
// list as it was last filled.
constexpr Block BlockOf(CatalogueMode mode) {
  return mode == CatalogueMode::kSimple
             ? Block{res::kPresetIds, res::kExampleIds, res::kPresetCount}
             : Block{res::kTokenIds, res::kDescriptionIds, res::kTokenCount};
}

}  // namespace

TimeFormatDialog::TimeFormatDialog(OwnWindowRegistry& ownWindows, Platform& platform,
                                   TimeFormatView& view)
    : platform_(platform), view_(view), presence_(ownWindows, platform) {}

void TimeFormatDialog::OnLoad() {
  presence_.Enter(view_.Handle());
  mode_ = CatalogueMode::kSimple;
  FillList();
}

void TimeFormatDialog::OnModeSelected(CatalogueMode mode) {
  // A click on the button already selected changes nothing: refilling would
  // drop the entry the user picked.
  if (mode == mode_) return;
  mode_ = mode;
  FillList();
}

void TimeFormatDialog::FillList() {
  const Block block = BlockOf(mode_);
  std::vector<std::u16string> entries;
  entries.reserve(static_cast<size_t>(block.count));
  for (int p = 0; p < block.count; ++p) {
    // The IDs are offset by one: in simple mode, entry 0 is res::kPresetIds + 1.
    entries.push_back(platform_.ResourceString(block.entries + 1 + p));
  }
  view_.SetEntries(entries);
}

std::optional<std::u16string> TimeFormatDialog::SelectedText() const {
  const std::optional<int> p = view_.SelectedEntry();
  // A missing or out-of-range selection gives nothing; with count 10, index 10 is rejected.
  if (!p || *p < 0 || *p >= BlockOf(mode_).count) return std::nullopt;
  return platform_.ResourceString(BlockOf(mode_).entries + 1 + *p);
}

void TimeFormatDialog::OnEntryClicked() {
  const std::optional<int> p = view_.SelectedEntry();
  if (!p || *p < 0 || *p >= BlockOf(mode_).count) return;
  view_.SetExplanation(platform_.ResourceString(BlockOf(mode_).explanations + 1 + *p));
}

void TimeFormatDialog::OnAppend() {
  // Appends to whatever the format box holds now, including text the user typed.
  if (auto text = SelectedText()) view_.SetFormat(view_.Format() + *text);
}

void TimeFormatDialog::OnReplace() {
  if (auto text = SelectedText()) view_.SetFormat(*text);
}

void TimeFormatDialog::OnDefault() { view_.SetFormat(res::kTimeFormatDefault); }

void TimeFormatDialog::OnOk() {
  result_ = view_.Format();
  view_.Close();
}

void TimeFormatDialog::OnCancel() { view_.Close(); }

void TimeFormatDialog::OnClose() { presence_.Leave(); }

}  // namespace tomarigi
