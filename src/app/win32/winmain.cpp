// The program's entry procedure and composition root: it builds every part
// once, hands the tag the commands its menu runs, and runs the message loop.

#include "about/win32/about_command.h"
#include "capture/capture_command.h"
#include "capture/win32/win32_capture_view.h"
#include "clock/win32/time_format_window.h"
#include "core/app_state.h"
#include "core/command.h"
#include "core/startup.h"
#include "harvest/win32/harvest_command.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"
#include "settings/settings.h"
#include "settings/win32/settings_command.h"
#include "tag/win32/tag_window.h"

namespace tomarigi::win32 {
namespace {

class Program : public MenuCommands {
 public:
  explicit Program(HINSTANCE instance) : instance_(instance) {}

  int Run() {
    if (!tag_.Create()) return 1;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The loop also ends without the tag being closed: a quit message
    // posted by another program, or a failing GetMessage. The other windows
    // are put right all the same.
    tag_.Shutdown();
    return static_cast<int>(message.wParam);
  }

  // Every command of the menu, so that one without a handler does not
  // compile.
  Command* Find(res::MenuCommand id) override {
    switch (id) {
      case res::MenuCommand::kCaptureWhole: return &captureWhole_;
      case res::MenuCommand::kCaptureClient: return &captureClient_;
      case res::MenuCommand::kHarvestTexts: return &harvest_;
      case res::MenuCommand::kSettings: return &settingsCommand_;
      case res::MenuCommand::kAbout: return &about_;
      // The tag's own commands.
      case res::MenuCommand::kFixTarget:
      case res::MenuCommand::kTitleClock:
      case res::MenuCommand::kTargetTopMost:
      case res::MenuCommand::kExit:
      // No command: the submenus, a dismissed menu.
      case res::MenuCommand::kNone:
      case res::MenuCommand::kWindowMenu:
      case res::MenuCommand::kCaptureMenu: return nullptr;
    }
    return nullptr;
  }

 private:
  static AppState Started(Platform& platform) {
    AppState app;
    InitializeApp(app, platform);
    return app;
  }
  std::optional<std::u16string> EditTimeFormat(HWND owner) {
    TimeFormatWindow timeFormat(app_.ownWindows, platform_, owner, instance_);
    return timeFormat.RunModal();
  }

  HINSTANCE instance_;
  Win32Platform platform_;
  AppState app_ = Started(platform_);
  Settings settings_ = LoadSettings(platform_, app_);
  Win32CaptureView captureView_{app_.appFolder};
  CaptureCommand captureWhole_{app_, settings_, platform_, captureView_, CaptureArea::kWholeWindow};
  CaptureCommand captureClient_{app_, settings_, platform_, captureView_, CaptureArea::kClientArea};
  HarvestCommand harvest_{app_, platform_, instance_};
  SettingsCommand settingsCommand_{app_, settings_, platform_, instance_,
                                   [this](HWND owner) { return EditTimeFormat(owner); }};
  AboutCommand about_{app_, platform_, instance_};
  TagWindow tag_{app_, settings_, platform_, *this, instance_};
};

}  // namespace
}  // namespace tomarigi::win32

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // COM, which opening links and the shell's dialogs need on this thread, is
  // entered when one of them first runs (platform/win32/on_demand_libraries.h).
  tomarigi::win32::Program program(instance);
  return program.Run();
}
