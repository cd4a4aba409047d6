// The time-format dialog on screen, modal over the settings dialog. Its
// behaviour is TimeFormatDialog's.
#pragma once

#include <optional>
#include <string>

#include "clock/time_format_dialog.h"
#include "clock/time_format_view.h"
#include "platform/win32/modal_window.h"

namespace tomarigi::win32 {

class TimeFormatWindow : public ModalWindow, public TimeFormatView {
 public:
  TimeFormatWindow(OwnWindowRegistry& ownWindows, Platform& platform, HWND owner,
                   HINSTANCE instance);
  ~TimeFormatWindow() override;

  // Shows the dialog; the format built in it when closed with OK.
  std::optional<std::u16string> RunModal();

  // TimeFormatView
  WindowHandle Handle() const override { return FromHwnd(Hwnd()); }
  void SetEntries(const std::vector<std::u16string>& entries) override;
  std::optional<int> SelectedEntry() const override;
  void SetExplanation(std::u16string_view text) override;
  void SetFormat(std::u16string_view text) override;
  std::u16string Format() const override;
  void Close() override { ModalWindow::Close(); }

 private:
  void OnClosing() override { dialog_.OnClose(); }
  void OnCommand(int control, int notification) override;

  TimeFormatDialog dialog_;
};

}  // namespace tomarigi::win32
