// A dialog's time among the program's windows: from its load it is in the
// topmost band and in the own-window registry (so the tag never takes it
// for a target); when it closes, however that happens, it leaves the
// topmost band and then the registry, once.
#pragma once

#include <cstdint>

#include "core/own_windows.h"
#include "platform/platform.h"

namespace tomarigi {

class DialogPresence {
 public:
  DialogPresence(OwnWindowRegistry& ownWindows, Platform& platform)
      : ownWindows_(ownWindows), platform_(platform) {}

  void Enter(WindowHandle window) {
    window_ = window;
    platform_.PlaceWindow(window, swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
    index_ = ownWindows_.RegisterOwnWindow(window);
    entered_ = true;
  }

  void Leave() {
    if (!entered_) return;
    entered_ = false;
    platform_.PlaceWindow(window_, swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
    ownWindows_.UnregisterOwnWindow(index_);
  }

 private:
  OwnWindowRegistry& ownWindows_;
  Platform& platform_;
  WindowHandle window_ = kNoWindow;
  std::int16_t index_ = 0;
  bool entered_ = false;
};

}  // namespace tomarigi
