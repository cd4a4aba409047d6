#include "clock/win32/time_format_window.h"

#include "platform/win32/fonts.h"
#include "platform/win32/screen_scale.h"
#include "resources/settings_layout.h"
#include "resources/time_format_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiTimeFormat";
constexpr int kFirstControlId = 1000;

}  // namespace

TimeFormatWindow::TimeFormatWindow(OwnWindowRegistry& ownWindows, Platform& platform, HWND owner,
                                   HINSTANCE instance)
    : ModalWindow(owner, instance), dialog_(ownWindows, platform, *this) {}

TimeFormatWindow::~TimeFormatWindow() { Close(); }

std::optional<std::u16string> TimeFormatWindow::RunModal() {
  font_.Reset(CreateFontFromSpec(res::kSettingsFont, ScreenScale::Get().dpiY));
  if (!CreateModal(kClassName, res::kTimeFormatCaption, res::kTimeFormatClientWidthTwips,
                   res::kTimeFormatClientHeightTwips)) {
    return std::nullopt;
  }
  controls_ = std::make_unique<LayoutWindows>(Hwnd(), instance_, res::kTimeFormatLayout,
                                              font_.Get(), kFirstControlId);
  SendMessageW((*controls_)[res::kSimpleMode], BM_SETCHECK, BST_CHECKED, 0);
  dialog_.OnLoad();
  RunModalLoop((*controls_)[res::kCatalogueList]);
  return dialog_.Result();
}

void TimeFormatWindow::SetEntries(const std::vector<std::u16string>& entries) {
  const HWND list = (*controls_)[res::kCatalogueList];
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::u16string& entry : entries) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry)));
  }
}

std::optional<int> TimeFormatWindow::SelectedEntry() const {
  const LRESULT selected = SendMessageW((*controls_)[res::kCatalogueList], LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return std::nullopt;
  return static_cast<int>(selected);
}

void TimeFormatWindow::SetExplanation(std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW((*controls_)[res::kExplanation], Wide(copy));
}

void TimeFormatWindow::SetFormat(std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW((*controls_)[res::kFormatBox], Wide(copy));
}

std::u16string TimeFormatWindow::Format() const {
  return ControlText((*controls_)[res::kFormatBox]);
}

void TimeFormatWindow::OnCommand(int control, int notification) {
  switch (control) {
    case res::kCatalogueList:
      if (notification == LBN_SELCHANGE) dialog_.OnEntryClicked();
      if (notification == LBN_DBLCLK) dialog_.OnAppend();
      break;
    case res::kSimpleMode:
    case res::kDetailedMode:
      if (notification == BN_CLICKED) {
        dialog_.OnModeSelected(control == res::kSimpleMode ? CatalogueMode::kSimple
                                                           : CatalogueMode::kDetailed);
      }
      break;
    case res::kAppendButton: dialog_.OnAppend(); break;
    case res::kReplaceButton: dialog_.OnReplace(); break;
    case res::kDefaultButton: dialog_.OnDefault(); break;
    case res::kFormatOk: dialog_.OnOk(); break;
    case res::kFormatCancel: dialog_.OnCancel(); break;
    default: break;
  }
}

int TimeFormatWindow::ControlOfId(int id) const {
  if (!controls_) return -1;
  // Escape stands for "キャンセル".
  return id == IDCANCEL ? res::kFormatCancel : controls_->IndexOfId(id);
}

}  // namespace tomarigi::win32
