// The program's shared state: the settings record, the registry of its own
// windows and the current target window. One instance per process, owned by
// the entry procedure and handed to every part that needs it.
#pragma once

#include "clock/title_clock.h"
#include "core/own_windows.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace tomarigi {

struct AppState {
  Settings settings;
  OwnWindowRegistry ownWindows;
  // The window the tag works on, or the tag's own handle when there is none.
  WindowHandle TargetWindow = 0;
  TitleClockState titleClock;
};

}  // namespace tomarigi
