#include "capture/frame_area.h"

#include <gtest/gtest.h>

namespace tomarigi {
namespace {

TEST(WholeWindowAreaTest, TheVisibleFrameWhenItIsPartOfTheWindow) {
  const struct {
    const char* name;
    Rect window;
    std::optional<Rect> frame;
    FrameArea expected;
  } cases[] = {
      {"invisible resize borders", Rect{93, 50, 907, 661}, Rect{100, 50, 900, 654},
       FrameArea{Rect{100, 50, 900, 654}, Point{7, 0}}},
      {"on a monitor left of and above the primary", Rect{-1507, -900, -693, -289},
       Rect{-1500, -900, -700, -296}, FrameArea{Rect{-1500, -900, -700, -296}, Point{7, 0}}},
      {"nothing reported (Wine)", Rect{100, 50, 900, 654}, std::nullopt,
       FrameArea{Rect{100, 50, 900, 654}, Point{0, 0}}},
      // The frame in physical pixels beside a window rectangle at 100 %
      // for a window on a monitor at 150 %: the two do not fit together.
      {"measured at another scale", Rect{100, 50, 900, 654}, Rect{150, 75, 1350, 981},
       FrameArea{Rect{100, 50, 900, 654}, Point{0, 0}}},
      {"an empty frame", Rect{100, 50, 900, 654}, Rect{100, 50, 100, 654},
       FrameArea{Rect{100, 50, 900, 654}, Point{0, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeWindowArea(c.window, c.frame), c.expected) << c.name;
}

}  // namespace
}  // namespace tomarigi
