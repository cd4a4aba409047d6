/*
 * Builds and runs the about dialog with the Win32 API and forwards its events to a Form5, which
 * answers through the AboutView methods. RunModal creates the window and its child controls from
 * twip rectangles scaled to pixels, lets Form5 load, places the window over the owner, disables
 * the owner and pumps messages until Unload sets closed_. Unload runs Form5's unload, enables the
 * owner again and destroys the window. The links are unthemed auto check boxes, subclassed to
 * report hover, each with a tooltip.
 */
#include "dialogs/win32/about_dialog.h"

#include <uxtheme.h>

#include "platform/win32/fonts.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/tooltips.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_class.h"
#include "resources/about_dialog.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiAbout";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Created topmost, as the load handler makes it: under Wine a z-order
// change before the first show does not stick.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
constexpr int kHomePageLinkId = 100;
constexpr int kMailLinkId = 101;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// Every labelled area of the layout: the pointer over one of them is not
// over the dialog's own background.
constexpr res::TwipsRect kLabelAreas[] = {
    res::kAboutMailHeading, res::kAboutHomeHeading, res::kAboutCredit, res::kAboutNotice,
    res::kAboutVersion,     res::kAboutTitle,       res::kAboutTitleShadow,
};

// Widens each UTF-16 unit into a wchar_t; DT_NOPREFIX keeps an ampersand literal.
void DrawLayoutText(HDC dc, std::u16string_view text, RECT rect, COLORREF colour) {
  const std::wstring wide(text.begin(), text.end());
  SetTextColor(dc, colour);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_LEFT | DT_TOP | DT_NOPREFIX);
}

}  // namespace

AboutDialog::AboutDialog(AppState& app, Platform& platform, HWND owner, HINSTANCE instance)
    : form_(app, platform, *this), owner_(owner), instance_(instance) {}

// After Unload this is skipped: destroying the window sends WM_NCDESTROY, which sets hwnd_ to
// null.
AboutDialog::~AboutDialog() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Scales the left/top edge and the left+width/top+height edge on their own axes, giving a RECT
// whose right and bottom are exclusive, as Win32 rectangles are.
RECT AboutDialog::Pixels(const res::TwipsRect& r) const {
  const ScreenScale& scale = ScreenScale::Get();
  return RECT{scale.PixelsX(r.left), scale.PixelsY(r.top), scale.PixelsX(r.left + r.width),
              scale.PixelsY(r.top + r.height)};
}

// Creates one visible child of this dialog at the scaled rectangle; WM_SETFONT's FALSE skips a
// redraw, since the dialog is not shown yet.
HWND AboutDialog::AddControl(const wchar_t* windowClass, std::u16string_view text, DWORD style,
                             const res::TwipsRect& rect, int id, HFONT font) {
  const RECT r = Pixels(rect);
  const std::wstring caption(text.begin(), text.end());
  HWND control = CreateWindowExW(0, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | style,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                                 nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

bool AboutDialog::Create() {
  RegisterWindowClass(instance_, kClassName, &RouteToObject<AboutDialog>);

  // Every font is built for the vertical DPI; the underlined font is the link spec with underline
  // set, so hover only swaps fonts.
  const int dpi = ScreenScale::Get().dpiY;
  linkFont_.Reset(CreateFontFromSpec(res::kAboutLinkFont, dpi));
  res::FontSpec underlined = res::kAboutLinkFont;
  underlined.underline = true;
  linkFontUnderlined_.Reset(CreateFontFromSpec(underlined, dpi));
  textFont_.Reset(CreateFontFromSpec(res::kAboutTextFont, dpi));
  creditFont_.Reset(CreateFontFromSpec(res::kAboutCreditFont, dpi));
  versionFont_.Reset(CreateFontFromSpec(res::kAboutVersionFont, dpi));
  titleFont_.Reset(CreateFontFromSpec(res::kAboutTitleFont, dpi));

  // The client area is sized from the layout; AdjustWindowRectEx grows it to the outer size for
  // the same styles, so the client area matches exactly. Position 0,0 holds only until
  // PlaceOverOwner moves the window.
  RECT outer = Pixels({0, 0, res::kAboutClientWidthTwips, res::kAboutClientHeightTwips});
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  const std::wstring caption(res::kAboutCaption.begin(), res::kAboutCaption.end());
  hwnd_ = CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, 0, 0,
                          outer.right - outer.left, outer.bottom - outer.top, owner_, nullptr,
                          instance_, this);
  if (!hwnd_) return false;

  // Tab order: "OK" first, so it has the focus when the dialog opens.
  ok_ = AddControl(WC_BUTTONW, res::kAboutOkCaption, WS_TABSTOP | BS_DEFPUSHBUTTON, res::kAboutOk,
                   IDOK, textFont_.Get());
  links_[0] = AddControl(WC_BUTTONW, res::kHomePageAddress, WS_TABSTOP | BS_AUTOCHECKBOX,
                         res::kAboutHomePageLink, kHomePageLinkId, linkFont_.Get());
  const std::u16string mail(res::kMailAddress);
  links_[1] = AddControl(WC_BUTTONW, mail, WS_TABSTOP | BS_AUTOCHECKBOX, res::kAboutMailLink,
                         kMailLinkId, linkFont_.Get());
  AddControl(WC_STATICW, res::kAboutMailHeadingText, SS_LEFT | SS_NOPREFIX,
             res::kAboutMailHeading, 0, textFont_.Get());
  AddControl(WC_STATICW, res::kAboutHomeHeadingText, SS_LEFT | SS_NOPREFIX,
             res::kAboutHomeHeading, 0, textFont_.Get());
  AddControl(WC_STATICW, res::kAboutCreditText, SS_LEFT | SS_NOPREFIX, res::kAboutCredit, 0,
             creditFont_.Get());
  AddControl(WC_STATICW, res::kAboutNoticeText, SS_LEFT | SS_NOPREFIX, res::kAboutNotice, 0,
             textFont_.Get());
  // The version label starts with placeholder text and is kept so that Form_Load's SetVersionText
  // can replace it.
  version_ = AddControl(WC_STATICW, res::kAboutVersionBeforeLoad, SS_LEFT | SS_NOPREFIX,
                        res::kAboutVersion, 0, versionFont_.Get());

  tooltip_ = CreateTooltipWindow(hwnd_, instance_);
  const std::u16string_view tips[] = {res::kHomePageTooltip, res::kMailTooltip};
  for (int i = 0; i < 2; ++i) {
    // Themed check boxes ignore the text colour; the links are plain ones.
    SetWindowTheme(links_[i], L"", L"");
    // The subclass id is the link's index, which LinkProc passes on to Check1_MouseMove; the
    // reference data is this dialog.
    SetWindowSubclass(links_[i], &AboutDialog::LinkProc, static_cast<UINT_PTR>(i),
                      reinterpret_cast<DWORD_PTR>(this));
    SetToolTip(tooltip_, TTM_ADDTOOLW, hwnd_, links_[i], std::u16string(tips[i]));
  }
  return true;
}

void AboutDialog::PlaceOverOwner() {
  RECT owner{};
  GetWindowRect(owner_, &owner);
  RECT self{};
  GetWindowRect(hwnd_, &self);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  // Centring: for an owner spanning x 100..300 and a dialog 400 wide, x = (100 + 300 - 400) / 2 =
  // 0.
  int x = (owner.left + owner.right - width) / 2;
  int y = (owner.top + owner.bottom - height) / 2;
  // Centred over the tag, but whole on the tag's monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    // The right edge is pulled in first, then the left, so a dialog wider than the work area
    // starts at its left edge; for work area 0..1920, x 1700 and width 400, min(1700, 1520) gives
    // 1520.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  }
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutDialog::RunModal() {
  if (!Create()) return;
  // Form_Load runs before the window is shown, so the window is already topmost and registered
  // when it appears.
  form_.Form_Load();
  PlaceOverOwner();
  // The owner is disabled for modality; Unload enables it again.
  EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  FocusOk();

  MSG message;
  bool quit = false;
  while (!closed_) {
    // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the loop, but only a quit is
    // kept for posting again.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    // IsDialogMessageW gives Tab, Enter and Escape their dialog meaning: Escape arrives as
    // IDCANCEL and Enter as the default button's IDOK.
    if (!IsDialogMessageW(hwnd_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Leaving through a quit or an error still unloads, so the registry entry goes and the owner is
  // enabled again.
  if (!closed_) Unload();
  // The program's own loop must still see a quit that arrived meanwhile.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void AboutDialog::SetVersionText(std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  SetWindowTextW(version_, wide.c_str());
  // The label is transparent: what lies under it is drawn again too.
  const RECT area = Pixels(res::kAboutVersion);
  InvalidateRect(hwnd_, &area, TRUE);
}

void AboutDialog::FocusOk() { SetFocus(ok_); }

void AboutDialog::SetLinkTicked(int index, bool ticked) {
  SendMessageW(links_[static_cast<size_t>(index)], BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED,
               0);
}

void AboutDialog::SetLinkUnderlined(int index, bool underlined) {
  const size_t i = static_cast<size_t>(index);
  // An unchanged state returns early, so the font is not sent again and the box is not repainted
  // on every mouse move.
  if (underlined_[i] == underlined) return;
  underlined_[i] = underlined;
  SendMessageW(links_[i], WM_SETFONT,
               reinterpret_cast<WPARAM>(underlined ? linkFontUnderlined_.Get() : linkFont_.Get()),
               TRUE);
}

void AboutDialog::Unload() {
  if (closed_) return;
  closed_ = true;
  // Form5 leaves the topmost band and the registry while the window still exists.
  form_.Form_QueryUnload();
  // The owner is enabled first, so that it, not another program, becomes
  // active when the dialog goes.
  EnableWindow(owner_, TRUE);
  DestroyWindow(hwnd_);
}

bool AboutDialog::OverLabel(POINT point) const {
  // The point is in client pixels. The links and OK are child windows and get their own mouse
  // messages, so only the labels need testing here.
  for (const res::TwipsRect& area : kLabelAreas) {
    const RECT r = Pixels(area);
    if (PtInRect(&r, point)) return true;
  }
  return false;
}

void AboutDialog::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  // Back to front: the bar, the title's shadow, the title.
  const RECT bar = Pixels(res::kAboutBar);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_INACTIVECAPTION));
  // The corner size equals the bar's height, so both ends of the bar are fully rounded.
  const int corner = (bar.bottom - bar.top);
  // With a null pen RoundRect fills one pixel short on the right and bottom, so the +1 makes the
  // fill cover the whole RECT.
  RoundRect(dc, bar.left, bar.top, bar.right + 1, bar.bottom + 1, corner, corner);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);

  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ oldFont = SelectObject(dc, titleFont_.Get());
  DrawLayoutText(dc, res::kAboutTitleText, Pixels(res::kAboutTitleShadow),
                 GetSysColor(COLOR_ACTIVECAPTION));
  DrawLayoutText(dc, res::kAboutTitleText, Pixels(res::kAboutTitle),
                 GetSysColor(COLOR_CAPTIONTEXT));
  SelectObject(dc, oldFont);
  EndPaint(hwnd_, &paint);
}

LRESULT CALLBACK AboutDialog::LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR index, DWORD_PTR self) {
  // Hover over a link is caught here, because the dialog gets no WM_MOUSEMOVE while the pointer is
  // over a child.
  if (message == WM_MOUSEMOVE) {
    reinterpret_cast<AboutDialog*>(self)->form_.Check1_MouseMove(static_cast<int>(index));
  } else if (message == WM_NCDESTROY) {
    // The subclass is removed on the control's last message, before the window is gone.
    RemoveWindowSubclass(hwnd, &AboutDialog::LinkProc, index);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT AboutDialog::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // hwnd_ is set at WM_NCCREATE, before CreateWindowExW returns, so the messages sent during
      // creation already see it.
      hwnd_ = hwnd;
      break;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const HWND control = reinterpret_cast<HWND>(lParam);
      SetBkMode(dc, TRANSPARENT);
      // Check boxes also ask for their colours with WM_CTLCOLORSTATIC; the links get blue text on
      // an opaque button-face background.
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
      // The coordinates are cast through short, so positions left of or above the client area stay
      // negative.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Moves and clicks over a label don't count as the background, so there the underlines stay
      // as they are.
      if (!OverLabel(point)) {
        if (message == WM_MOUSEMOVE) {
          form_.Form_MouseMove();
        } else {
          form_.Form_MouseUp();
        }
      }
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case IDOK: form_.Command1_Click(); break;
          case IDCANCEL: Unload(); break;
          case kHomePageLinkId: form_.Check1_Click(0); break;
          case kMailLinkId: form_.Check1_Click(1); break;
          default: break;
        }
      }
      return 0;
    case WM_CLOSE:
      Unload();
      return 0;
    // Cleared so that Handle() and the destructor treat the window as gone.
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tomarigi::win32
