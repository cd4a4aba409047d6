#include "harvest/win32/harvest_window.h"

#include <algorithm>

#include "platform/win32/control_layout.h"
#include "resources/harvest_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiHarvest";
using res::HarvestControl;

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
  if (!CreateModal(kClassName, res::kHarvestCaption, res::kHarvestClientWidthTwips,
                   res::kHarvestClientHeightTwips)) {
    return false;
  }
  BuildLayout(res::kHarvestLayout);
  list_ = Controls()[HarvestControl::kList];
  menusCheck_ = Controls()[HarvestControl::kMenusCheck];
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
  RunModalLoop(Controls()[HarvestControl::kHarvestAgain]);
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
  SendMessageW(list_, LB_INITSTORAGE, lines.size(),
               static_cast<LPARAM>(characters * sizeof(wchar_t)));
  LONG widest = static_cast<LONG>(SendMessageW(list_, LB_GETHORIZONTALEXTENT, 0, 0));
  {
    const WindowDc dc(list_);
    const Selection font(dc.Get(), Controls().FontOf(res::Index(HarvestControl::kList)));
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
  switch (static_cast<HarvestControl>(control)) {
    case HarvestControl::kHarvestAgain:
      if (notification == BN_CLICKED) HarvestAgain();
      break;
    case HarvestControl::kCopy:
      if (notification == BN_CLICKED) viewer_.OnCopy();
      break;
    case HarvestControl::kClose:
      if (notification == BN_CLICKED) viewer_.OnCloseButton();
      break;
    case HarvestControl::kList:
      if (notification == LBN_DBLCLK) viewer_.OnCopy();
      break;
    case HarvestControl::kMenusCheck: break;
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
