// The text viewer's behaviour: the harvest of the tag's target into a
// list, harvesting again, copying one line, and its time in the own-window
// registry and the topmost band.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/dialog_presence.h"
#include "platform/platform.h"

namespace tomarigi {

struct AppState;
class HarvestView;

// The menu command opens the viewer over the tag, which stays where it is.
inline constexpr CommandFrame kHarvestCommandFrame{};

class HarvestViewer {
 public:
  // Every harvest while the viewer is open reads `target`.
  HarvestViewer(AppState& app, Platform& platform, HarvestView& view, WindowHandle target);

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
  Platform& platform_;
  HarvestView& view_;
  WindowHandle target_;
  std::vector<std::u16string> lines_;
  DialogPresence presence_;
};

}  // namespace tomarigi
