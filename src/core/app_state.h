// What every window of the program shares: the facts found at start-up,
// the registry of its own windows and the current target window. One
// instance per process, owned by the entry procedure and handed to every
// part that needs it.
#pragma once

#include <string>

#include "core/own_windows.h"
#include "platform/platform.h"

namespace tomarigi {

struct AppState {
  // The executable's folder, ending with a backslash; Setting.ini lies there.
  std::u16string appFolder;
  // The image writer library was found beside the executable at start-up.
  bool imageLibraryPresent = false;
  OwnWindowRegistry ownWindows;
  // The window the tag works on, kNoWindow while it has none.
  WindowHandle targetWindow = kNoWindow;
};

}  // namespace tomarigi
