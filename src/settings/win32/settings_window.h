// The settings dialog on screen, modal over the tag window. Its behaviour
// is SettingsDialog's; this class builds the layout, draws the position
// preview and turns messages into the dialog's events.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/win32/control_layout.h"
#include "platform/win32/handles.h"
#include "platform/win32/modal_window.h"
#include "settings/settings_dialog.h"
#include "settings/settings_dialog_view.h"

namespace tomarigi::win32 {

// Shows the time-format dialog owned by the given window: the format built
// there, or nothing when it was cancelled.
using TimeFormatEditor = std::function<std::optional<std::u16string>(HWND owner)>;

class SettingsWindow : public ModalWindow, public SettingsDialogView {
 public:
  SettingsWindow(AppState& app, const Settings& current, Platform& platform, HWND owner,
                 HINSTANCE instance, TimeFormatEditor editTimeFormat);
  ~SettingsWindow() override;

  // Shows the dialog; the settings it saved when closed with OK.
  std::optional<Settings> RunModal();

  // SettingsDialogView
  WindowHandle Handle() const override { return FromHwnd(Hwnd()); }
  void SetScrollValue(res::SettingsControl control, std::int32_t value) override;
  std::int32_t ScrollValue(res::SettingsControl control) const override;
  void SetChecked(res::SettingsControl control, bool checked) override;
  bool Checked(res::SettingsControl control) const override;
  void SetText(res::SettingsControl control, std::u16string_view text) override;
  std::u16string Text(res::SettingsControl control) const override;
  void SetShown(res::SettingsControl control, bool shown) override;
  void MovePreviewTag(std::int32_t left, std::int32_t top) override;
  std::optional<std::u16string> BrowseForFolder(std::u16string_view start) override;
  std::optional<std::u16string> EditTimeFormat() override;
  void ShowWarning(std::u16string_view text) override;
  void Close() override { ModalWindow::Close(); }

 private:
  static LRESULT CALLBACK FolderBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self);
  void OnClosing() override { dialog_.OnClose(); }
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int control, int notification) override;
  void OnScroll(HWND bar, int code);
  void PaintPreview();
  RECT PreviewArea() const;

  TimeFormatEditor editTimeFormat_;
  SettingsDialog dialog_;
  std::int32_t previewLeft_ = 0;
  std::int32_t previewTop_ = 0;
};

}  // namespace tomarigi::win32
