// Child controls placed from twips layouts at the display's DPI, built
// from a table so a dialog's layout reads as data.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/windows_api.h"
#include "resources/layout.h"

namespace tomarigi::win32 {

struct ControlSpec {
  const wchar_t* windowClass;  // WC_BUTTONW, WC_STATICW, ...
  std::u16string_view text;
  DWORD style;  // besides WS_CHILD | WS_VISIBLE
  res::TwipsRect rect;
  int id = 0;
  // Index in the same table of the frame whose position `rect` is relative
  // to; -1 for the window's client area. A frame comes before its content.
  int container = -1;
  DWORD exStyle = 0;
};

// The text of one of the program's own controls.
std::u16string ControlText(HWND control);

// The pixel rectangle of a twips rectangle at the display's DPI.
RECT PixelRect(const res::TwipsRect& rect);

// Creates the controls of `layout` in `parent`, in table order (which is
// also the tab order), each with `fonts[i]` (or none when `fonts` is
// shorter). Returns their handles in table order.
std::vector<HWND> BuildControls(HWND parent, HINSTANCE instance,
                                std::span<const ControlSpec> layout,
                                std::span<const HFONT> fonts = {});

// The controls of a layout given as data (resources/layout.h), each with
// the window class and styles of its kind, its tooltip, and its frame.
// Frames lie below everything else, so a control drawn over a frame's edge
// (an option serving as the frame's caption) stays visible. Showing and
// hiding follow the frames: a control shows only while it and every frame
// around it are shown.
class LayoutWindows {
 public:
  // Control i gets the ID firstId + i.
  LayoutWindows(HWND parent, HINSTANCE instance, std::span<const res::LayoutControl> layout,
                HFONT font, int firstId);

  HWND operator[](int control) const { return windows_[static_cast<size_t>(control)]; }
  // The control of a WM_COMMAND or WM_HSCROLL, or -1.
  int IndexOfId(int id) const;
  int IndexOf(HWND window) const;
  void SetShown(int control, bool shown);
  bool Shown(int control) const;
  // The rectangle of `rect` given in `container`'s frame, in the client area.
  RECT ClientPixels(res::TwipsRect rect, int container) const;

 private:
  void Apply();
  void FitTexts(HWND parent, HFONT font);
  std::span<const res::LayoutControl> layout_;
  std::vector<HWND> windows_;
  std::vector<bool> shown_;
  HWND tooltip_ = nullptr;
  int firstId_;
};

}  // namespace tomarigi::win32
