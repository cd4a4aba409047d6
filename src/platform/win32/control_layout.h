// Child controls placed from twips layouts at the display's DPI, built
// from a table so a dialog's layout reads as data.
#pragma once

#include <span>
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

// The pixel rectangle of a twips rectangle at the display's DPI.
RECT PixelRect(const res::TwipsRect& rect);

// Creates the controls of `layout` in `parent`, in table order (which is
// also the tab order), each with `fonts[i]` (or none when `fonts` is
// shorter). Returns their handles in table order.
std::vector<HWND> BuildControls(HWND parent, HINSTANCE instance,
                                std::span<const ControlSpec> layout,
                                std::span<const HFONT> fonts = {});

}  // namespace tomarigi::win32
