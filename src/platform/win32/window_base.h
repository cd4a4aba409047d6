// The Win32 base of the program's own top-level windows: a window class
// registered once whose messages go to the object that created the window,
// the window's lifetime tied to that object, and WM_COMMAND decoded once.
#pragma once

#include <string_view>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  // The window while it exists (from WM_NCCREATE to WM_NCDESTROY).
  HWND Hwnd() const { return hwnd_; }

 protected:
  explicit WindowBase(HINSTANCE instance) : instance_(instance) {}
  // A window still alive is destroyed without its messages reaching the
  // object any more: a derived class's part of it is gone by then.
  virtual ~WindowBase();

  struct Placement {
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
    HWND owner;
  };
  // Registers `className` (with the button-face background, the arrow
  // cursor and the program's icon) the first time, and creates the window
  // with this object as the creation parameter.
  bool CreateOwnWindow(const wchar_t* className, std::u16string_view caption,
                       const Placement& placement);

  // Every message but WM_COMMAND; what a window does not handle goes to
  // DefWindowProc.
  virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // WM_COMMAND: `control` is what ControlOfId makes of the id (for a window
  // without a layout, the id itself), `notification` the notification code.
  virtual void OnCommand(int control, int notification);
  // The control of a command's id; negative for an id the window ignores.
  virtual int ControlOfId(int id) const { return id; }
  // Escape in a window whose keys go through IsDialogMessage (IDCANCEL),
  // when no control stands for it.
  virtual void OnEscape() {}

  // Messages stop reaching the object; the window stays.
  void Detach();
  // Detaches and destroys the window.
  void DestroyDetached();

  HINSTANCE instance_;

 private:
  static LRESULT CALLBACK Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

}  // namespace tomarigi::win32
