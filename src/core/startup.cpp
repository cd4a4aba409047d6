#include "core/startup.h"

#include "core/app_state.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace tomarigi {

std::u16string WithTrailingBackslash(std::u16string folder) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}

void InitializeApp(AppState& app, Platform& platform) {
  app.ownWindows.Reset();
  app.settings.AppPath = WithTrailingBackslash(platform.ExecutableFolder());
  app.settings.TransG32Present =
      platform.IsNormalFile(app.settings.AppPath + std::u16string(kImageLibraryName));
  LoadSettings(app.settings, platform);
}

}  // namespace tomarigi
