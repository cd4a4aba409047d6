// The tag window's face: layout in twips, captions and texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/font.h"
#include "resources/version.h"

namespace tomarigi::res {

inline constexpr std::int32_t kTagClientWidthTwips = 2490;
inline constexpr std::int32_t kTagClientHeightTwips = 330;

inline constexpr std::u16string_view kTagLabelCaption = u"Tomarigi" TOMARIGI_SHORT_VERSION_LABEL;
inline constexpr FontSpec kTagLabelFont{u"ＭＳ Ｐゴシック", 1425, false, false, false,
                                        kShiftJisCharset};

// Tooltip texts: before the first attachment, after a target closed, and
// while attached ("現在、" + the target's title + "に取り付け中").
inline constexpr std::u16string_view kTooltipNoTargetAtStart = u"現在取り付け先はありません";
inline constexpr std::u16string_view kTooltipNoTarget = u"現在取り付け先はありません。";
inline constexpr std::u16string_view kTooltipAttachedBefore = u"現在、";
inline constexpr std::u16string_view kTooltipAttachedAfter = u"に取り付け中";

}  // namespace tomarigi::res
