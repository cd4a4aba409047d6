#include "platform/win32/modal_window.h"

#include <string>

#include "platform/geometry.h"
#include "platform/win32/control_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 1000;

}  // namespace

ModalWindow::~ModalWindow() {
  // A dialog closes itself in its own destructor, where its close handler
  // can still run; this only makes sure no window outlives the object.
  if (Hwnd()) {
    Detach();
    EnableWindow(owner_, TRUE);
    DestroyDetached();
  }
}

bool ModalWindow::CreateModal(const wchar_t* className, std::u16string_view caption,
                              std::int32_t clientWidthTwips, std::int32_t clientHeightTwips) {
  RECT outer = PixelRect({0, 0, clientWidthTwips, clientHeightTwips});
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  return CreateOwnWindow(
      className, caption,
      {kStyle, kExStyle, 0, 0, outer.right - outer.left, outer.bottom - outer.top, owner_});
}

void ModalWindow::BuildLayout(std::span<const res::LayoutControl> layout) {
  controls_ = std::make_unique<LayoutWindows>(Hwnd(), instance_, layout, kFirstControlId);
}

int ModalWindow::ControlOfId(int id) const { return controls_ ? controls_->IndexOfId(id) : -1; }

void ModalWindow::PlaceOverOwner() {
  RECT owner{};
  GetWindowRect(owner_, &owner);
  RECT self{};
  GetWindowRect(Hwnd(), &self);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    area =
        Rect{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
  }
  const Point at = KeepInside((owner.left + owner.right - width) / 2,
                              (owner.top + owner.bottom - height) / 2, width, height, area);
  SetWindowPos(Hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ModalWindow::RunModalLoop(HWND initialFocus) {
  PlaceOverOwner();
  EnableWindow(owner_, FALSE);
  ShowWindow(Hwnd(), SW_SHOW);
  SetForegroundWindow(Hwnd());
  if (initialFocus) SetFocus(initialFocus);

  MSG message{};
  bool quit = false;
  while (Hwnd()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!IsDialogMessageW(Hwnd(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (Hwnd()) Close();
  // The program's own loop must still see a quit that arrived meanwhile.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void ModalWindow::RunCloseHandler() {
  if (closeHandled_) return;
  closeHandled_ = true;
  OnClosing();
}

void ModalWindow::Close() {
  if (!Hwnd()) return;
  RunCloseHandler();
  // The owner is enabled first, so that it, not another program, becomes
  // active when the dialog goes.
  EnableWindow(owner_, TRUE);
  DestroyWindow(Hwnd());
}

LRESULT ModalWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: Close(); return 0;
    case WM_DESTROY:
      // Also when the owner is destroyed with the dialog still open.
      RunCloseHandler();
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tomarigi::win32
