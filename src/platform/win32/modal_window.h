// The Win32 base of the program's modal dialogs: a captioned window owned
// by another, shown over it while the owner is disabled, with its own
// message loop. Its close handler runs exactly once on every way out: the
// dialog's own buttons, the close box, the owner being destroyed, a quit
// message (which is passed on to the program's loop) or the object going
// out of scope (a dialog calls Close() in its destructor).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "platform/win32/control_layout.h"
#include "platform/win32/window_base.h"
#include "platform/win32/windows_api.h"
#include "resources/layout.h"

namespace tomarigi::win32 {

class ModalWindow : public WindowBase {
 public:
  ModalWindow(HWND owner, HINSTANCE instance) : WindowBase(instance), owner_(owner) {}
  ~ModalWindow() override;

  // Ends the dialog: the close handler runs, the owner is enabled again and
  // the window is destroyed.
  void Close();

 protected:
  // Creates the window hidden, with a client area of the given twips at
  // the scale of its owner's monitor, in the topmost band (a z-order change
  // before the first show does not stick under Wine), its messages going
  // to HandleMessage.
  bool CreateModal(const wchar_t* className, std::u16string_view caption,
                   std::int32_t clientWidthTwips, std::int32_t clientHeightTwips);
  // Shows the window centred over its owner (whole on the owner's
  // monitor), disables the owner and dispatches messages until the dialog
  // has closed.
  void RunModalLoop(HWND initialFocus);
  // Builds the dialog's controls from its layout, once it is created; the
  // commands of a control come to OnCommand as its index in the layout.
  void BuildLayout(std::span<const res::LayoutControl> layout);
  bool HasControls() const { return controls_ != nullptr; }
  const LayoutWindows& Controls() const { return *controls_; }
  LayoutWindows& Controls() { return *controls_; }
  int ControlOfId(int id) const override;
  // The scale the dialog is laid out at: that of the monitor it stands on.
  int Dpi() const { return dpi_; }
  // The dialog moved to a monitor of another scale and is laid out anew;
  // a dialog that draws or keeps fonts of its own makes them anew here.
  virtual void OnScaleChanged() {}

  // The logic's close handler: leaves the topmost band and the own-window
  // registry.
  virtual void OnClosing() = 0;
  // The dialog's messages (but WM_COMMAND, which comes as OnCommand); what
  // it does not handle goes here.
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND owner_;

 private:
  void RunCloseHandler();
  void PlaceOverOwner();
  void Rescale(int dpi, const RECT& suggested);
  SIZE OuterSize() const;

  std::unique_ptr<LayoutWindows> controls_;
  bool closeHandled_ = false;
  std::int32_t clientWidthTwips_ = 0;
  std::int32_t clientHeightTwips_ = 0;
  int dpi_ = kDefaultDpi;
};

}  // namespace tomarigi::win32
