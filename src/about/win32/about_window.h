// The about box on screen, modal over the tag window. Its behaviour is
// AboutBox's; this class draws the layout and turns messages into its events.
#pragma once

#include <array>

#include "about/about_box.h"
#include "about/about_view.h"
#include "platform/win32/handles.h"
#include "platform/win32/modal_window.h"

namespace tomarigi::win32 {

class AboutWindow : public ModalWindow, public AboutView {
 public:
  AboutWindow(AppState& app, Platform& platform, HWND owner, HINSTANCE instance);
  ~AboutWindow() override;

  // Shows the dialog and returns once it has been closed.
  void RunModal();

  // AboutView
  WindowHandle Handle() const override { return FromHwnd(Hwnd()); }
  void SetVersionText(std::u16string_view text) override;
  void FocusOk() override;
  void SetLinkTicked(res::AboutLink link, bool ticked) override;
  void SetLinkUnderlined(res::AboutLink link, bool underlined) override;
  void Close() override { ModalWindow::Close(); }

 private:
  static LRESULT CALLBACK LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR index, DWORD_PTR self);
  void OnClosing() override { about_.OnClose(); }
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int control, int notification) override;
  void OnEscape() override { Close(); }
  void MakeFonts();
  void OnScaleChanged() override;
  bool Create();
  bool OverLabel(POINT point) const;
  void Paint();

  AboutBox about_;
  std::array<HWND, 2> links_{};
  std::array<bool, 2> underlined_{};
  GdiObject<HFONT> linkFontUnderlined_;
  GdiObject<HFONT> titleFont_;
};

}  // namespace tomarigi::win32
