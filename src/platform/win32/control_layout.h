// Child controls placed from twips layouts at their window's scale, built
// from a table so a dialog's layout reads as data.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"
#include "resources/layout.h"

namespace tomarigi::win32 {

// The text of one of the program's own controls.
std::u16string ControlText(HWND control);

// The pixel rectangle of a twips rectangle at `dpi`.
RECT PixelRect(const res::TwipsRect& rect, int dpi);

// The controls of a layout given as data (resources/layout.h), each with
// the window class and styles of its kind, its font, its tooltip and its
// frame, in table order (which is also the tab order). Frames lie below
// everything else, so a control drawn over a frame's edge (an option
// serving as the frame's caption) stays visible. Showing and hiding follow
// the frames: a control shows only while it and every frame around it are
// shown. The fonts live as long as the controls' parent does not outlive
// this object.
class LayoutWindows {
 public:
  // Control i gets the ID firstId + i; a default button IDOK and a cancel
  // button IDCANCEL, which Enter and Escape press.
  // Laid out at `dpi`, the scale of the monitor the parent stands on.
  LayoutWindows(HWND parent, HINSTANCE instance, std::span<const res::LayoutControl> layout,
                int firstId, int dpi);

  // The parent moved to a monitor of another scale: fonts, places and the
  // fitting of texts are made anew at `dpi`.
  void Rescale(int dpi);
  int Dpi() const { return dpi_; }

  HWND operator[](int control) const { return windows_[static_cast<size_t>(control)]; }
  template <typename Control>
  requires std::is_enum_v<Control> HWND operator[](Control control) const {
    return (*this)[res::Index(control)];
  }
  // The font control `control` was given.
  HFONT FontOf(int control) const;
  // The control of a WM_COMMAND, or -1.
  int IndexOfId(int id) const;
  // The control of a window (a WM_HSCROLL's bar), or -1.
  int IndexOf(HWND window) const;
  void SetShown(int control, bool shown);
  bool Shown(int control) const;
  // The rectangle of `rect` given in `container`'s frame, in the client area.
  RECT ClientPixels(res::TwipsRect rect, int container) const;

 private:
  int IdOf(size_t control) const;
  void CreateFonts();
  void Place();
  void Apply();
  void FitTexts();
  std::span<const res::LayoutControl> layout_;
  // One font for each FontSpec the layout names, in order of first use.
  std::vector<const res::FontSpec*> fontSpecs_;
  std::vector<GdiObject<HFONT>> fonts_;
  std::vector<HWND> windows_;
  std::vector<bool> shown_;
  HWND tooltip_ = nullptr;
  HWND parent_;
  int firstId_;
  int dpi_;
};

}  // namespace tomarigi::win32
