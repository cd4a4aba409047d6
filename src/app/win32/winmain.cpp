// The program's entry procedure: start-up, the tag window, the message loop.

#include "core/app_state.h"
#include "core/startup.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"
#include "tag/win32/tag_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Opening links and the shell's dialogs need COM on this thread.
  const tomarigi::win32::ComApartment com;

  tomarigi::win32::Win32Platform platform;
  tomarigi::AppState app;
  tomarigi::InitializeApp(app, platform);

  tomarigi::win32::TagWindow tag(app, platform);
  if (!tag.Create(instance)) return 1;

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The loop also ends without the tag being closed: a quit message posted
  // by another program, or a failing GetMessage. The other windows are put
  // right all the same.
  tag.Shutdown();
  return static_cast<int>(message.wParam);
}
