// The tag window on screen: a small captionless, thin-framed popup with no
// taskbar button, whose whole client area is a label with a
// tooltip. It never activates itself on a click. Its messages are handed to
// Tag, which holds the behaviour.
#pragma once

#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/window_base.h"
#include "platform/win32/windows_api.h"
#include "tag/tag.h"
#include "tag/tag_view.h"
#include "tag/win32/window_event_hooks.h"

namespace tomarigi::win32 {

class TagWindow : public WindowBase, public TagView {
 public:
  TagWindow(AppState& app, const Settings& settings, Platform& platform, MenuCommands& commands,
            HINSTANCE instance);
  ~TagWindow() override;

  // Creates the window, runs the tag's load handler and shows the tag
  // without activating it. Returns false when the window could not be created.
  bool Create();
  // Runs the tag's close handler (once, however the program ends) and
  // destroys the window.
  void Shutdown();

  // TagView
  WindowHandle Handle() const override { return FromHwnd(Hwnd()); }
  SizeTwips ClientSize() const override;
  SizePixels OuterSizeAt(std::int32_t dpi) const override;
  void SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) override;
  void SetTooltipText(std::u16string_view text) override;
  void SetShown(bool shown) override;
  void SetTimerInterval(std::int32_t milliseconds) override;
  void WatchTarget(WindowHandle target) override;
  bool QueueFollowUp() override;
  res::MenuCommand ShowPopupMenu(const TagMenuState& state) override;
  void Destroy() override;

 private:
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void GiveBackForeground();
  void OnScaleChanged(int dpi);
  void CreateTooltip();

  AppState& app_;
  Tag tag_;
  WindowEventHooks events_{tag_};
  HWND label_ = nullptr;
  HWND tooltip_ = nullptr;
  GdiObject<HFONT> font_;
  std::u16string tooltipText_;
  // The scale of the monitor the tag stands on.
  int dpi_ = kDefaultDpi;
  // The outer size last worked out, for the scale it was worked out at (0:
  // none): every tick asks for it, and the system's answer changes only
  // with the scale or the system's metrics.
  mutable int outerSizeDpi_ = 0;
  mutable SizePixels outerSize_;
  // The window that had the foreground before the popup menu took it.
  HWND foregroundBeforeMenu_ = nullptr;
  // The popup menu holds the mouse while it is open; that is no reason to
  // drop the tag being dragged.
  bool menuOpen_ = false;
};

}  // namespace tomarigi::win32
