#include "harvest/win32/harvest_window.h"

#include <algorithm>

#include "platform/win32/control_layout.h"
#include "platform/win32/fonts.h"
#include "platform/win32/screen_scale.h"
#include "resources/harvest_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiHarvest";
constexpr int kHarvestAgainId = 100;
constexpr int kListId = 101;
constexpr int kCopyId = 102;
constexpr int kMenusCheckId = 103;

// The controls in tab order: "再取得" first, so it has the focus when the
// viewer opens.
enum Control { kHarvestAgain, kList, kCopy, kClose, kMenusCheck, kControlCount };
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
// Unsorted, single selection, tabs expanded; keys reach the viewer
// (WM_VKEYTOITEM) so Ctrl+C can copy.
constexpr DWORD kListStyle = WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                             LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT;
const ControlSpec kLayout[] = {
    {WC_BUTTONW, res::kHarvestAgainCaption, kButton, res::kHarvestAgainButton, kHarvestAgainId},
    {WC_LISTBOXW, u"", kListStyle, res::kHarvestList, kListId, -1, WS_EX_CLIENTEDGE},
    {WC_BUTTONW, res::kHarvestCopyCaption, kButton, res::kHarvestCopyButton, kCopyId},
    // "閉じる" is the dialog's cancel: Escape presses it.
    {WC_BUTTONW, res::kHarvestCloseCaption, kButton, res::kHarvestCloseButton, IDCANCEL},
    {WC_BUTTONW, res::kHarvestMenusCaption, WS_TABSTOP | BS_AUTOCHECKBOX, res::kHarvestMenusCheck,
     kMenusCheckId},
};
static_assert(std::size(kLayout) == kControlCount);

// Shows the wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

HarvestWindow::HarvestWindow(AppState& app, Platform& platform, HWND owner, HINSTANCE instance,
                             WindowHandle target)
    : ModalWindow(owner, instance), viewer_(app, platform, *this, target) {}

HarvestWindow::~HarvestWindow() { Close(); }

bool HarvestWindow::Create() {
  font_.Reset(CreateFontFromSpec(res::kHarvestFont, ScreenScale::Get().dpiY));
  if (!CreateModal(kClassName, res::kHarvestCaption, res::kHarvestClientWidthTwips,
                   res::kHarvestClientHeightTwips)) {
    return false;
  }
  const HFONT fonts[kControlCount] = {font_.Get(), font_.Get(), font_.Get(), font_.Get(),
                                      font_.Get()};
  const std::vector<HWND> controls = BuildControls(Hwnd(), instance_, kLayout, fonts);
  harvestAgain_ = controls[kHarvestAgain];
  list_ = controls[kList];
  menusCheck_ = controls[kMenusCheck];
  // Menus are harvested too unless the user says otherwise.
  SendMessageW(menusCheck_, BM_SETCHECK, BST_CHECKED, 0);
  return true;
}

void HarvestWindow::RunModal() {
  if (!Create()) return;
  {
    const WaitCursor wait;
    viewer_.OnLoad();
  }
  RunModalLoop(harvestAgain_);
}

void HarvestWindow::HarvestAgain() {
  const WaitCursor wait;
  viewer_.OnHarvestAgain();
}

bool HarvestWindow::MenusTicked() const {
  return SendMessageW(menusCheck_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void HarvestWindow::ClearLines() {
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void HarvestWindow::AddLines(std::span<const std::u16string> lines) {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  size_t characters = 0;
  for (const std::u16string& line : lines) characters += line.size() + 1;
  SendMessageW(list_, LB_INITSTORAGE, lines.size(), characters * sizeof(wchar_t));
  LONG widest = static_cast<LONG>(SendMessageW(list_, LB_GETHORIZONTALEXTENT, 0, 0));
  {
    const WindowDc dc(list_);
    const Selection font(dc.Get(), font_.Get());
    for (const std::u16string& line : lines) {
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line)));
      // Long lines can be scrolled to: the list is as wide as its widest line.
      const DWORD extent =
          GetTabbedTextExtentW(dc.Get(), Wide(line), static_cast<int>(line.size()), 0, nullptr);
      widest = std::max<LONG>(widest, LOWORD(extent) + 8);
    }
  }
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

int HarvestWindow::SelectedLine() const {
  const LRESULT selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void HarvestWindow::OnCommand(int control, int notification) {
  switch (control) {
    case kHarvestAgainId:
      if (notification == BN_CLICKED) HarvestAgain();
      break;
    case kCopyId:
      if (notification == BN_CLICKED) viewer_.OnCopy();
      break;
    case IDCANCEL:
      if (notification == BN_CLICKED) viewer_.OnCloseButton();
      break;
    case kListId:
      if (notification == LBN_DBLCLK) viewer_.OnCopy();
      break;
    default: break;
  }
}

LRESULT HarvestWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VKEYTOITEM:
      // Ctrl+C in the list copies the selected line.
      if (LOWORD(wParam) == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) &&
          reinterpret_cast<HWND>(lParam) == list_) {
        viewer_.OnCopy();
        return -2;  // handled
      }
      return -1;  // the list's own handling
    default: return ModalWindow::HandleMessage(hwnd, message, wParam, lParam);
  }
}

}  // namespace tomarigi::win32
