// Small helpers shared by the tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace tomarigi::testing {

// The code page 932 bytes of a text, as a Setting.ini file holds them.
inline std::string Sjis(std::u16string_view text) { return cp932::FromUtf16(text); }

}  // namespace tomarigi::testing
