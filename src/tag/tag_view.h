// What the tag window's logic (Form1) needs of its on-screen window: the
// Win32 view in the product, a window of the fake desktop in tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace tomarigi {

struct SizeTwips {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class TagView {
 public:
  virtual ~TagView() = default;
  virtual WindowHandle Handle() const = 0;
  // The inner (client) size of the tag window.
  virtual SizeTwips ClientSize() const = 0;
  // Places Label1, the label that carries the tag's text and all its mouse input.
  virtual void SetLabelBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height) = 0;
  virtual void SetTooltipText(std::u16string_view text) = 0;
  // Starts (or restarts) Timer1 with the given interval.
  virtual void SetTimerInterval(std::int32_t milliseconds) = 0;
};

}  // namespace tomarigi
