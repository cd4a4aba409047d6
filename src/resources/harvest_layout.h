// The text viewer: layout in twips, texts and font.
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/about_layout.h"
#include "resources/font.h"
#include "resources/layout.h"

namespace tomarigi::res {

inline constexpr std::u16string_view kHarvestCaption = u"Tomarigi - 画面内文字列取得";
inline constexpr std::int32_t kHarvestClientWidthTwips = 4680;
inline constexpr std::int32_t kHarvestClientHeightTwips = 3480;

// In tab order.
inline constexpr TwipsRect kHarvestAgainButton{720, 3000, 1215, 375};   // "再取得"
inline constexpr TwipsRect kHarvestList{60, 120, 4515, 2400};           // the harvested lines
inline constexpr TwipsRect kHarvestCopyButton{2040, 3000, 1215, 375};   // "コピー"
inline constexpr TwipsRect kHarvestCloseButton{3360, 3000, 1215, 375};  // "閉じる"
inline constexpr TwipsRect kHarvestMenusCheck{3000, 2640, 1575, 255};   // "メニューも取得"

inline constexpr std::u16string_view kHarvestAgainCaption = u"再取得";
inline constexpr std::u16string_view kHarvestCopyCaption = u"コピー";
inline constexpr std::u16string_view kHarvestCloseCaption = u"閉じる";
inline constexpr std::u16string_view kHarvestMenusCaption = u"メニューも取得";

// The last line when some texts could not be read in time.
inline constexpr std::u16string_view kHarvestIncompleteNotice =
    u"（応答がないため、一部のテキストを取得できませんでした）";

// The about box's text font.
inline constexpr FontSpec kHarvestFont = kAboutTextFont;

}  // namespace tomarigi::res
