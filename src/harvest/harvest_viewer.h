// The text viewer's behaviour: the harvest of the tag's target into a
// list, harvesting again, copying one line, and its time in the own-window
// registry and the topmost band.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dialog_presence.h"
#include "platform/platform.h"

namespace tomarigi {

struct AppState;
class HarvestView;

class HarvestViewer {
 public:
  HarvestViewer(AppState& app, Platform& platform, HarvestView& view);

  // Topmost, registered as one of the program's windows, then the first harvest.
  void OnLoad();
  // "再取得": the list emptied, then filled with a new harvest of the
  // target, menus included when the check box is ticked now.
  void OnHarvestAgain();
  // "コピー", Ctrl+C and a double click: the selected line, exactly, onto
  // the clipboard; nothing without a selection.
  void OnCopy();
  // "閉じる".
  void OnCloseButton();
  // However the viewer closes: out of the topmost band, then out of the registry.
  void OnClose();

  // The lines the list shows.
  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  AppState& app_;
  Platform& platform_;
  HarvestView& view_;
  std::vector<std::u16string> lines_;
  DialogPresence presence_;
};

}  // namespace tomarigi
