// Window layouts are given in twips (1440 to the inch, 15 to a pixel at
// 96 dots per inch), relative to the containing window or frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace tomarigi::res {

struct TwipsRect {
  std::int32_t left, top, width, height;
};

// One control of a dialog's layout, as data: what it is, its text, where it
// stands in the frame that contains it, and its tooltip.
enum class ControlKind : std::uint8_t {
  kFrame,  // a group box; its caption may be empty
  kLabel,
  kOption,  // a radio button; one of a group that starts with `groupStart`
  kCheck,
  kButton,
  kScrollBar,  // horizontal
  kEdit,       // one line
  kList,
  kMultiLineText,  // read-only, with a vertical scroll bar
};
enum class TextAlign : std::uint8_t { kLeft, kCentre, kRight };

struct LayoutControl {
  ControlKind kind;
  std::u16string_view caption;
  TwipsRect rect;
  int container = -1;  // index of the frame it stands in, -1 for the client area
  std::u16string_view tip = {};
  TextAlign align = TextAlign::kLeft;
  bool groupStart = false;
};

}  // namespace tomarigi::res
