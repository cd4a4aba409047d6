// The time-format dialog: its layout in twips and captions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/layout.h"
#include "resources/settings_layout.h"

namespace tomarigi::res {

inline constexpr std::u16string_view kTimeFormatCaption = u"Tomarigi - 時刻形式の設定";
inline constexpr std::int32_t kTimeFormatClientWidthTwips = 6390;
// OK and Cancel end at 3240+375 = 3615 and at 5280+975 = 6255, inside this 6390 by 3735 area.
inline constexpr std::int32_t kTimeFormatClientHeightTwips = 3735;

// The controls in tab order; each names its entry in kTimeFormatLayout.
enum class TimeFormatControl : int {
  // A value's integer is its entry's index in kTimeFormatLayout, with kFormatCancel at 9, so
  // kTimeFormatControlCount and the array must change along with this list.
  kCatalogueList,
  kExplanation,
  // kSimpleMode's entry writes -1 and {} for the frame and tooltip only to reach the alignment and
  // the trailing `true`. It shares that `true` with the first option of each settings-dialog
  // group, while kDetailedMode leaves it out.
  kSimpleMode,
  kDetailedMode,
  kAppendButton,
  kReplaceButton,
  kDefaultButton,
  kFormatBox,
  kFormatOk,
  kFormatCancel,
};
inline constexpr int kTimeFormatControlCount = 10;

// In the settings dialog's font.
inline constexpr std::array<LayoutControl, kTimeFormatControlCount> kTimeFormatLayout{{
    {ControlKind::kList, u"", {120, 600, 2895, 2940}, &kSettingsFont},
    {ControlKind::kMultiLineText, u"", {3120, 600, 3135, 1695}, &kSettingsFont},
    {ControlKind::kOption,
     u"簡易",
     {120, 120, 720, 375},
     &kSettingsFont,
     -1,
     {},
     TextAlign::kLeft,
     true},
    {ControlKind::kOption, u"詳細", {840, 120, 735, 375}, &kSettingsFont},
    {ControlKind::kButton, u"追加", {3120, 2400, 975, 375}, &kSettingsFont},
    {ControlKind::kButton, u"入れ替え", {4200, 2400, 975, 375}, &kSettingsFont},
    {ControlKind::kButton, u"規定値", {5280, 2400, 975, 375}, &kSettingsFont},
    {ControlKind::kEdit, u"", {3120, 2880, 3135, 270}, &kSettingsFont},
    {ControlKind::kButton, u"OK", {4320, 3240, 960, 375}, &kSettingsFont},
    {ControlKind::kCancelButton, u"キャンセル", {5280, 3240, 975, 375}, &kSettingsFont},
}};

}  // namespace tomarigi::res
