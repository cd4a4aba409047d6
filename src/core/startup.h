// Program start-up before any window exists.
#pragma once

#include <string>

namespace tomarigi {

struct AppState;
class Platform;

// Resets the own-window registry, finds the executable's folder (appFolder),
// looks for the image writer library beside it and loads the settings.
void InitializeApp(AppState& app, Platform& platform);

}  // namespace tomarigi
