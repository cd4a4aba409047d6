// Conversion between UTF-16 and code page 932 (Shift JIS as Windows defines
// it), the encoding of Setting.ini. Windows builds use the system converter,
// other builds iconv's CP932 table; both map 0x5C to the backslash.
#pragma once

#include <string>
#include <string_view>

namespace tomarigi::cp932 {

// Characters code page 932 cannot hold become '?'.
std::string FromUtf16(std::u16string_view text);
// Byte sequences that are not code page 932 become U+30FB, as Windows does.
std::u16string ToUtf16(std::string_view bytes);

// True for the first byte of a double-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace tomarigi::cp932
