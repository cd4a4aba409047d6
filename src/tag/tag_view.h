// What the tag window's logic (Tag) needs of its on-screen window: the
// Win32 view in the product, a window of the fake desktop in tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "platform/platform.h"
#include "resources/tag_menu.h"

namespace tomarigi {

// The check marks and enabled state of the popup menu, which are the
// program's state for fixed mode, the clock, the target's always-on-top
// state and whether a target is attached.
struct TagMenuState {
  bool fixedTarget = false;            // "現在のウインドウに固定(&S)" checked
  bool titleClock = false;             // "Ravelle(&M)" checked
  bool targetTopMost = false;          // "常に手前(&T)" checked
  bool windowCommandsEnabled = false;  // "ウインドウ(&W)" enabled
};

class TagView {
 public:
  virtual ~TagView() = default;
  virtual WindowHandle Handle() const = 0;
  // The inner (client) size of the tag window.
  virtual SizeTwips ClientSize() const = 0;
  // The outer size, frame included, on a monitor of `dpi` dots per inch.
  virtual SizePixels OuterSizeAt(std::int32_t dpi) const = 0;
  // Places the label that carries the tag's text and all its mouse input.
  virtual void SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height) = 0;
  virtual void SetTooltipText(std::u16string_view text) = 0;
  // Hides the tag or shows it again where it was, without activating it.
  virtual void SetShown(bool shown) = 0;
  // Starts (or restarts) the tracking timer with the given interval.
  virtual void SetTimerInterval(std::int32_t milliseconds) = 0;
  // From now on reports the events of `target` (kNoWindow: of none) that
  // can move the tag, besides the foreground changes it always reports,
  // to Tag::OnWindowEvent.
  virtual void WatchTarget(WindowHandle target) = 0;
  // Queues a call of Tag::OnFollowUp from the message loop, as the timer's
  // ticks come, never from within the caller. False when it could not be
  // queued.
  virtual bool QueueFollowUp() = 0;
  // Shows the popup menu at the mouse position; returns the chosen command,
  // or kNone when the menu was dismissed.
  virtual res::MenuCommand ShowPopupMenu(const TagMenuState& state) = 0;
  // Destroys the window; Tag::OnClose has given back what the tag lent by then.
  virtual void Destroy() = 0;
};

}  // namespace tomarigi
