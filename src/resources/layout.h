// Window layouts are given in twips (1440 to the inch, 15 to a pixel at
// 96 dots per inch), relative to the containing window or frame.
#pragma once

#include <cstdint>

namespace tomarigi::res {

struct TwipsRect {
  std::int32_t left, top, width, height;
};

}  // namespace tomarigi::res
