// The time-format dialog: its layout in twips and captions.
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/layout.h"

namespace tomarigi::res {

inline constexpr std::u16string_view kTimeFormatCaption = u"Tomarigi - 時刻形式の設定";
inline constexpr std::int32_t kTimeFormatClientWidthTwips = 6390;
inline constexpr std::int32_t kTimeFormatClientHeightTwips = 3735;

// The controls in tab order; each index names its entry in kTimeFormatLayout.
enum TimeFormatControl : int {
  kCatalogueList,
  kExplanation,
  kSimpleMode,
  kDetailedMode,
  kAppendButton,
  kReplaceButton,
  kDefaultButton,
  kFormatBox,
  kFormatOk,
  kFormatCancel,
  kTimeFormatControlCount,
};

inline constexpr LayoutControl kTimeFormatLayout[kTimeFormatControlCount] = {
    {ControlKind::kList, u"", {120, 600, 2895, 2940}},
    {ControlKind::kMultiLineText, u"", {3120, 600, 3135, 1695}},
    {ControlKind::kOption, u"簡易", {120, 120, 720, 375}, -1, {}, TextAlign::kLeft, true},
    {ControlKind::kOption, u"詳細", {840, 120, 735, 375}},
    {ControlKind::kButton, u"追加", {3120, 2400, 975, 375}},
    {ControlKind::kButton, u"入れ替え", {4200, 2400, 975, 375}},
    {ControlKind::kButton, u"規定値", {5280, 2400, 975, 375}},
    {ControlKind::kEdit, u"", {3120, 2880, 3135, 270}},
    {ControlKind::kButton, u"OK", {4320, 3240, 960, 375}},
    {ControlKind::kButton, u"キャンセル", {5280, 3240, 975, 375}},
};

}  // namespace tomarigi::res
