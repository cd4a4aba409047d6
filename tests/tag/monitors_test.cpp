// The tag on a desk of monitors at different scales: it takes the scale of
// its target's monitor, follows a target across, and keeps its drag offset
// at the same physical distance.
#include <gtest/gtest.h>

#include "tag/tag_fixture.h"

namespace tomarigi {

void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const SizePixels& s, std::ostream* out) { *out << s.width << " x " << s.height; }

namespace {

// A laptop at 100 % as the primary, a monitor at 150 % on its right and one
// at 125 % left of and above it (negative coordinates).
const Monitor kPrimary{Rect{0, 0, 1280, 1024}, 96};
const Monitor kRight{Rect{1280, 0, 3200, 1080}, 144};
const Monitor kLeftAbove{Rect{-1600, -900, 0, 0}, 120};

class MonitorsTest : public testing::TagFixture {
 protected:
  MonitorsTest() {
    desktop.SetMonitors(std::vector<Monitor>{kPrimary, kRight, kLeftAbove});
    settings.positionX = 2;  // centred
    settings.positionY = 0;  // just above
  }
  static SizePixels TagSizeAt(std::int32_t dpi) { return fake::FakeTagView::OuterSizeFor(dpi); }
  // Where the tag stands, centred above `target`, at the scale of `monitor`.
  static Point CentredAbove(const Rect& target, std::int32_t dpi) {
    const SizePixels size = TagSizeAt(dpi);
    return Point{target.left + (target.Width() - size.width) / 2, target.top - size.height};
  }
  Point TagCorner() { return Point{TagRect().left, TagRect().top}; }
  SizePixels TagSize() { return SizePixels{TagRect().Width(), TagRect().Height()}; }
};

TEST_F(MonitorsTest, TheTagTakesTheScaleOfItsTargetsMonitor) {
  const struct {
    const char* name;
    Monitor monitor;
    Rect target;
  } cases[] = {
      {"primary at 96", kPrimary, Rect{200, 300, 800, 700}},
      {"right at 144", kRight, Rect{1600, 200, 2600, 900}},
      {"left and above at 120", kLeftAbove, Rect{-1400, -700, -400, -100}},
  };
  for (const auto& c : cases) {
    Focus(AddWindow(u"窓", c.target));
    EXPECT_EQ(TagSize(), TagSizeAt(c.monitor.dpi)) << c.name;
    EXPECT_EQ(TagCorner(), CentredAbove(c.target, c.monitor.dpi)) << c.name;
  }
  EXPECT_EQ(TagSizeAt(96), (SizePixels{168, 24}));
  EXPECT_EQ(TagSizeAt(144), (SizePixels{251, 35}));
}

TEST_F(MonitorsTest, TheTagFollowsATargetMovedAcross) {
  const WindowHandle target = AddWindow(u"窓", Rect{200, 300, 800, 700});
  Focus(target);
  const Rect onRight{1700, 300, 2300, 700};
  desktop.Find(target)->rect = onRight;
  tag.OnTick();
  EXPECT_EQ(TagSize(), TagSizeAt(144));
  EXPECT_EQ(TagCorner(), CentredAbove(onRight, 144));
  desktop.Find(target)->rect = Rect{200, 300, 800, 700};
  tag.OnTick();
  EXPECT_EQ(TagSize(), TagSizeAt(96));
  EXPECT_EQ(TagCorner(), CentredAbove(Rect{200, 300, 800, 700}, 96));
}

TEST_F(MonitorsTest, AtTheSeamTheTagStaysWhollyOnItsTargetsMonitor) {
  const struct {
    const char* name;
    std::int32_t positionX;
    Rect target;  // mostly on the monitor named
    Point at;
  } cases[] = {
      // Centred above a target mostly on the right monitor: pushed right
      // of the seam, at that monitor's size.
      {"mostly right, centred", 2, Rect{1000, 200, 1700, 600}, Point{1280, 200 - 35}},
      // Just left of a target mostly on the primary: pushed back left of
      // the seam, at the primary's size.
      {"mostly primary, after the end", 4, Rect{500, 200, 1400, 600}, Point{1280 - 168, 200 - 24}},
      // Above a target at the top of the left monitor: kept below its top.
      {"left monitor's top edge", 1, Rect{-1500, -900, -700, -400}, Point{-1500, -900}},
  };
  for (const auto& c : cases) {
    settings.positionX = c.positionX;
    Focus(AddWindow(u"窓", c.target));
    EXPECT_EQ(TagCorner(), c.at) << c.name;
  }
}

TEST_F(MonitorsTest, TheDragOffsetKeepsItsPhysicalLengthOnAnotherScale) {
  const Rect onPrimary{200, 300, 800, 700};
  const WindowHandle target = AddWindow(u"窓", onPrimary);
  Focus(target);
  Drag(600, 150, 30, -12);  // 30 and -12 pixels at 96 DPI: 450 and -180 twips
  EXPECT_EQ(tag.DragOffset(), (Point{450, -180}));
  const Rect onRight{1700, 300, 2300, 700};
  desktop.Find(target)->rect = onRight;
  tag.OnTick();
  const Point anchor = CentredAbove(onRight, 144);
  EXPECT_EQ(TagCorner(), (Point{anchor.x + 45, anchor.y - 18}));  // 10 twips to the pixel
}

TEST_F(MonitorsTest, ADragOnAMonitorAt144MovesByItsOwnPixels) {
  const Rect onRight{1700, 300, 2300, 700};
  Focus(AddWindow(u"窓", onRight));
  const Point before = TagCorner();
  // The label reports twips at its own scale: 10 to the pixel here.
  tag.OnLabelMouseDown(kLeftButton, 500, 100);
  tag.OnLabelMouseMove(kLeftButton, 500 + 400, 100 - 200);
  tag.OnLabelMouseUp(kLeftButton, 500, 100);
  EXPECT_EQ(TagCorner(), (Point{before.x + 40, before.y - 20}));
  EXPECT_EQ(tag.DragOffset(), (Point{400, -200}));
}

}  // namespace
}  // namespace tomarigi
