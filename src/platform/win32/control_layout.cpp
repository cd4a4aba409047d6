#include "platform/win32/control_layout.h"

#include <algorithm>
#include <string>

#include "platform/geometry.h"
#include "platform/win32/dpi.h"
#include "platform/win32/fonts.h"
#include "platform/win32/tooltips.h"

namespace tomarigi::win32 {

std::u16string ControlText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, text.data(), length + 1);
  return FromWide(text.data(), static_cast<size_t>(read > 0 ? read : 0));
}

RECT PixelRect(const res::TwipsRect& r, int dpi) {
  // Both edges are rounded, so neighbouring controls neither overlap nor
  // leave gaps whatever the DPI.
  return RECT{PixelsFromTwips(r.left, dpi), PixelsFromTwips(r.top, dpi),
              PixelsFromTwips(r.left + r.width, dpi), PixelsFromTwips(r.top + r.height, dpi)};
}

namespace {

using res::ControlKind;

struct KindStyle {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

// Every control that takes the focus, but the second and later options of a
// group and the links, starts a group, so the arrow keys move only among the
// options of one setting (labels between them, which never take the focus,
// do not break a group).
KindStyle StyleOf(const res::LayoutControl& control) {
  constexpr DWORD kStop = WS_GROUP | WS_TABSTOP;
  const DWORD align = control.align == res::TextAlign::kRight    ? SS_RIGHT
                      : control.align == res::TextAlign::kCentre ? SS_CENTER
                                                                 : SS_LEFT;
  switch (control.kind) {
    case ControlKind::kFrame: return {WC_BUTTONW, BS_GROUPBOX | WS_GROUP, 0};
    case ControlKind::kLabel: return {WC_STATICW, align | SS_NOPREFIX, 0};
    case ControlKind::kOption:
      return {WC_BUTTONW, BS_AUTORADIOBUTTON | (control.groupStart ? kStop : 0u), 0};
    case ControlKind::kCheck: return {WC_BUTTONW, BS_AUTOCHECKBOX | kStop, 0};
    case ControlKind::kLink: return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::kButton:
    case ControlKind::kCancelButton: return {WC_BUTTONW, BS_PUSHBUTTON | kStop, 0};
    case ControlKind::kDefaultButton: return {WC_BUTTONW, BS_DEFPUSHBUTTON | kStop, 0};
    case ControlKind::kScrollBar: return {WC_SCROLLBARW, SBS_HORZ | kStop, 0};
    case ControlKind::kEdit: return {WC_EDITW, ES_AUTOHSCROLL | kStop, WS_EX_CLIENTEDGE};
    case ControlKind::kList:
      return {WC_LISTBOXW, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | kStop,
              WS_EX_CLIENTEDGE};
    case ControlKind::kLineList:
      // Unsorted, single selection, tabs expanded; keys reach the parent
      // (WM_VKEYTOITEM), so it can give them meanings of its own.
      return {WC_LISTBOXW,
              LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT |
                  WS_VSCROLL | WS_HSCROLL | kStop,
              WS_EX_CLIENTEDGE};
    case ControlKind::kMultiLineText:
      return {WC_EDITW, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | kStop,
              WS_EX_CLIENTEDGE};
  }
  return {WC_STATICW, 0, 0};
}

}  // namespace

LayoutWindows::LayoutWindows(HWND parent, HINSTANCE instance,
                             std::span<const res::LayoutControl> layout, int firstId, int dpi)
    : layout_(layout), shown_(layout.size(), true), parent_(parent), firstId_(firstId), dpi_(dpi) {
  CreateFonts();
  windows_.reserve(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    const res::LayoutControl& control = layout[i];
    const KindStyle kind = StyleOf(control);
    const RECT pixels = ClientPixels(control.rect, control.container);
    const std::u16string text(control.caption);
    const HWND window =
        CreateWindowExW(kind.exStyle, kind.windowClass, Wide(text),
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style, pixels.left,
                        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(i))), instance, nullptr);
    if (window) {
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(static_cast<int>(i))),
                   FALSE);
    }
    windows_.push_back(window);
  }
  FitTexts();
  // Frames go below everything else, a frame inside another above the
  // outer one (a frame comes before its content in the table).
  for (size_t i = layout.size(); i-- > 0;) {
    if (layout[i].kind == ControlKind::kFrame) {
      SetWindowPos(windows_[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  for (size_t i = 0; i < layout.size(); ++i) {
    if (!layout[i].tip.empty()) {
      if (!tooltip_) tooltip_ = CreateTooltipWindow(parent, instance);
      SetToolTip(tooltip_, TTM_ADDTOOLW, parent, windows_[i], std::u16string(layout[i].tip));
    }
  }
}

void LayoutWindows::Rescale(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  // The new fonts go in before the old ones are deleted.
  std::vector<GdiObject<HFONT>> old = std::move(fonts_);
  fontSpecs_.clear();
  fonts_.clear();
  CreateFonts();
  for (size_t i = 0; i < windows_.size(); ++i) {
    SendMessageW(windows_[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(static_cast<int>(i))),
                 FALSE);
  }
  Place();
  FitTexts();
  InvalidateRect(parent_, nullptr, TRUE);
}

void LayoutWindows::Place() {
  for (size_t i = 0; i < windows_.size(); ++i) {
    const RECT pixels = ClientPixels(layout_[i].rect, layout_[i].container);
    SetWindowPos(windows_[i], nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                 pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void LayoutWindows::CreateFonts() {
  const int dpi = dpi_;
  for (const res::LayoutControl& control : layout_) {
    if (!control.font ||
        std::find(fontSpecs_.begin(), fontSpecs_.end(), control.font) != fontSpecs_.end()) {
      continue;
    }
    fontSpecs_.push_back(control.font);
    fonts_.emplace_back(CreateFontFromSpec(*control.font, dpi));
  }
}

HFONT LayoutWindows::FontOf(int control) const {
  const res::FontSpec* spec = layout_[static_cast<size_t>(control)].font;
  const auto found = std::find(fontSpecs_.begin(), fontSpecs_.end(), spec);
  if (!spec || found == fontSpecs_.end()) return nullptr;
  return fonts_[static_cast<size_t>(found - fontSpecs_.begin())].Get();
}

int LayoutWindows::IdOf(size_t control) const {
  // The dialog manager sends Enter and Escape to these two ids.
  const ControlKind kind = layout_[control].kind;
  if (kind == ControlKind::kDefaultButton) return IDOK;
  if (kind == ControlKind::kCancelButton) return IDCANCEL;
  return firstId_ + static_cast<int>(control);
}

void LayoutWindows::FitTexts() {
  const HWND parent = parent_;
  // The layout's sizes were made for the fonts of the system they came
  // from: where the text of an option, a check box or a one-line label
  // needs more room here, the control grows to the right, as far as its
  // frame allows.
  const WindowDc dc(parent);
  RECT client{};
  GetClientRect(parent, &client);
  for (size_t i = 0; i < layout_.size(); ++i) {
    const res::LayoutControl& control = layout_[i];
    const bool boxed = control.kind == ControlKind::kOption || control.kind == ControlKind::kCheck;
    const bool oneLineLabel = control.kind == ControlKind::kLabel &&
                              control.align == res::TextAlign::kLeft && control.rect.height <= 255;
    if ((!boxed && !oneLineLabel) || control.caption.empty()) continue;
    const Selection selectedFont(dc.Get(), FontOf(static_cast<int>(i)));
    const std::u16string text(control.caption);
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), Wide(text), static_cast<int>(text.size()), &size);
    const int needed =
        size.cx + (boxed ? DpiFunctions::System().Metric(SM_CXMENUCHECK, dpi_) + 8 : 2);
    RECT rect = ClientPixels(control.rect, control.container);
    if (rect.right - rect.left >= needed) continue;
    int limit = client.right;
    if (control.container >= 0) {
      const res::LayoutControl& frame = layout_[static_cast<size_t>(control.container)];
      limit = ClientPixels(frame.rect, frame.container).right - PixelsFromTwips(60, dpi_);
    }
    rect.right = std::min<LONG>(rect.left + needed, std::max<LONG>(rect.right, limit));
    SetWindowPos(windows_[i], nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int LayoutWindows::IndexOfId(int id) const {
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (IdOf(i) == id) return static_cast<int>(i);
  }
  return -1;
}
int LayoutWindows::IndexOf(HWND window) const {
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i] == window) return static_cast<int>(i);
  }
  return -1;
}

void LayoutWindows::SetShown(int control, bool shown) {
  shown_[static_cast<size_t>(control)] = shown;
  Apply();
}

bool LayoutWindows::Shown(int control) const {
  for (int i = control; i >= 0; i = layout_[static_cast<size_t>(i)].container) {
    if (!shown_[static_cast<size_t>(i)]) return false;
  }
  return true;
}

void LayoutWindows::Apply() {
  for (size_t i = 0; i < windows_.size(); ++i) {
    const bool shown = Shown(static_cast<int>(i));
    // The control's own flag: the dialog itself may not be showing yet.
    const bool visible = (GetWindowLongW(windows_[i], GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != shown) {
      ShowWindow(windows_[i], shown ? SW_SHOWNA : SW_HIDE);
    }
  }
}

RECT LayoutWindows::ClientPixels(res::TwipsRect rect, int container) const {
  for (int i = container; i >= 0; i = layout_[static_cast<size_t>(i)].container) {
    rect.left += layout_[static_cast<size_t>(i)].rect.left;
    rect.top += layout_[static_cast<size_t>(i)].rect.top;
  }
  return PixelRect(rect, dpi_);
}

}  // namespace tomarigi::win32
