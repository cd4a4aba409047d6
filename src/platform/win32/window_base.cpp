/*
 * Ties a Win32 window to the WindowBase object that creates it. CreateOwnWindow registers the
 * class with Route as its procedure and passes the object as the creation parameter. At
 * WM_NCCREATE, Route keeps that pointer in GWLP_USERDATA and from then on hands messages to the
 * object: WM_COMMAND goes to OnCommand or OnEscape, and every other message to HandleMessage.
 * WM_NCDESTROY, Detach or the destructor clears the pointer, and later messages get DefWindowProc.
 */
#include "platform/win32/window_base.h"

#include <string>
#include <utility>

namespace tomarigi::win32 {
namespace {

void RegisterOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A class already registered under this name is left as it is, whatever its procedure.
  if (GetClassInfoExW(instance, name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour is given as a class brush by its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

WindowBase::~WindowBase() { DestroyDetached(); }

bool WindowBase::CreateOwnWindow(const wchar_t* className, std::u16string_view caption,
                                 const Placement& placement) {
  RegisterOnce(instance_, className, &WindowBase::Route);
  const std::u16string text(caption);
  // Route sets hwnd_ during WM_NCCREATE, before CreateWindowExW returns.
  const HWND created = CreateWindowExW(placement.exStyle, className, Wide(text), placement.style,
                                       placement.x, placement.y, placement.width, placement.height,
                                       placement.owner, nullptr, instance_, this);
  // The comparison also fails when the class's procedure is not Route, because then hwnd_ is never
  // set.
  return created != nullptr && hwnd_ == created;
}

void WindowBase::OnCommand(int /*control*/, int /*notification*/) {}

void WindowBase::Detach() {
  if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void WindowBase::DestroyDetached() {
  if (!hwnd_) return;
  Detach();
  // hwnd_ is cleared before the call, and the window is already detached, so none of its destroy
  // messages reach the object.
  DestroyWindow(std::exchange(hwnd_, nullptr));
}

LRESULT CALLBACK WindowBase::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creator =
        static_cast<WindowBase*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
    creator->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE, or after the pointer was cleared, find no object
  // here.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    const int control = self->ControlOfId(id);
    // With the default ControlOfId, IDCANCEL (2) maps to control 2 and goes to OnCommand, so
    // OnEscape runs only when a derived ControlOfId returns a negative value for it.
    if (control >= 0) {
      self->OnCommand(control, HIWORD(wParam));
    } else if (id == IDCANCEL) {
      self->OnEscape();
    }
    // Every WM_COMMAND is taken as handled, even for an ignored id.
    return 0;
  }
  const LRESULT result = self->HandleMessage(hwnd, message, wParam, lParam);
  // HandleMessage sees WM_NCDESTROY before the link is cut.
  if (message == WM_NCDESTROY) {
    // The last message: the object no longer has a window.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace tomarigi::win32
