// Window texts as the program reads them: through a buffer of a fixed size,
// so another program's window can never hand back more than that.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace tomarigi {

// Window texts are read through a buffer of this many characters (the last
// for the terminating NUL).
inline constexpr std::size_t kTextBufferChars = 1024;

// A text as a read through that buffer gives it: ended at its first NUL,
// cut to at most 1023 UTF-16 units, never ending in half of a surrogate
// pair that the cut split.
inline std::u16string FitToTextBuffer(std::u16string text) {
  if (const size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  if (text.size() > kTextBufferChars - 1) text.resize(kTextBufferChars - 1);
  // A text cut by the buffer must not end in half a character.
  const auto endsInHighSurrogate = [&text] {
    return text.back() >= 0xD800 && text.back() <= 0xDBFF;
  };
  if (text.size() == kTextBufferChars - 1 && endsInHighSurrogate()) text.pop_back();
  return text;
}

// A window's text (its title), at most 1023 UTF-16 units, never ending in
// half of a surrogate pair; empty for a window that does not exist.
inline std::u16string ReadWindowTitle(Platform& platform, WindowHandle window) {
  return FitToTextBuffer(platform.WindowText(window, kTextBufferChars));
}

}  // namespace tomarigi
