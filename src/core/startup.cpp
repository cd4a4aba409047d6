/*
 * Records the start-up facts: an emptied registry, the executable's folder with a trailing
 * backslash, and whether the image library file stands there.
 */
#include "core/startup.h"

#include "core/app_state.h"
#include "platform/platform.h"
#include "platform/text_rules.h"
#include "resources/image_library.h"

namespace tomarigi {

void InitializeApp(AppState& app, Platform& platform) {
  app.ownWindows.Reset();
  app.appFolder = WithTrailingBackslash(platform.ExecutableFolder());
  app.imageLibraryPresent =
      platform.IsNormalFile(app.appFolder + std::u16string(res::kImageLibraryName));
}

}  // namespace tomarigi
