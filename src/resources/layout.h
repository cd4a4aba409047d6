// Window layouts are given in twips (1440 to the inch, 15 to a pixel at
// 96 dots per inch), relative to the containing window or frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "resources/font.h"

namespace tomarigi::res {

struct TwipsRect {
  std::int32_t left, top, width, height;
};

// One control of a dialog's layout, as data: what it is, its text, where it
// stands in the frame that contains it, its font and its tooltip.
enum class ControlKind : std::uint8_t {
  kFrame,  // a group box; its caption may be empty
  kLabel,
  kOption,  // a radio button; one of a group that starts with `groupStart`
  kCheck,
  kLink,  // a check box drawn as a link by its window; one group with the controls before it
  kButton,
  kDefaultButton,  // a button that Enter presses (at most one in a layout)
  kCancelButton,   // a button that Escape presses (at most one in a layout)
  kScrollBar,      // horizontal
  kEdit,           // one line
  kList,
  kLineList,       // lines with tabs, scrolled both ways; its keys reach the window
  kMultiLineText,  // read-only, with a vertical scroll bar
};
enum class TextAlign : std::uint8_t { kLeft, kCentre, kRight };

struct LayoutControl {
  ControlKind kind;
  std::u16string_view caption;
  TwipsRect rect;
  const FontSpec* font;
  int container = -1;  // index of the frame it stands in, -1 for the client area
  std::u16string_view tip = {};
  TextAlign align = TextAlign::kLeft;
  bool groupStart = false;
};

// The index in its layout of a control named by the layout's enum.
template <typename Control>
requires std::is_enum_v<Control>
constexpr int Index(Control control) { return static_cast<int>(control); }

}  // namespace tomarigi::res
