// Small text rules the program applies in more than one place.
#pragma once

#include <cstdint>
#include <string>

namespace tomarigi {

// An ASCII capital as its small letter; every other unit unchanged. Names
// the system compares (INI sections and keys, class names) ignore the case
// of ASCII letters only: full-width, Greek and Cyrillic letters must match
// exactly.
constexpr char16_t AsciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// A folder path as the program keeps it: ending in one backslash ("\" for
// an empty path), so that a file name can be appended directly.
inline std::u16string WithTrailingBackslash(std::u16string folder) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}

// Appends `value` in decimal: a "-" before a negative one, then its digits
// without leading zeros, or padded with zeros to at least `minDigits`
// digits. Every integer has a text, the most negative included.
inline void AppendDecimal(std::u16string& out, std::int64_t value, int minDigits = 1) {
  // The magnitude as unsigned: negating the most negative value in its own
  // type would overflow.
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    out += u'-';
    magnitude = 0 - magnitude;
  }
  char16_t digits[20];  // 18446744073709551615 has 20
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  for (int zeros = minDigits - count; zeros > 0; --zeros) out += u'0';
  while (count > 0) out += digits[--count];
}

// `value` in decimal, as AppendDecimal writes it.
inline std::u16string DecimalText(std::int64_t value, int minDigits = 1) {
  std::u16string text;
  AppendDecimal(text, value, minDigits);
  return text;
}

}  // namespace tomarigi
