#include "core/startup.h"

#include "core/app_state.h"
#include "platform/platform.h"

namespace tomarigi {

std::u16string WithTrailingBackslash(std::u16string folder) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}

void InitializeApp(AppState& app, Platform& platform) {
  app.ownWindows.Reset();
  app.appFolder = WithTrailingBackslash(platform.ExecutableFolder());
  app.imageLibraryPresent =
      platform.IsNormalFile(app.appFolder + std::u16string(kImageLibraryName));
  app.settings = LoadSettings(platform, app.appFolder, app.imageLibraryPresent);
}

}  // namespace tomarigi
