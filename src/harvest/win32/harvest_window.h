// The text viewer on screen, modal over the tag window: the list of
// harvested lines, "メニューも取得" and the three buttons. Its behaviour is
// HarvestViewer's; this class builds the layout and turns messages into
// its events.
#pragma once

#include "harvest/harvest_view.h"
#include "harvest/harvest_viewer.h"
#include "platform/win32/handles.h"
#include "platform/win32/modal_window.h"

namespace tomarigi::win32 {

class HarvestWindow : public ModalWindow, public HarvestView {
 public:
  HarvestWindow(AppState& app, Platform& platform, HWND owner, HINSTANCE instance,
                WindowHandle target);
  ~HarvestWindow() override;

  // Shows the viewer and returns once it has been closed.
  void RunModal();

  // HarvestView
  WindowHandle Handle() const override { return FromHwnd(Hwnd()); }
  bool MenusTicked() const override;
  void ClearLines() override;
  void AddLines(std::span<const std::u16string> lines) override;
  int SelectedLine() const override;
  void Close() override { ModalWindow::Close(); }

 private:
  void OnClosing() override { viewer_.OnClose(); }
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int control, int notification) override;
  bool Create();
  // A harvest can take up to its budget: the wait cursor shows meanwhile.
  void HarvestAgain();

  HarvestViewer viewer_;
  HWND list_ = nullptr;
  HWND menusCheck_ = nullptr;
};

}  // namespace tomarigi::win32
