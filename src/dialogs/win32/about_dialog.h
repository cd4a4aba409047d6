// The about dialog on screen, modal over the tag window. Its behaviour is
// Form5's; this class draws the layout and turns messages into Form5's events.
#pragma once

#include <array>

#include "dialogs/about_view.h"
#include "dialogs/form5.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"
#include "resources/about_dialog.h"

namespace tomarigi::win32 {

class AboutDialog : public AboutView {
 public:
  AboutDialog(AppState& app, Platform& platform, HWND owner, HINSTANCE instance);
  ~AboutDialog() override;
  AboutDialog(const AboutDialog&) = delete;
  AboutDialog& operator=(const AboutDialog&) = delete;

  // Shows the dialog and returns once it has been closed.
  void RunModal();

  // AboutView
  WindowHandle Handle() const override { return FromHwnd(hwnd_); }
  void SetVersionText(std::u16string_view text) override;
  void FocusOk() override;
  void SetLinkTicked(int index, bool ticked) override;
  void SetLinkUnderlined(int index, bool underlined) override;
  void Unload() override;

 private:
  template <typename T>
  friend LRESULT CALLBACK RouteToObject(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR index, DWORD_PTR self);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool Create();
  HWND AddControl(const wchar_t* windowClass, std::u16string_view text, DWORD style,
                  const res::TwipsRect& rect, int id, HFONT font);
  RECT Pixels(const res::TwipsRect& rect) const;
  bool OverLabel(POINT point) const;
  void Paint();
  void PlaceOverOwner();

  Form5 form_;
  HWND owner_;
  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND ok_ = nullptr;
  HWND version_ = nullptr;
  HWND tooltip_ = nullptr;
  std::array<HWND, 2> links_{};
  std::array<bool, 2> underlined_{};
  GdiObject<HFONT> linkFont_;
  GdiObject<HFONT> linkFontUnderlined_;
  GdiObject<HFONT> textFont_;
  GdiObject<HFONT> creditFont_;
  GdiObject<HFONT> versionFont_;
  GdiObject<HFONT> titleFont_;
  bool closed_ = false;
};

}  // namespace tomarigi::win32
