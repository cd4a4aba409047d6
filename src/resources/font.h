// A font as the dialog layouts describe it.
#pragma once

#include <cstdint>
#include <string_view>

namespace tomarigi::res {

inline constexpr std::uint8_t kShiftJisCharset = 128;

struct FontSpec {
  std::u16string_view face;
  std::int32_t hundredthsOfPoint;  // 14.25 pt is 1425
  bool bold;
  bool italic;
  bool underline;
  std::uint8_t charset;
};

}  // namespace tomarigi::res
