#include "platform/win32/control_layout.h"

#include <string>

#include "platform/win32/screen_scale.h"

namespace tomarigi::win32 {

RECT PixelRect(const res::TwipsRect& r) {
  const ScreenScale& scale = ScreenScale::Get();
  // Both edges are rounded, so neighbouring controls neither overlap nor
  // leave gaps whatever the DPI.
  return RECT{scale.PixelsX(r.left), scale.PixelsY(r.top), scale.PixelsX(r.left + r.width),
              scale.PixelsY(r.top + r.height)};
}

std::vector<HWND> BuildControls(HWND parent, HINSTANCE instance,
                                std::span<const ControlSpec> layout, std::span<const HFONT> fonts) {
  std::vector<HWND> controls;
  std::vector<res::TwipsRect> absolute;  // in the client area
  controls.reserve(layout.size());
  absolute.reserve(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    const ControlSpec& spec = layout[i];
    res::TwipsRect rect = spec.rect;
    if (spec.container >= 0 && static_cast<size_t>(spec.container) < i) {
      rect.left += absolute[static_cast<size_t>(spec.container)].left;
      rect.top += absolute[static_cast<size_t>(spec.container)].top;
    }
    absolute.push_back(rect);
    const RECT pixels = PixelRect(rect);
    const std::u16string text(spec.text);
    HWND control = CreateWindowExW(
        spec.exStyle, spec.windowClass, Wide(text), WS_CHILD | WS_VISIBLE | spec.style, pixels.left,
        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
    if (control && i < fonts.size() && fonts[i]) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[i]), FALSE);
    }
    controls.push_back(control);
  }
  return controls;
}

}  // namespace tomarigi::win32
