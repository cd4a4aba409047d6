// The optional image writer library, looked for beside the program.
#pragma once

#include <string_view>

namespace tomarigi::res {

inline constexpr std::u16string_view kImageLibraryName = u"TransG32.dll";

}  // namespace tomarigi::res
