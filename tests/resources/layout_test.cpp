// The dialogs' layout tables: controls side by side in one frame end where
// the next begins (edges rounded to pixels stay apart at any DPI), and each
// lies inside its frame; the overlaps the layouts mean are named.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "resources/about_layout.h"
#include "resources/harvest_layout.h"
#include "resources/settings_layout.h"
#include "resources/time_format_layout.h"

namespace tomarigi::res {
namespace {

struct OnPurpose {
  int a, b;
};

bool Overlap(const TwipsRect& a, const TwipsRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

std::string Name(std::span<const LayoutControl> layout, int i) {
  const std::u16string_view caption = layout[static_cast<size_t>(i)].caption;
  return "control " + std::to_string(i) + " (" + std::to_string(caption.size()) + " chars)";
}

void ExpectApart(std::span<const LayoutControl> layout, std::int32_t clientWidth,
                 std::int32_t clientHeight, std::span<const OnPurpose> onPurpose) {
  for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
    const LayoutControl& c = layout[static_cast<size_t>(i)];
    const TwipsRect outer =
        c.container < 0 ? TwipsRect{0, 0, clientWidth, clientHeight}
                        : TwipsRect{0, 0, layout[static_cast<size_t>(c.container)].rect.width,
                                    layout[static_cast<size_t>(c.container)].rect.height};
    EXPECT_TRUE(c.rect.left >= 0 && c.rect.top >= 0 && c.rect.left + c.rect.width <= outer.width &&
                c.rect.top + c.rect.height <= outer.height)
        << Name(layout, i) << " outside its frame";
    // An option drawn over a frame's top edge as its caption stays clear of
    // what the frame holds.
    for (const OnPurpose& p : onPurpose) {
      if (p.a != i || layout[static_cast<size_t>(p.b)].kind != ControlKind::kFrame) continue;
      const TwipsRect frame = layout[static_cast<size_t>(p.b)].rect;
      for (size_t k = 0; k < layout.size(); ++k) {
        if (layout[k].container != p.b) continue;
        const TwipsRect inside{frame.left + layout[k].rect.left, frame.top + layout[k].rect.top,
                               layout[k].rect.width, layout[k].rect.height};
        EXPECT_FALSE(Overlap(c.rect, inside))
            << Name(layout, i) << " overlaps " << Name(layout, static_cast<int>(k));
      }
    }
    for (int j = i + 1; j < static_cast<int>(layout.size()); ++j) {
      const LayoutControl& d = layout[static_cast<size_t>(j)];
      if (d.container != c.container || !Overlap(c.rect, d.rect)) continue;
      bool meant = false;
      for (const OnPurpose& p : onPurpose)
        meant |= (p.a == i && p.b == j) || (p.a == j && p.b == i);
      EXPECT_TRUE(meant) << Name(layout, i) << " overlaps " << Name(layout, j);
    }
  }
}

TEST(SettingsLayoutTest, ControlsOfOneFrameStandApartButTheCaptionsAndTheQualityValue) {
  using enum SettingsControl;
  constexpr OnPurpose kMeant[] = {
      // drawn over the file frame's top edge as its caption
      {Index(kToFile), Index(kFileFrame)},
      // likewise over the folder frame
      {Index(kNameByTime), Index(kFolderFrame)},
      // the value at the right end of the centred scale
      {Index(kQualityScale), Index(kQualityValue)},
  };
  ExpectApart(kSettingsLayout, kSettingsClientWidthTwips, kSettingsClientHeightTwips, kMeant);
}

TEST(SettingsLayoutTest, ThePreviewWithTheTagAtEveryPlaceLiesInsideTheAnchorFrame) {
  const TwipsRect frame = kSettingsLayout[Index(SettingsControl::kAnchorFrame)].rect;
  for (const TwipsRect& r : {kPreviewWindow, kPreviewTag}) {
    EXPECT_GE(r.left - kPreviewTag.width, 0);
    EXPECT_LE(r.left + r.width + kPreviewTag.width, frame.width);
    EXPECT_GE(r.top - kPreviewTag.height, 0);
    EXPECT_LE(r.top + r.height + kPreviewTag.height, frame.height);
  }
}

TEST(TimeFormatLayoutTest, ControlsStandApart) {
  ExpectApart(kTimeFormatLayout, kTimeFormatClientWidthTwips, kTimeFormatClientHeightTwips, {});
}

TEST(AboutLayoutTest, ControlsStandApartButTheTransparentLabelsTouchingTheCredit) {
  using enum AboutControl;
  // The version and the notice each reach a pixel into the credit's line.
  constexpr OnPurpose kMeant[] = {{Index(kCredit), Index(kNotice)},
                                  {Index(kVersion), Index(kCredit)}};
  ExpectApart(kAboutLayout, kAboutClientWidthTwips, kAboutClientHeightTwips, kMeant);
}

TEST(HarvestLayoutTest, ControlsStandApart) {
  ExpectApart(kHarvestLayout, kHarvestClientWidthTwips, kHarvestClientHeightTwips, {});
}

// Every row names its font; Enter and Escape each press at most one button.
TEST(LayoutTest, EveryRowNamesItsFontAndAtMostOneButtonAnswersEachKey) {
  const std::span<const LayoutControl> layouts[] = {kAboutLayout, kHarvestLayout, kSettingsLayout,
                                                    kTimeFormatLayout};
  for (const std::span<const LayoutControl> layout : layouts) {
    int defaults = 0;
    int cancels = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
      EXPECT_NE(layout[i].font, nullptr) << Name(layout, static_cast<int>(i));
      defaults += layout[i].kind == ControlKind::kDefaultButton ? 1 : 0;
      cancels += layout[i].kind == ControlKind::kCancelButton ? 1 : 0;
    }
    EXPECT_LE(defaults, 1);
    EXPECT_LE(cancels, 1);
  }
}

}  // namespace
}  // namespace tomarigi::res
