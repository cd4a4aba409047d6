// The title clock's format when nothing else is chosen.
#pragma once

#include <string_view>

namespace tomarigi::res {

// Stored in Setting.ini until the user saves another: the date and time in
// angle brackets, with a blank at each end to keep them apart from the title.
inline constexpr std::u16string_view kDefaultFormatText = u" <yyyy/mm/dd hh:mm:ss> ";

// What the time-format dialog's default button puts in the format box: the
// stored default without its trailing blank.
inline constexpr std::u16string_view kTimeFormatDefault =
    kDefaultFormatText.substr(0, kDefaultFormatText.size() - 1);

}  // namespace tomarigi::res
