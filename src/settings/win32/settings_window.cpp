/*
 * Carries out SettingsDialogView with Win32 controls built from res::kSettingsLayout and passes
 * window messages on to the SettingsDialog it owns. RunModal creates the window, builds the
 * controls, gives the scroll bars their ranges and subclasses the folder box before the dialog's
 * OnLoad fills them, then runs the modal loop and returns what the dialog saved. Scroll messages
 * become new bar positions here and then OnScroll events; button clicks become option, format, OK
 * and Cancel events. MovePreviewTag stores the tag's spot in previewLeft_ and previewTop_ and
 * invalidates its area, and WM_PAINT draws the preview from them.
 */
#include "settings/win32/settings_window.h"

#include <algorithm>

#include "core/app_state.h"
#include "platform/win32/fonts.h"
#include "platform/win32/on_demand_libraries.h"
#include "resources/settings_layout.h"

namespace tomarigi::win32 {
namespace {

using res::SettingsControl;

constexpr wchar_t kClassName[] = L"TomarigiSettings";

// The folder browser opens at the folder in the box.
int CALLBACK BrowserStartsAt(HWND browser, UINT message, LPARAM, LPARAM start) {
  // The start path arrives as the lParam set in BrowseForFolder; TRUE marks it as a path string
  // rather than an item list. With no start path nothing is selected.
  if (message == BFFM_INITIALIZED && start) {
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
  }
  return 0;
}

}  // namespace

SettingsWindow::SettingsWindow(AppState& app, const Settings& current, Platform& platform,
                               HWND owner, HINSTANCE instance, TimeFormatEditor editTimeFormat)
    : ModalWindow(owner, instance),
      editTimeFormat_(std::move(editTimeFormat)),
      dialog_(app, current, platform, *this) {}

// Runs while dialog_ still exists, since members are destroyed only after this body.
SettingsWindow::~SettingsWindow() { Close(); }

std::optional<Settings> SettingsWindow::RunModal() {
  // When the window cannot be made, the result is the same as a cancel, and the settings in force
  // stay.
  if (!CreateModal(kClassName, res::kSettingsCaption, res::kSettingsClientWidthTwips,
                   res::kSettingsClientHeightTwips)) {
    return std::nullopt;
  }
  BuildLayout(res::kSettingsLayout);
  // The quality's value stands inside the scale's label, which was made
  // before it and so lies above it: raised, it is not hidden under the scale.
  // (Labels take no focus, so the tab order stays.)
  SetWindowPos(Controls()[SettingsControl::kQualityValue], HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const ScrollRange& range : kScrollRanges) {
    // Page 0 leaves every position from low to high reachable. The ranges are set before OnLoad so
    // the values it sets are clamped to these ranges and no others.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, range.low, range.high, 0, 0, 0};
    SetScrollInfo(Controls()[range.control], SB_CTL, &info, FALSE);
  }
  // `this` rides along as the subclass data, so FolderBoxProc can reach dialog_.
  SetWindowSubclass(Controls()[SettingsControl::kFolder], &SettingsWindow::FolderBoxProc, 0,
                    reinterpret_cast<DWORD_PTR>(this));
  dialog_.OnLoad();
  RunModalLoop(Controls()[SettingsControl::kHorizontalAnchor]);
  // Filled only by an OK that wrote Setting.ini.
  return dialog_.Saved();
}

void SettingsWindow::SetScrollValue(SettingsControl control, std::int32_t value) {
  SetScrollPos(Controls()[control], SB_CTL, value, TRUE);
}

std::int32_t SettingsWindow::ScrollValue(SettingsControl control) const {
  return GetScrollPos(Controls()[control], SB_CTL);
}

void SettingsWindow::SetChecked(SettingsControl control, bool checked) {
  SendMessageW(Controls()[control], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool SettingsWindow::Checked(SettingsControl control) const {
  return SendMessageW(Controls()[control], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SettingsWindow::SetText(SettingsControl control, std::u16string_view text) {
  // Copied first since a string_view need not end with the NUL SetWindowTextW reads up to;
  // ShowWarning does the same.
  const std::u16string copy(text);
  SetWindowTextW(Controls()[control], Wide(copy));
}

std::u16string SettingsWindow::Text(SettingsControl control) const {
  return ControlText(Controls()[control]);
}

void SettingsWindow::SetShown(SettingsControl control, bool shown) {
  Controls().SetShown(res::Index(control), shown);
  // The whole client area is redrawn, so frames and the preview are repainted once controls appear
  // or vanish.
  InvalidateRect(Hwnd(), nullptr, TRUE);
}

RECT SettingsWindow::PreviewArea() const {
  // The window and every place the tag can take, with their borders.
  using res::kPreviewTag;
  using res::kPreviewWindow;
  // The window grown by one tag size on every side: a window 1000 twips wide and a tag 300 wide
  // give an area 1600 wide starting 300 to the left.
  const res::TwipsRect twips{
      kPreviewWindow.left - kPreviewTag.width, kPreviewWindow.top - kPreviewTag.height,
      kPreviewWindow.width + 2 * kPreviewTag.width, kPreviewWindow.height + 2 * kPreviewTag.height};
  RECT area = Controls().ClientPixels(twips, res::Index(SettingsControl::kAnchorFrame));
  InflateRect(&area, 1, 1);
  return area;
}

void SettingsWindow::MovePreviewTag(std::int32_t left, std::int32_t top) {
  previewLeft_ = left;
  previewTop_ = top;
  // Both the old and the new spot lie in this area, so one invalidation erases the old tag and
  // draws the new.
  const RECT area = PreviewArea();
  InvalidateRect(Hwnd(), &area, TRUE);
}

void SettingsWindow::PaintPreview() {
  const PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  // The DC_PEN and DC_BRUSH stock objects take their colours from SetDCPenColor and
  // SetDCBrushColor, so no pen or brush is created or deleted; Rectangle outlines with the pen and
  // fills with the brush.
  const Selection pen(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const Selection brush(dc, GetStockObject(DC_BRUSH));
  // Lowest first: the target window, its client area, the tag.
  const auto fill = [&](const res::TwipsRect& twips, COLORREF colour) {
    const RECT r = Controls().ClientPixels(twips, res::Index(SettingsControl::kAnchorFrame));
    SetDCBrushColor(dc, colour);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  };
  fill(res::kPreviewWindow, GetSysColor(COLOR_ACTIVECAPTION));
  fill(res::kPreviewClient, GetSysColor(COLOR_WINDOW));
  fill({previewLeft_, previewTop_, res::kPreviewTag.width, res::kPreviewTag.height},
       RGB(255, 0, 0));
}

std::optional<std::u16string> SettingsWindow::BrowseForFolder(std::u16string_view start) {
  // The shell functions are loaded only when needed; when that fails the user sees why, and the
  // result is the same as a cancel.
  OnDemandLibraries& libraries = SystemFunctions();
  const ShellFunctions* shell = libraries.Shell();
  if (!shell) {
    ShowWarning(libraries.Failure());
    return std::nullopt;
  }
  std::u16string startFolder(start);
  // The browser selects "C:\" but not "C:\Tools\": no trailing backslash
  // except at a drive's root.
  if (startFolder.size() > 3 && startFolder.back() == u'\\') startFolder.pop_back();
  const std::u16string title(res::kFolderBrowserTitle);
  BROWSEINFOW info{};
  info.hwndOwner = Hwnd();
  info.lpszTitle = Wide(title);
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = &BrowserStartsAt;
  // startFolder outlives browseForFolder, which is as long as the callback can read this pointer.
  info.lParam = reinterpret_cast<LPARAM>(Wide(startFolder));
  PIDLIST_ABSOLUTE chosen = shell->browseForFolder(&info);
  if (!chosen) return std::nullopt;
  // MAX_PATH characters, the buffer size pathFromIdList writes into; FromWide reads c_str up to
  // the first NUL, so the unused zeros are dropped.
  std::wstring path(MAX_PATH, L'\0');
  const bool found = shell->pathFromIdList(chosen, path.data()) != FALSE;
  // Freed whether or not a path was found.
  shell->freeTaskMemory(chosen);
  if (!found) return std::nullopt;  // a place without a file-system path
  return FromWide(path.c_str());
}

std::optional<std::u16string> SettingsWindow::EditTimeFormat() { return editTimeFormat_(Hwnd()); }

void SettingsWindow::ShowWarning(std::u16string_view text) {
  const std::u16string copy(text);
  const std::u16string caption(res::kSettingsCaption);
  MessageBoxW(Hwnd(), Wide(copy), Wide(caption), MB_OK | MB_ICONWARNING);
}

void SettingsWindow::OnScroll(HWND bar, int code) {
  const int control = Controls().IndexOf(bar);
  // A window that is not one of the layout's controls is ignored.
  if (control < 0) return;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(bar, SB_CTL, &info);
  int position = info.nPos;
  switch (code) {
    // Arrows and the trough move by one.
    case SB_LINELEFT:
    case SB_PAGELEFT: --position; break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: ++position; break;
    case SB_THUMBTRACK:
    // SIF_ALL includes the track position, which holds where the thumb is being dragged.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_LEFT: position = info.nMin; break;
    case SB_RIGHT: position = info.nMax; break;
    // Other requests, such as the end of a scroll, change nothing.
    default: return;
  }
  // At the timing bar's low end, 1, a left arrow gives 0, clamped back to 1, and the next line
  // then returns without an event.
  position = std::clamp(position, info.nMin, info.nMax);
  // A drag still reports an unchanged position, so the labels and the preview follow the thumb.
  if (position == info.nPos && code != SB_THUMBTRACK) return;
  SetScrollPos(bar, SB_CTL, position, TRUE);
  dialog_.OnScroll(static_cast<SettingsControl>(control));
}

LRESULT CALLBACK SettingsWindow::FolderBoxProc(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  // The double-click goes to the dialog and is not passed on to the edit box.
  if (message == WM_LBUTTONDBLCLK) {
    reinterpret_cast<SettingsWindow*>(self)->dialog_.OnFolderDoubleClick();
    return 0;
  }
  // WM_NCDESTROY is the last message the box receives, so the subclass is removed then.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &SettingsWindow::FolderBoxProc, 0);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Neither Enter nor Escape stands for a button of this dialog.
void SettingsWindow::OnCommand(int control, int notification) {
  // Only button clicks matter; other notifications, such as edits in the text boxes, are ignored.
  if (notification != BN_CLICKED) return;
  switch (static_cast<SettingsControl>(control)) {
    case SettingsControl::kHorizontalAnchor:
    case SettingsControl::kVerticalAnchor:
    case SettingsControl::kClockBefore:
    case SettingsControl::kClockAfter:
    case SettingsControl::kToClipboard:
    case SettingsControl::kToFile:
    case SettingsControl::kAskForName:
    case SettingsControl::kNameByTime:
    case SettingsControl::kBmp:
    case SettingsControl::kJpeg:
    case SettingsControl::kPng:
    case SettingsControl::kPngNormal:
    case SettingsControl::kPngFast:
    case SettingsControl::kPngSmall:
      dialog_.OnOptionClicked(static_cast<SettingsControl>(control));
      break;
    case SettingsControl::kClockFormatButton: dialog_.OnFormatButton(); break;
    case SettingsControl::kOk: dialog_.OnOk(); break;
    case SettingsControl::kCancel: dialog_.OnCancel(); break;
    // These controls need nothing from a click.
    case SettingsControl::kAnchorFrame:
    case SettingsControl::kHorizontalFrame:
    case SettingsControl::kVerticalFrame:
    case SettingsControl::kTimingFrame:
    case SettingsControl::kTimingText:
    case SettingsControl::kTimingBar:
    case SettingsControl::kTimingValue:
    case SettingsControl::kClockFrame:
    case SettingsControl::kClockPositionText:
    case SettingsControl::kClockTitleText:
    case SettingsControl::kClockFormatText:
    case SettingsControl::kClockFormat:
    case SettingsControl::kClockCredit:
    case SettingsControl::kCaptureFrame:
    case SettingsControl::kFileFrame:
    case SettingsControl::kFolderFrame:
    case SettingsControl::kFolder:
    case SettingsControl::kJpegFrame:
    case SettingsControl::kProgressive:
    case SettingsControl::kQualityText:
    case SettingsControl::kQualityBar:
    case SettingsControl::kQualityScale:
    case SettingsControl::kQualityValue:
    case SettingsControl::kPngFrame:
    case SettingsControl::kPngModeText: break;
  }
}

LRESULT SettingsWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the controls exist, every message goes to the base window, so painting and scrolling
  // never reach controls that are not built yet.
  if (!HasControls()) return ModalWindow::HandleMessage(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: PaintPreview(); return 0;
    // For a scroll bar control lParam is the bar's window and the low word of wParam the request.
    case WM_HSCROLL: OnScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam)); return 0;
    default: return ModalWindow::HandleMessage(hwnd, message, wParam, lParam);
  }
}

}  // namespace tomarigi::win32
