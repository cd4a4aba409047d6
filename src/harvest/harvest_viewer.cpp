/*
 * Drives the text viewer over an abstract view. Load enters the dialog presence and harvests; each
 * harvest replaces both the view's list and lines_, and close leaves the presence.
 */
#include "harvest/harvest_viewer.h"

#include "core/app_state.h"
#include "harvest/harvest_view.h"
#include "harvest/text_harvest.h"
#include "resources/harvest_layout.h"

namespace tomarigi {

HarvestViewer::HarvestViewer(AppState& app, Platform& platform, HarvestView& view,
                             WindowHandle target)
    : platform_(platform), view_(view), target_(target), presence_(app.ownWindows, platform) {}

void HarvestViewer::OnLoad() {
  presence_.Enter(view_.Handle());
  OnHarvestAgain();
}

void HarvestViewer::OnHarvestAgain() {
  view_.ClearLines();
  lines_.clear();
  Harvest harvest = HarvestTexts(platform_, target_, view_.MenusTicked());
  lines_ = std::move(harvest.lines);
  // An incomplete harvest ends with a notice line, which OnCopy can copy like any other line.
  if (harvest.incomplete) lines_.emplace_back(res::kHarvestIncompleteNotice);
  view_.AddLines(lines_);
}

void HarvestViewer::OnCopy() {
  const int selected = view_.SelectedLine();
  // The view's position indexes lines_, which holds the same lines in the same order; -1 or an
  // out-of-range position copies nothing.
  if (selected < 0 || static_cast<size_t>(selected) >= lines_.size()) return;
  platform_.SetClipboardText(view_.Handle(), lines_[static_cast<size_t>(selected)]);
}

void HarvestViewer::OnCloseButton() { view_.Close(); }

void HarvestViewer::OnClose() { presence_.Leave(); }

}  // namespace tomarigi
