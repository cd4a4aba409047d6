// Small text rules the program applies in more than one place.
#pragma once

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

}  // namespace tomarigi
