#include "false_text_window.h"

#include "platform/win32/windows_api.h"
#include "win32/false_text_control.h"
#include "window_thread.h"
#include "wire_format.h"

namespace tomarigi::e2e {
namespace {

using win32::FalseAnswers;
using win32::FalseControlProc;

// Each claims a few characters more copied than its buffer holds: enough
// to overrun a reader that believes it, not so many that the system's own
// copy of the answer across processes would read past the control's buffer.
const FalseAnswers kControls[] = {
    {-1, L"\u9577\u3055\u306F\u8CA0", true, 10, true},                // 長さは負
    {2, L"\u77ED\u3059\u304E\u308B\u9577\u3055", true, 10, true},     // 短すぎる長さ
    {0x7FFFFFFF, L"\u5DE8\u5927\u306A\u9577\u3055", true, 10, true},  // 巨大な長さ
    {2, L"XXXXXX", false, 10, true},
};

LRESULT CALLBACK TopLevelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND StartFalseTextWindow(int x, int y, int width, int height) {
  if (!RegisterWindowClass(L"TomarigiE2EFalseTexts", TopLevelProc, COLOR_BTNFACE) ||
      !RegisterWindowClass(L"TomarigiE2EFalseControl", FalseControlProc, COLOR_WINDOW)) {
    return nullptr;
  }
  return StartWindowThread([=] {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND hwnd = CreateWindowExW(
        0, L"TomarigiE2EFalseTexts", L"\u507D\u308A\u306E\u7B54\u3048",
        WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr, nullptr, instance, nullptr);
    int top = 8;
    for (const FalseAnswers& answers : kControls) {
      const HWND control =
          CreateWindowExW(0, L"TomarigiE2EFalseControl", L"", WS_CHILD | WS_VISIBLE, 8, top, 200,
                          22, hwnd, nullptr, instance, nullptr);
      SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answers));
      top += 26;
    }
    return hwnd;
  });
}

}  // namespace

std::optional<std::string> RunFalseTextWindowCommand(const std::string& command,
                                                     std::istringstream& in) {
  if (command != "falsetextwindow") return std::nullopt;
  int x = 0, y = 0, width = 0, height = 0;
  in >> x >> y >> width >> height;
  const HWND window = StartFalseTextWindow(x, y, width, height);
  return window ? "ok " + HandleText(window) : std::string("err no window");
}

}  // namespace tomarigi::e2e
