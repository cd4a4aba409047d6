// Small helpers shared by the tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace tomarigi::testing {

// The code page 932 bytes of a text, as a Setting.ini file holds them.
inline std::string Sjis(std::u16string_view text) { return cp932::FromUtf16(text); }

// The bytes of a text as a UTF-16 file with its byte-order mark holds them.
inline std::string Utf16File(std::u16string_view text, bool bigEndian = false) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// `text` `times` times over.
inline std::u16string Repeat(std::u16string_view text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace tomarigi::testing
