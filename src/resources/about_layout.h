// The about dialog: layout in twips, texts, fonts and the project's links.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/font.h"
#include "resources/layout.h"
#include "resources/version.h"

namespace tomarigi::res {

// Placeholders of the project until it has a real home page and address.
inline constexpr std::u16string_view kHomePageAddress = u"https://tomarigi.example.org/";
inline constexpr std::u16string_view kMailAddress = u"author@tomarigi.example.org";

inline constexpr std::u16string_view kAboutCaption = u"Tomarigi - バージョン情報";
inline constexpr std::int32_t kAboutClientWidthTwips = 3645;
inline constexpr std::int32_t kAboutClientHeightTwips = 2850;

// Drawn by the dialog itself, not controls.
inline constexpr TwipsRect kAboutTitle{240, 0, 2415, 495};         // title
inline constexpr TwipsRect kAboutTitleShadow{285, 45, 2415, 495};  // title shadow
inline constexpr TwipsRect kAboutBar{360, 360, 3135, 135};         // bar under the title

inline constexpr std::u16string_view kAboutVersionBeforeLoad = u"" TOMARIGI_SHORT_VERSION_LABEL;
inline constexpr std::u16string_view kAboutTitleText = u"Tomarigi";
inline constexpr std::u16string_view kHomePageTooltip = u"最新版はこちらからチェックしてください。";
inline constexpr std::u16string_view kMailTooltip = u"技術的なことから世間話まで歓迎です";

inline constexpr FontSpec kAboutLinkFont{u"ＭＳ Ｐゴシック", 825, false, false, false,
                                         kShiftJisCharset};
inline constexpr FontSpec kAboutCreditFont{u"ＭＳ Ｐゴシック", 975, true, false, false,
                                           kShiftJisCharset};
inline constexpr FontSpec kAboutVersionFont{u"ＭＳ Ｐゴシック", 975, false, true, false,
                                            kShiftJisCharset};
inline constexpr FontSpec kAboutTitleFont{u"ＭＳ 明朝", 2175, true, false, false, kShiftJisCharset};
inline constexpr FontSpec kAboutTextFont{u"ＭＳ Ｐゴシック", 900, false, false, false,
                                         kShiftJisCharset};

// The controls, front to back; "OK" first in the tab order, so it has the
// focus when the dialog opens. Each names its entry in kAboutLayout.
enum class AboutControl : int {
  kOk,
  kHomePageLink,
  kMailLink,
  kMailHeading,
  kHomeHeading,
  kCredit,
  kNotice,
  kVersion,
};
inline constexpr int kAboutControlCount = 8;

inline constexpr std::array<LayoutControl, kAboutControlCount> kAboutLayout{{
    {ControlKind::kDefaultButton, u"OK", {1200, 2400, 1215, 375}, &kAboutTextFont},
    {ControlKind::kLink,
     kHomePageAddress,
     {120, 1440, 3375, 255},
     &kAboutLinkFont,
     -1,
     kHomePageTooltip},
    {ControlKind::kLink, kMailAddress, {120, 2040, 3375, 255}, &kAboutLinkFont, -1, kMailTooltip},
    {ControlKind::kLabel, u"作者へメール", {120, 1800, 2085, 180}, &kAboutTextFont},
    {ControlKind::kLabel, u"公開HP", {120, 1200, 2085, 180}, &kAboutTextFont},
    {ControlKind::kLabel, u"© Tomarigi", {1800, 480, 1695, 255}, &kAboutCreditFont},
    {ControlKind::kLabel,
     u"このソフトはフリーソフトです。使用によって生じた損害について作者は責任を負いません。",
     {120, 720, 3405, 420},
     &kAboutTextFont},
    {ControlKind::kLabel, kAboutVersionBeforeLoad, {2640, 240, 855, 255}, &kAboutVersionFont},
}};

// The two links, as the dialog's logic names them, and the control of each.
enum class AboutLink : int { kHomePage, kMail };
inline constexpr AboutLink kAboutLinkNames[] = {AboutLink::kHomePage, AboutLink::kMail};
inline constexpr AboutControl kAboutLinks[] = {AboutControl::kHomePageLink,
                                               AboutControl::kMailLink};

}  // namespace tomarigi::res
