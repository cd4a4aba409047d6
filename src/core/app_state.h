// The program's shared state: the settings record, the registry of its own
// windows, the current target window and the title clock's record, with the
// two facts found at start-up. One instance per process, owned by the entry
// procedure and handed to every part that needs it.
#pragma once

#include <string>

#include "clock/title_clock.h"
#include "core/own_windows.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace tomarigi {

struct AppState {
  // The executable's folder, ending with a backslash; Setting.ini lies there.
  std::u16string appFolder;
  // The image writer library was found beside the executable at start-up.
  bool imageLibraryPresent = false;
  Settings settings;
  OwnWindowRegistry ownWindows;
  // The window the tag works on, or the tag's own handle when there is none.
  WindowHandle targetWindow = 0;
  TitleClockState titleClock;
};

}  // namespace tomarigi
