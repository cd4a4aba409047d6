// The text viewer: layout in twips, texts and font.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/about_layout.h"
#include "resources/font.h"
#include "resources/layout.h"

namespace tomarigi::res {

inline constexpr std::u16string_view kHarvestCaption = u"Tomarigi - 画面内文字列取得";
inline constexpr std::int32_t kHarvestClientWidthTwips = 4680;
inline constexpr std::int32_t kHarvestClientHeightTwips = 3480;

// The last line when some texts could not be read in time.
inline constexpr std::u16string_view kHarvestIncompleteNotice =
    u"（応答がないため、一部のテキストを取得できませんでした）";

// The about box's text font.
inline constexpr FontSpec kHarvestFont = kAboutTextFont;

// The controls in tab order: "再取得" first, so it has the focus when the
// viewer opens. Each names its entry in kHarvestLayout.
enum class HarvestControl : int {
  kHarvestAgain,
  kList,
  kCopy,
  kClose,
  kMenusCheck,
};
inline constexpr int kHarvestControlCount = 5;

inline constexpr std::array<LayoutControl, kHarvestControlCount> kHarvestLayout{{
    {ControlKind::kButton, u"再取得", {720, 3000, 1215, 375}, &kHarvestFont},
    {ControlKind::kLineList, u"", {60, 120, 4515, 2400}, &kHarvestFont},
    {ControlKind::kButton, u"コピー", {2040, 3000, 1215, 375}, &kHarvestFont},
    // "閉じる" is the dialog's cancel: Escape presses it.
    {ControlKind::kCancelButton, u"閉じる", {3360, 3000, 1215, 375}, &kHarvestFont},
    {ControlKind::kCheck, u"メニューも取得", {3000, 2640, 1575, 255}, &kHarvestFont},
}};

}  // namespace tomarigi::res
