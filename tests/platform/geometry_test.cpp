// The placing rules the tag and the settings preview share.
#include "platform/geometry.h"

#include <gtest/gtest.h>

namespace tomarigi {
namespace {

TEST(AnchorForTest, EveryCode) {
  const struct {
    std::int32_t code, start, end, size, anchor;
  } cases[] = {
      {0, 100, 500, 168, -68}, {1, 100, 500, 168, 100}, {2, 100, 500, 168, 216},
      {3, 100, 500, 168, 332}, {4, 100, 500, 168, 500}, {7, 100, 500, 168, 0},
      {-1, 100, 500, 168, 0},  {2, 0, 5, 10, -2},  // integer division truncates toward zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnchorFor(c.code, c.start, c.end, c.size), c.anchor) << "code " << c.code;
  }
}

TEST(KeepInsideTest, MovesAsLittleAsPossibleAndEndsAtTheFarEdges) {
  const Rect area{0, 0, 1280, 1024};
  const struct {
    std::int32_t x, y, width, height;
    Point at;
  } cases[] = {
      {100, 100, 50, 20, {100, 100}},   // inside: unchanged
      {-30, 500, 50, 20, {0, 500}},     // before the left edge
      {1250, -5, 50, 20, {1230, 0}},    // past the right, above the top
      {-10, -10, 2000, 20, {-720, 0}},  // wider than the area: ends at its right edge
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeepInside(c.x, c.y, c.width, c.height, area), c.at) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace tomarigi
