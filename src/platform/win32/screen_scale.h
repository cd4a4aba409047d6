// The screen's dots per inch and the twips conversion at them. The program
// is system DPI aware, so they stay the same while it runs: read once.
#pragma once

#include <cstdint>

#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

struct ScreenScale {
  int dpiX = 96;
  int dpiY = 96;
  std::int32_t tppX = 15;  // twips per pixel
  std::int32_t tppY = 15;

  static const ScreenScale& Get() {
    static const ScreenScale scale = [] {
      WindowDc screen(nullptr);
      ScreenScale s;
      s.dpiX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
      s.dpiY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
      s.tppX = TwipsPerPixel(s.dpiX);
      s.tppY = TwipsPerPixel(s.dpiY);
      return s;
    }();
    return scale;
  }

  // Twips to pixels, to the nearest pixel.
  int PixelsX(std::int32_t twips) const { return (twips + tppX / 2) / tppX; }
  int PixelsY(std::int32_t twips) const { return (twips + tppY / 2) / tppY; }
};

}  // namespace tomarigi::win32
