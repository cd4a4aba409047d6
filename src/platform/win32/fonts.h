// Fonts of the layouts, created at the display's real DPI.
#pragma once

#include "platform/win32/windows_api.h"
#include "resources/font.h"

namespace tomarigi::win32 {

inline HFONT CreateFontFromSpec(const res::FontSpec& spec, int dpiY) {
  LOGFONTW font{};
  // A negative height asks for the character height without leading; 7200 hundredths of a point
  // make an inch, so 1000 at 96 DPI gives -13.
  font.lfHeight = -MulDiv(spec.hundredthsOfPoint, dpiY, 7200);
  font.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = spec.italic;
  font.lfUnderline = spec.underline;
  font.lfCharSet = spec.charset;
  font.lfQuality = DEFAULT_QUALITY;
  // Cut short so the zeroed struct keeps the face name's terminating zero.
  const size_t length = std::min<size_t>(spec.face.size(), LF_FACESIZE - 1);
  for (size_t i = 0; i < length; ++i) font.lfFaceName[i] = static_cast<wchar_t>(spec.face[i]);
  return CreateFontIndirectW(&font);
}

}  // namespace tomarigi::win32
