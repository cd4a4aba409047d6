// The title clock: the formatted time written into the target's title.
#pragma once

namespace tomarigi {

class Platform;
struct AppState;

// Takes the clock text out of whichever window's title carries it and puts
// that window's own title back.
void RestoreTitle(AppState& app, Platform& platform);

}  // namespace tomarigi
