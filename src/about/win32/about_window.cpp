/*
 * The about box's Win32 window, modal over its owner. RunModal creates the window from the layout
 * resource and makes its own title and underlined-link fonts. It then subclasses the two link
 * check boxes, lets the AboutBox load, and runs the modal loop. Messages become AboutBox events:
 * clicks, mouse moves over the links or the background, and closing. The AboutBox drives the
 * screen back through the AboutView methods: the version text, ticking or underlining a link,
 * focus and closing. links_ and underlined_ are indexed by link number, in the order of
 * res::kAboutLinks.
 */
#include "about/win32/about_window.h"

#include "platform/win32/control_layout.h"
#include "platform/win32/fonts.h"
#include "platform/win32/on_demand_libraries.h"
#include "resources/about_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiAbout";
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
using res::AboutControl;

void DrawLayoutText(HDC dc, std::u16string_view text, RECT rect, COLORREF colour) {
  const std::u16string copy(text);
  SetTextColor(dc, colour);
  // DT_NOPREFIX keeps an ampersand in the text as a plain character instead of an underlined
  // mnemonic.
  DrawTextW(dc, Wide(copy), static_cast<int>(copy.size()), &rect, DT_LEFT | DT_TOP | DT_NOPREFIX);
}

}  // namespace

AboutWindow::AboutWindow(AppState& app, Platform& platform, HWND owner, HINSTANCE instance)
    : ModalWindow(owner, instance), about_(app, platform, *this) {}

AboutWindow::~AboutWindow() { Close(); }

// Both fonts are made for the current Dpi(), so calling this again on a scale change swaps in
// fonts of the new size; the underlined font is the link font spec with only underline changed.
void AboutWindow::MakeFonts() {
  res::FontSpec underlined = res::kAboutLinkFont;
  underlined.underline = true;
  linkFontUnderlined_.Reset(CreateFontFromSpec(underlined, Dpi()));
  titleFont_.Reset(CreateFontFromSpec(res::kAboutTitleFont, Dpi()));
}

// The controls have their fonts anew (the links plain); the title and the
// underlined link font are the window's own.
void AboutWindow::OnScaleChanged() { MakeFonts(); }

bool AboutWindow::Create() {
  if (!CreateModal(kClassName, res::kAboutCaption, res::kAboutClientWidthTwips,
                   res::kAboutClientHeightTwips)) {
    return false;
  }
  // The fonts are made before the layout is built and before anything is painted, since Paint and
  // SetLinkUnderlined use them.
  MakeFonts();
  BuildLayout(res::kAboutLayout);
  // Without the theme library no control is themed.
  const ThemeFunctions* themes = SystemFunctions().Themes();
  // Runs after BuildLayout, since the link controls only exist then; links_[i] is filled from
  // res::kAboutLinks[i], so every later links_ index is a link number.
  for (size_t i = 0; i < links_.size(); ++i) {
    links_[i] = Controls()[res::kAboutLinks[i]];
    // Themed check boxes ignore the text colour; the links are plain ones.
    if (themes) themes->setWindowTheme(links_[i], L"", L"");
    // The subclass id is the link number and the reference data is this window, which is how
    // LinkProc knows which link the mouse is over and whose AboutBox to tell.
    SetWindowSubclass(links_[i], &AboutWindow::LinkProc, static_cast<UINT_PTR>(i),
                      reinterpret_cast<DWORD_PTR>(this));
  }
  return true;
}

void AboutWindow::RunModal() {
  // When the window cannot be created, nothing is shown and the AboutBox never gets OnLoad.
  if (!Create()) return;
  about_.OnLoad();
  RunModalLoop(Controls()[AboutControl::kOk]);
}

void AboutWindow::SetVersionText(std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW(Controls()[AboutControl::kVersion], Wide(copy));
  // The label is transparent: what lies under it is drawn again too.
  const RECT area = PixelRect(res::kAboutLayout[res::Index(AboutControl::kVersion)].rect, Dpi());
  InvalidateRect(Hwnd(), &area, TRUE);
}

void AboutWindow::FocusOk() { SetFocus(Controls()[AboutControl::kOk]); }

void AboutWindow::SetLinkTicked(res::AboutLink link, bool ticked) {
  // The links are check boxes, so ticking is BM_SETCHECK; the link number indexes links_ directly.
  SendMessageW(links_[static_cast<size_t>(res::Index(link))], BM_SETCHECK,
               ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void AboutWindow::SetLinkUnderlined(res::AboutLink link, bool underlined) {
  const size_t i = static_cast<size_t>(res::Index(link));
  // underlined_ remembers the font last set, so repeated mouse moves over the same link send no
  // WM_SETFONT and cause no redraw.
  if (underlined_[i] == underlined) return;
  underlined_[i] = underlined;
  // Going back to plain uses the font the layout gave that control (FontOf), not a made one; the
  // TRUE redraws the link at once.
  SendMessageW(
      links_[i], WM_SETFONT,
      reinterpret_cast<WPARAM>(underlined ? linkFontUnderlined_.Get()
                                          : Controls().FontOf(res::Index(res::kAboutLinks[i]))),
      TRUE);
}

// The point is in client pixels; any layout label, the title or its shadow counts, so the
// background events fire only over bare window area.
bool AboutWindow::OverLabel(POINT point) const {
  const auto over = [this, point](const res::TwipsRect& area) {
    const RECT r = PixelRect(area, Dpi());
    return PtInRect(&r, point) != FALSE;
  };
  for (const res::LayoutControl& control : res::kAboutLayout) {
    if (control.kind == res::ControlKind::kLabel && over(control.rect)) return true;
  }
  return over(res::kAboutTitle) || over(res::kAboutTitleShadow);
}

void AboutWindow::Paint() {
  const PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  // Back to front: the bar, the title's shadow, the title.
  const RECT bar = PixelRect(res::kAboutBar, Dpi());
  {
    const Selection pen(dc, GetStockObject(NULL_PEN));
    const Selection brush(dc, GetSysColorBrush(COLOR_INACTIVECAPTION));
    // The corner ellipse is as tall as the bar: a 20-pixel bar gets 20-pixel corners, so its ends
    // are fully round.
    const int corner = (bar.bottom - bar.top);
    // The +1 on right and bottom lets the shape, drawn with no pen, fill the bar's whole
    // rectangle.
    RoundRect(dc, bar.left, bar.top, bar.right + 1, bar.bottom + 1, corner, corner);
  }
  // Transparent, so the title text paints no box over the bar behind it.
  SetBkMode(dc, TRANSPARENT);
  const Selection font(dc, titleFont_.Get());
  DrawLayoutText(dc, res::kAboutTitleText, PixelRect(res::kAboutTitleShadow, Dpi()),
                 GetSysColor(COLOR_ACTIVECAPTION));
  DrawLayoutText(dc, res::kAboutTitleText, PixelRect(res::kAboutTitle, Dpi()),
                 GetSysColor(COLOR_CAPTIONTEXT));
}

// Every message still goes on to DefSubclassProc; mouse moves are only reported on the way. The
// subclass is removed at WM_NCDESTROY, the control's last message.
LRESULT CALLBACK AboutWindow::LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR index, DWORD_PTR self) {
  if (message == WM_MOUSEMOVE) {
    reinterpret_cast<AboutWindow*>(self)->about_.OnLinkMouseMove(
        static_cast<res::AboutLink>(index));
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &AboutWindow::LinkProc, index);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT AboutWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const HWND control = reinterpret_cast<HWND>(lParam);
      SetBkMode(dc, TRANSPARENT);
      // The links get blue text on the button-face brush; every other control asking here is a
      // label.
      if (control == links_[0] || control == links_[1]) {
        SetTextColor(dc, kLinkColour);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      // Labels let the bar and the title show through.
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      // The coordinates go through short so that points left of or above the client area come out
      // negative: a word of 0xFFFF becomes -1, not 65535.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (!OverLabel(point)) {
        if (message == WM_MOUSEMOVE) {
          about_.OnBackgroundMouseMove();
        } else {
          // Both button-up messages count as a mouse up on the background.
          about_.OnBackgroundMouseUp();
        }
      }
      return 0;
    }
    default: return ModalWindow::HandleMessage(hwnd, message, wParam, lParam);
  }
}

void AboutWindow::OnCommand(int control, int notification) {
  // Only clicks are events; the labels' ids reach the switch but do nothing.
  if (notification != BN_CLICKED) return;
  switch (static_cast<AboutControl>(control)) {
    case AboutControl::kOk: about_.OnOk(); break;
    case AboutControl::kHomePageLink: about_.OnLinkClick(res::AboutLink::kHomePage); break;
    case AboutControl::kMailLink: about_.OnLinkClick(res::AboutLink::kMail); break;
    case AboutControl::kMailHeading:
    case AboutControl::kHomeHeading:
    case AboutControl::kCredit:
    case AboutControl::kNotice:
    case AboutControl::kVersion: break;
  }
}

}  // namespace tomarigi::win32
