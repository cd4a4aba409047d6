#include "tag/win32/tag_window.h"

#include <windowsx.h>

#include "core/app_state.h"
#include "platform/geometry.h"
#include "platform/win32/dpi.h"
#include "platform/win32/fonts.h"
#include "platform/win32/tooltips.h"
#include "resources/tag_face.h"
#include "tag/win32/popup_menu.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiTag";
constexpr UINT_PTR kTimerId = 1;
// Posted when a window event asks the tracking loop to run before the next tick.
constexpr UINT kFollowUpMessage = WM_APP + 1;
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
// Created in the topmost band already: under Wine, making the window topmost
// before it is first shown (when the load handler runs) was seen not to stick.
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
// Long titles wrap in the tooltip instead of making it screen-wide.
constexpr int kTooltipMaxWidthPixels = 480;

}  // namespace

TagWindow::TagWindow(AppState& app, const Settings& settings, Platform& platform,
                     MenuCommands& commands, HINSTANCE instance)
    : WindowBase(instance), app_(app), tag_(app, settings, platform, *this, commands) {}

TagWindow::~TagWindow() {
  if (!Hwnd()) return;
  tag_.OnClose();
  // Before the label's font goes.
  DestroyDetached();
}

bool TagWindow::Create() {
  // It first shows in the middle of the primary monitor, at its scale.
  const POINT origin{0, 0};
  dpi_ = DpiFunctions::System().OfMonitor(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
  font_.Reset(CreateFontFromSpec(res::kTagLabelFont, dpi_));
  const SizePixels outer = OuterSizeAt(dpi_);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - outer.width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - outer.height) / 2;

  if (!CreateOwnWindow(kClassName, u"",
                       {kStyle, kExStyle, x, y, outer.width, outer.height, nullptr})) {
    return false;
  }
  dpi_ = DpiFunctions::System().OfWindow(Hwnd());
  // The label: a static control shows the caption; it is transparent to the
  // mouse, so all mouse input reaches the tag window itself.
  label_ = CreateWindowExW(0, WC_STATICW, Wide(std::u16string(res::kTagLabelCaption)),
                           WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, Hwnd(),
                           nullptr, instance_, nullptr);
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  CreateTooltip();
  tag_.OnLoad();
  // Without the hooks (refused by the system) the timer alone follows.
  events_.WatchForeground();
  ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(Hwnd());
  return true;
}

void TagWindow::CreateTooltip() {
  tooltip_ = CreateTooltipWindow(Hwnd(), instance_);
  if (!tooltip_) return;
  tooltipText_ = std::u16string(res::kTooltipNoTargetAtStart);
  SetToolTip(tooltip_, TTM_ADDTOOLW, Hwnd(), Hwnd(), tooltipText_);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kTooltipMaxWidthPixels);
}

SizePixels TagWindow::OuterSizeAt(std::int32_t dpi) const {
  if (dpi == outerSizeDpi_) return outerSize_;
  RECT outer{0, 0, PixelsFromTwips(res::kTagClientWidthTwips, dpi),
             PixelsFromTwips(res::kTagClientHeightTwips, dpi)};
  DpiFunctions::System().AdjustWindowRect(outer, kStyle, kExStyle, dpi);
  outerSize_ = SizePixels{outer.right - outer.left, outer.bottom - outer.top};
  outerSizeDpi_ = dpi;
  return outerSize_;
}

void TagWindow::OnScaleChanged(int dpi) {
  // The tag moved onto a monitor of another scale (the logic put it on its
  // target's, or the user dragged it there). It stays where it was put,
  // at its size and font for the new scale.
  dpi_ = dpi;
  GdiObject<HFONT> old(font_.Release());
  font_.Reset(CreateFontFromSpec(res::kTagLabelFont, dpi_));
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
  const SizePixels outer = OuterSizeAt(dpi_);
  SetWindowPos(Hwnd(), nullptr, 0, 0, outer.width, outer.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const SizeTwips client = ClientSize();
  SetLabelBounds(0, 0, client.width, client.height);
}

SizeTwips TagWindow::ClientSize() const {
  RECT client{};
  GetClientRect(Hwnd(), &client);
  return SizeTwips{TwipsFromPixels(client.right, dpi_), TwipsFromPixels(client.bottom, dpi_)};
}

void TagWindow::SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height) {
  const int x = PixelsFromTwips(left, dpi_);
  const int y = PixelsFromTwips(top, dpi_);
  ::MoveWindow(label_, x, y, PixelsFromTwips(left + width, dpi_) - x,
               PixelsFromTwips(top + height, dpi_) - y, TRUE);
}

void TagWindow::SetTooltipText(std::u16string_view text) {
  tooltipText_ = std::u16string(text);
  if (tooltip_) SetToolTip(tooltip_, TTM_UPDATETIPTEXTW, Hwnd(), Hwnd(), tooltipText_);
}

void TagWindow::SetShown(bool shown) { ShowWindow(Hwnd(), shown ? SW_SHOWNOACTIVATE : SW_HIDE); }

void TagWindow::SetTimerInterval(std::int32_t milliseconds) {
  SetTimer(Hwnd(), kTimerId, static_cast<UINT>(milliseconds), nullptr);
}

void TagWindow::WatchTarget(WindowHandle target) { events_.WatchTarget(ToHwnd(target)); }

bool TagWindow::QueueFollowUp() {
  return Hwnd() && PostMessageW(Hwnd(), kFollowUpMessage, 0, 0) != 0;
}

res::MenuCommand TagWindow::ShowPopupMenu(const TagMenuState& state) {
  const PopupMenu menu = BuildTagMenu(state);
  // A popup menu takes keyboard input and closes properly only while its
  // owner has the foreground; the user's window gets it back afterwards.
  foregroundBeforeMenu_ = GetForegroundWindow();
  SetForegroundWindow(Hwnd());
  POINT at{};
  GetCursorPos(&at);
  menuOpen_ = true;
  const UINT command = static_cast<UINT>(TrackPopupMenuEx(
      menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, Hwnd(), nullptr));
  menuOpen_ = false;
  PostMessageW(Hwnd(), WM_NULL, 0, 0);
  // Before the command runs: a capture shows the user's window active, as
  // the user sees it, and dialogs take the foreground from it themselves.
  GiveBackForeground();
  return static_cast<res::MenuCommand>(command);
}

void TagWindow::GiveBackForeground() {
  const HWND previous = std::exchange(foregroundBeforeMenu_, nullptr);
  if (!previous || previous == Hwnd() || !IsWindow(previous)) return;
  const WindowHandle foreground = FromHwnd(GetForegroundWindow());
  if (app_.ownWindows.IsOwnWindow(foreground)) SetForegroundWindow(previous);
}

void TagWindow::Destroy() {
  if (Hwnd()) DestroyWindow(Hwnd());
}

void TagWindow::Shutdown() {
  tag_.OnClose();
  Destroy();
}

void TagWindow::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  // The label sits at the client area's origin, so client coordinates are
  // the label's; the handlers take them in twips.
  // At the tag's own scale, exactly: the logic makes them whole itself.
  const float x =
      static_cast<float>(GET_X_LPARAM(lParam)) * kTwipsPerInch / static_cast<float>(dpi_);
  const float y =
      static_cast<float>(GET_Y_LPARAM(lParam)) * kTwipsPerInch / static_cast<float>(dpi_);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SetCapture(Hwnd());
      tag_.OnLabelMouseDown(message == WM_LBUTTONDOWN ? kLeftButton : kRightButton, x, y);
      break;
    case WM_MOUSEMOVE: {
      std::int16_t buttons = 0;
      if (wParam & MK_LBUTTON) buttons |= kLeftButton;
      if (wParam & MK_RBUTTON) buttons |= kRightButton;
      tag_.OnLabelMouseMove(buttons, x, y);
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: {
      const std::int16_t button = message == WM_LBUTTONUP   ? kLeftButton
                                  : message == WM_RBUTTONUP ? kRightButton
                                                            : kMiddleButton;
      // The drop runs before the mouse is let go: letting it go reports a
      // capture change, which would otherwise end the drag first.
      tag_.OnLabelMouseUp(button, x, y);
      if (!(wParam & (MK_LBUTTON | MK_RBUTTON)) && GetCapture() == Hwnd()) ReleaseCapture();
      GiveBackForeground();
      break;
    }
    default: break;
  }
}

LRESULT TagWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      // Clicking or dragging the tag leaves the user's window active.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: OnMouse(message, wParam, lParam); return 0;
    case WM_XBUTTONUP: OnMouse(message, wParam, lParam); return TRUE;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (or the secure desktop came up): a
      // drag under way ends where the tag stands.
      if (!menuOpen_) tag_.OnDragCancelled();
      return 0;
    case WM_CANCELMODE:
      if (!menuOpen_) tag_.OnDragCancelled();
      break;  // the default handling lets the mouse go
    case WM_TIMER:
      if (wParam == kTimerId) tag_.OnTick();
      return 0;
    case kFollowUpMessage: tag_.OnFollowUp(); return 0;
    case WM_DPICHANGED: OnScaleChanged(HIWORD(wParam)); return 0;
    case WM_SETTINGCHANGE:
      // The frame's metrics may have changed: the size is worked out afresh.
      outerSizeDpi_ = 0;
      break;
    case WM_CLOSE: Shutdown(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      // The session ends without a WM_CLOSE: put the other windows right now.
      if (wParam) tag_.OnClose();
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kTimerId);
      events_.StopAll();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      label_ = nullptr;
      tooltip_ = nullptr;
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tomarigi::win32
