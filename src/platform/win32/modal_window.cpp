#include "platform/win32/modal_window.h"

#include <string>

#include "platform/geometry.h"
#include "platform/win32/control_layout.h"
#include "platform/win32/dpi.h"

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
  clientWidthTwips_ = clientWidthTwips;
  clientHeightTwips_ = clientHeightTwips;
  // It opens over its owner, so at the scale of the owner's monitor.
  dpi_ = DpiFunctions::System().OfWindow(owner_);
  const SIZE outer = OuterSize();
  if (!CreateOwnWindow(className, caption, {kStyle, kExStyle, 0, 0, outer.cx, outer.cy, owner_})) {
    return false;
  }
  // Created where the system puts a new window, it may stand on another
  // monitor than its owner for now; it takes its real scale from here.
  dpi_ = DpiFunctions::System().OfWindow(Hwnd());
  const SIZE size = OuterSize();
  SetWindowPos(Hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

SIZE ModalWindow::OuterSize() const {
  RECT outer = PixelRect({0, 0, clientWidthTwips_, clientHeightTwips_}, dpi_);
  DpiFunctions::System().AdjustWindowRect(outer, kStyle, kExStyle, dpi_);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

void ModalWindow::Rescale(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  if (controls_) controls_->Rescale(dpi);
  OnScaleChanged();
  // The system's suggestion keeps the window where the user dragged it; the
  // size is the layout's own at the new scale.
  const SIZE size = OuterSize();
  SetWindowPos(Hwnd(), nullptr, suggested.left, suggested.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Hwnd(), nullptr, TRUE);
}

void ModalWindow::BuildLayout(std::span<const res::LayoutControl> layout) {
  controls_ = std::make_unique<LayoutWindows>(Hwnd(), instance_, layout, kFirstControlId, dpi_);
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
    case WM_DPICHANGED: Rescale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_DESTROY:
      // Also when the owner is destroyed with the dialog still open.
      RunCloseHandler();
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tomarigi::win32
