// Program start-up before any window exists.
#pragma once

#include <string>

namespace tomarigi {

struct AppState;
class Platform;

// Resets the own-window registry, finds the executable's folder (appFolder),
// and looks for the image writer library beside it.
void InitializeApp(AppState& app, Platform& platform);

}  // namespace tomarigi
