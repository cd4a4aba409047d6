// The handles of windows and menus as the window system hands them out,
// each a type of its own so that one cannot stand in for the other, nor a
// number for either.
#pragma once

#include <cstdint>

namespace tomarigi {

// A window handle as the window system hands it out. A type of its own, so
// that a menu handle or a number cannot stand in for one.
enum class WindowHandle : std::uintptr_t {};
// No window: the foreground when nothing is active, the tag's target when
// it has none.
inline constexpr WindowHandle kNoWindow{};

// A menu handle as the window system hands it out.
enum class MenuHandle : std::uintptr_t {};
inline constexpr MenuHandle kNoMenu{};

}  // namespace tomarigi
