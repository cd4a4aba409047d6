/*
 * Puts the time-format dialog on screen with Win32 controls and implements TimeFormatView for
 * TimeFormatDialog. RunModal creates the window, builds the controls from the layout table and
 * checks the simple-mode button. It then loads the dialog logic and runs the modal loop with the
 * catalogue list passed in. Control notifications reach TimeFormatDialog through OnCommand. The
 * result is read from the dialog once the loop returns.
 */
#include "clock/win32/time_format_window.h"

#include "resources/time_format_layout.h"

namespace tomarigi::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TomarigiTimeFormat";
using res::TimeFormatControl;

}  // namespace

TimeFormatWindow::TimeFormatWindow(OwnWindowRegistry& ownWindows, Platform& platform, HWND owner,
                                   HINSTANCE instance)
    : ModalWindow(owner, instance), dialog_(ownWindows, platform, *this) {}

TimeFormatWindow::~TimeFormatWindow() { Close(); }

std::optional<std::u16string> TimeFormatWindow::RunModal() {
  if (!CreateModal(kClassName, res::kTimeFormatCaption, res::kTimeFormatClientWidthTwips,
                   res::kTimeFormatClientHeightTwips)) {
    // If the window cannot be created, the dialog logic never loads and nothing is returned.
    return std::nullopt;
  }
  BuildLayout(res::kTimeFormatLayout);
  // Checking this button before OnLoad keeps the radio buttons in step with the simple mode that
  // OnLoad sets.
  SendMessageW(Controls()[TimeFormatControl::kSimpleMode], BM_SETCHECK, BST_CHECKED, 0);
  dialog_.OnLoad();
  RunModalLoop(Controls()[TimeFormatControl::kCatalogueList]);
  return dialog_.Result();
}

void TimeFormatWindow::SetEntries(const std::vector<std::u16string>& entries) {
  const HWND list = Controls()[TimeFormatControl::kCatalogueList];
  // Clearing first makes the new entries replace the old ones and leaves nothing selected, as
  // FillList expects.
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::u16string& entry : entries) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry)));
  }
}

std::optional<int> TimeFormatWindow::SelectedEntry() const {
  const LRESULT selected =
      SendMessageW(Controls()[TimeFormatControl::kCatalogueList], LB_GETCURSEL, 0, 0);
  // LB_ERR means no entry is selected.
  if (selected == LB_ERR) return std::nullopt;
  return static_cast<int>(selected);
}

void TimeFormatWindow::SetExplanation(std::u16string_view text) {
  // The text is copied into a string so that the control gets terminated text, which a view need
  // not provide.
  const std::u16string copy(text);
  SetWindowTextW(Controls()[TimeFormatControl::kExplanation], Wide(copy));
}

void TimeFormatWindow::SetFormat(std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW(Controls()[TimeFormatControl::kFormatBox], Wide(copy));
}

std::u16string TimeFormatWindow::Format() const {
  return ControlText(Controls()[TimeFormatControl::kFormatBox]);
}

void TimeFormatWindow::OnCommand(int control, int notification) {
  switch (static_cast<TimeFormatControl>(control)) {
    case TimeFormatControl::kCatalogueList:
      // A click that changes the selection shows that entry's explanation; a double click appends
      // the entry.
      if (notification == LBN_SELCHANGE) dialog_.OnEntryClicked();
      if (notification == LBN_DBLCLK) dialog_.OnAppend();
      break;
    case TimeFormatControl::kSimpleMode:
      if (notification == BN_CLICKED) dialog_.OnModeSelected(CatalogueMode::kSimple);
      break;
    case TimeFormatControl::kDetailedMode:
      if (notification == BN_CLICKED) dialog_.OnModeSelected(CatalogueMode::kDetailed);
      break;
    case TimeFormatControl::kAppendButton: dialog_.OnAppend(); break;
    case TimeFormatControl::kReplaceButton: dialog_.OnReplace(); break;
    case TimeFormatControl::kDefaultButton: dialog_.OnDefault(); break;
    case TimeFormatControl::kFormatOk: dialog_.OnOk(); break;
    // Escape presses it too.
    case TimeFormatControl::kFormatCancel: dialog_.OnCancel(); break;
    // The text controls' notifications are ignored; they are listed so that every control is
    // handled.
    case TimeFormatControl::kExplanation:
    case TimeFormatControl::kFormatBox: break;
  }
}

}  // namespace tomarigi::win32
