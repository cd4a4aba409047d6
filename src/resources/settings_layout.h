// The settings dialog: its layout in twips (positions relative to the
// containing frame), captions, tooltips and messages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "resources/font.h"
#include "resources/layout.h"

namespace tomarigi::res {

// The dialog's window caption.
inline constexpr std::u16string_view kSettingsCaption = u"Tomarigi - 設定";
// With each rectangle read as left, top, width, height, the widest controls end 120 twips inside
// this width: the capture frame and Cancel both reach 3600+3375 = 5760+1215 = 6975 of 7095, and
// the left-hand frames start at 120.
inline constexpr std::int32_t kSettingsClientWidthTwips = 7095;
// OK and Cancel end at 5880+375 = 6255, leaving 105 twips below them in this height.
inline constexpr std::int32_t kSettingsClientHeightTwips = 6360;

// Every control in this layout and in kTimeFormatLayout takes this font except the kClockCredit
// label.
inline constexpr FontSpec kSettingsFont{u"ＭＳ Ｐゴシック", 900, false, false, false,
                                        kShiftJisCharset};
// Same face and charset as kSettingsFont, differing in the second and fourth values; kClockCredit
// is the only entry in either layout that uses it.
inline constexpr FontSpec kSettingsCreditFont{u"ＭＳ Ｐゴシック", 825, false, true, false,
                                              kShiftJisCharset};

// The controls in layout (and tab) order; each names its entry in
// kSettingsLayout.
enum class SettingsControl : int {
  // A value's integer is its entry's index in kSettingsLayout (kAnchorFrame 0, kCancel 41).
  // Adding, removing or moving a control means doing the same in the array at the same position;
  // otherwise the parent indices written with Index() would name other entries.
  kAnchorFrame,
  kHorizontalFrame,
  kHorizontalAnchor,
  kVerticalFrame,
  kVerticalAnchor,
  kTimingFrame,
  kTimingText,
  kTimingBar,
  // Right-aligned and ending at 1800+1455 = 3255, the same right edge as the timing text and
  // scroll bar (120+3135).
  kTimingValue,
  kClockFrame,
  kClockPositionText,
  kClockBefore,
  kClockTitleText,
  kClockAfter,
  kClockFormatText,
  kClockFormat,
  kClockFormatButton,
  kClockCredit,
  // This frame starts the right-hand column at x 3600, just past the left column's frames, which
  // end at 120+3375 = 3495.
  kCaptureFrame,
  kToClipboard,
  kToFile,
  kFileFrame,
  kAskForName,
  kNameByTime,
  kFolderFrame,
  kFolder,
  kBmp,
  kJpeg,
  kPng,
  kJpegFrame,
  kProgressive,
  kQualityText,
  kQualityBar,
  kQualityScale,
  // The scale label and this value share the row at 1080 and both end at 2775 (180+2595,
  // 2340+435), so the right-aligned number sits at the scale's right end.
  kQualityValue,
  kPngFrame,
  kPngModeText,
  kPngNormal,
  kPngFast,
  kPngSmall,
  kOk,
  kCancel,
};
// Must equal the number of SettingsControl values. Extra initializers in kSettingsLayout fail to
// compile, but missing ones would be value-initialized without error, so recount both when the
// enum changes.
inline constexpr int kSettingsControlCount = 42;

// Filled by a lambda called at once so that `using enum` can bring the control names into scope
// for the parent references. Each parent frame comes earlier in the array than the controls it
// holds, and a child's position is relative to that frame. For example, kHorizontalAnchor's
// 120,240 lies inside kHorizontalFrame, which itself sits at 120,300 in kAnchorFrame.
inline constexpr std::array<LayoutControl, kSettingsControlCount> kSettingsLayout = [] {
  using enum SettingsControl;
  // Double braces: the outer pair initializes the std::array, the inner one its built-in array
  // member.
  return std::array<LayoutControl, kSettingsControlCount>{{
      {ControlKind::kFrame, u"画面位置基準", {120, 120, 3375, 1695}, &kSettingsFont},
      {ControlKind::kFrame, u"横位置", {120, 300, 1995, 615}, &kSettingsFont, Index(kAnchorFrame)},
      {ControlKind::kScrollBar,
       u"",
       {120, 240, 1755, 255},
       &kSettingsFont,
       Index(kHorizontalFrame)},
      {ControlKind::kFrame, u"縦位置", {120, 960, 1995, 615}, &kSettingsFont, Index(kAnchorFrame)},
      {ControlKind::kScrollBar, u"", {60, 240, 1755, 255}, &kSettingsFont, Index(kVerticalFrame)},
      {ControlKind::kFrame, u"タイミング", {120, 1920, 3375, 1455}, &kSettingsFont},
      {ControlKind::kLabel,
       u"作業ウィンドウの検出と位置設定のタイミングを指定",
       {120, 240, 3135, 480},
       &kSettingsFont,
       Index(kTimingFrame)},
      {ControlKind::kScrollBar, u"", {120, 720, 3135, 255}, &kSettingsFont, Index(kTimingFrame)},
      {ControlKind::kLabel,
       u"0000",
       {1800, 1080, 1455, 255},
       &kSettingsFont,
       Index(kTimingFrame),
       {},
       TextAlign::kRight},
      {ControlKind::kFrame, u"Ravelle", {120, 3480, 3375, 2295}, &kSettingsFont},
      {ControlKind::kLabel, u"表示位置", {120, 240, 1815, 240}, &kSettingsFont, Index(kClockFrame)},
      {ControlKind::kOption,
       u"前",
       {120, 480, 600, 255},
       &kSettingsFont,
       Index(kClockFrame),
       u"タイトルの前に時刻を表示します。",
       TextAlign::kLeft,
       true},
      {ControlKind::kLabel, u"タイトル", {720, 495, 720, 255}, &kSettingsFont, Index(kClockFrame)},
      {ControlKind::kOption,
       u"後",
       {1440, 480, 495, 255},
       &kSettingsFont,
       Index(kClockFrame),
       u"タイトルの後ろに時刻を表示します。"},
      {ControlKind::kLabel, u"時刻形式", {120, 840, 1815, 240}, &kSettingsFont, Index(kClockFrame)},
      {ControlKind::kEdit,
       u"",
       {120, 1080, 3135, 270},
       &kSettingsFont,
       Index(kClockFrame),
       u"表示される時刻形式を指定します。『設定』ボタンで詳細を設定できます。"},
      {ControlKind::kButton,
       u"設定...",
       {2520, 1440, 795, 255},
       &kSettingsFont,
       Index(kClockFrame)},
      {ControlKind::kLabel,
       u"Powered by Ravellev1.00 ",
       {720, 1920, 2595, 255},
       &kSettingsCreditFont,
       Index(kClockFrame),
       {},
       TextAlign::kRight},
      {ControlKind::kFrame, u"画面キャプチャ", {3600, 120, 3375, 5655}, &kSettingsFont},
      {ControlKind::kOption,
       u"クリップボードにコピー",
       {120, 240, 1815, 240},
       &kSettingsFont,
       Index(kCaptureFrame),
       u"キャプチャされた画像はほかの画像編集ソフトの『貼り付け』『ペースト』等で使用できます。",
       TextAlign::kLeft,
       true},
      // Drawn over the top edge of the file frame, as its caption.
      {ControlKind::kOption,
       u"ファイルとして保存",
       {120, 480, 1815, 240},
       &kSettingsFont,
       Index(kCaptureFrame),
       u"キャプチャした画像を、ファイルとして保存します。"},
      {ControlKind::kFrame, u"", {120, 480, 3135, 5055}, &kSettingsFont, Index(kCaptureFrame)},
      {ControlKind::kOption,
       u"ファイル名を指定して保存",
       {240, 240, 2535, 240},
       &kSettingsFont,
       Index(kFileFrame),
       u"ファイルを保存するとき、そのつどファイル名とファイル形式を指定します。",
       TextAlign::kLeft,
       true},
      // Drawn over the top edge of the folder frame, as its caption.
      {ControlKind::kOption,
       u"日時をファイル名にして保存",
       {240, 480, 2535, 240},
       &kSettingsFont,
       Index(kFileFrame),
       u"キャプチャした日時をファイル名として保存します。この画面で保存する形式を指定します。"},
      {ControlKind::kFrame, u"", {120, 480, 2955, 1575}, &kSettingsFont, Index(kFileFrame)},
      {ControlKind::kEdit,
       u"",
       {120, 360, 2655, 270},
       &kSettingsFont,
       Index(kFolderFrame),
       u"ダブルクリックでフォルダを選択"},
      {ControlKind::kOption,
       u"WindowsBitmap",
       {120, 720, 2415, 240},
       &kSettingsFont,
       Index(kFolderFrame),
       u"Windows標準のファイル形式。綺麗な反面ファイルサイズが大きいです。自力で保存しているので非"
       u"常"
       u"に"
       u"低速です。",
       TextAlign::kLeft,
       true},
      {ControlKind::kOption,
       u"JointPhotographExpertsGroup",
       {120, 960, 2655, 240},
       &kSettingsFont,
       Index(kFolderFrame),
       u"写真等のフルカラー保存に適した形式。非可逆圧縮といって、画像が劣化して完全に元に戻せないが"
       u"、"
       u"高"
       u"い圧縮を誇ります。"},
      {ControlKind::kOption,
       u"PortableNetworkGraphics",
       {120, 1200, 2655, 255},
       &kSettingsFont,
       Index(kFolderFrame),
       u"比較的新しい形式。フルカラーの可逆圧縮をサポートします。"},
      {ControlKind::kFrame,
       u"JPEG設定",
       {120, 2160, 2955, 1335},
       &kSettingsFont,
       Index(kFileFrame)},
      {ControlKind::kCheck,
       u"プログレッシブタイプ",
       {180, 240, 2175, 255},
       &kSettingsFont,
       Index(kJpegFrame),
       u"画像をブラウザ等で表示する時、徐々に表示するかを設定します。"},
      {ControlKind::kLabel, u"画質", {60, 540, 495, 240}, &kSettingsFont, Index(kJpegFrame)},
      {ControlKind::kScrollBar, u"", {120, 780, 2655, 255}, &kSettingsFont, Index(kJpegFrame)},
      {ControlKind::kLabel,
       u"←高圧縮　高画質→",
       {180, 1080, 2595, 195},
       &kSettingsFont,
       Index(kJpegFrame),
       {},
       TextAlign::kCentre},
      {ControlKind::kLabel,
       u"000",
       {2340, 1080, 435, 195},
       &kSettingsFont,
       Index(kJpegFrame),
       {},
       TextAlign::kRight},
      {ControlKind::kFrame, u"PNG設定", {120, 3600, 2955, 1335}, &kSettingsFont, Index(kFileFrame)},
      {ControlKind::kLabel, u"圧縮率", {120, 240, 735, 240}, &kSettingsFont, Index(kPngFrame)},
      {ControlKind::kOption,
       u"通常",
       {120, 480, 1695, 240},
       &kSettingsFont,
       Index(kPngFrame),
       u"標準です。",
       TextAlign::kLeft,
       true},
      {ControlKind::kOption,
       u"低圧縮（高速）",
       {120, 720, 1695, 240},
       &kSettingsFont,
       Index(kPngFrame),
       u"低い圧縮率ですが、高速に保存できます。"},
      {ControlKind::kOption,
       u"高圧縮（低速・非可逆）",
       {120, 960, 2055, 255},
       &kSettingsFont,
       Index(kPngFrame),
       u"高い圧縮を誇りますが、低速で、非可逆圧縮になります。"},
      {ControlKind::kButton, u"OK", {4560, 5880, 1200, 375}, &kSettingsFont},
      {ControlKind::kButton, u"キャンセル", {5760, 5880, 1215, 375}, &kSettingsFont},
  }};
}();

// The option groups, each in the order of the values it stands for.
using OptionGroup = std::span<const SettingsControl>;
// In each group the first option is the one whose layout entry carries the trailing `true`; the
// others leave it out.
inline constexpr SettingsControl kClockPositionOptions[] = {SettingsControl::kClockBefore,
                                                            SettingsControl::kClockAfter};
inline constexpr SettingsControl kCaptureTypeOptions[] = {SettingsControl::kToClipboard,
                                                          SettingsControl::kToFile};
inline constexpr SettingsControl kSaveTypeOptions[] = {SettingsControl::kAskForName,
                                                       SettingsControl::kNameByTime};
// A control's place in its group is the stored value, so a fileType of 0, which LoadSettings
// forces when the image library is absent, selects kBmp.
inline constexpr SettingsControl kFileTypeOptions[] = {
    SettingsControl::kBmp, SettingsControl::kJpeg, SettingsControl::kPng};
inline constexpr SettingsControl kPngModeOptions[] = {
    SettingsControl::kPngNormal, SettingsControl::kPngFast, SettingsControl::kPngSmall};
// The five groups are listed in the order their controls appear in SettingsControl.
inline constexpr OptionGroup kSettingsOptionGroups[] = {kClockPositionOptions, kCaptureTypeOptions,
                                                        kSaveTypeOptions, kFileTypeOptions,
                                                        kPngModeOptions};

// The position preview, in the anchor frame: the target window (drawn
// lowest, in the active caption's colour), its client area (the window
// colour; the strip above it reads as the title bar) and the tag (pure red,
// on top), each with a thin border in the window-text colour.
inline constexpr TwipsRect kPreviewWindow{2340, 780, 735, 615};
// Starts 120 twips lower than kPreviewWindow (900 against 780) and is 120 shorter (495 against
// 615), so both end at 1395 and the 120-twip strip above it shows as the title bar.
inline constexpr TwipsRect kPreviewClient{2340, 900, 735, 495};
// Centred over the window, since 2580 + 255/2 and 2340 + 735/2 both give 2707.5; it runs from 660
// to 795, across the window's top edge at 780.
inline constexpr TwipsRect kPreviewTag{2580, 660, 255, 135};

inline constexpr std::u16string_view kMilliseconds = u"ms";

// The folder browser's prompt.
inline constexpr std::u16string_view kFolderBrowserTitle = u"ﾌｫﾙﾀﾞを選択してください";

// Why OK keeps the dialog open: the folder or the clock's format cannot be
// stored in Setting.ini's encoding (each followed by the text refused), or
// the file could not be written (followed by its path and the reason).
inline constexpr std::u16string_view kFolderNotStorable =
    u"このフォルダー名には、設定ファイル（シフトJIS）に書けない文字が含まれています。"
    u"別のフォルダーを選んでください。";
// When both texts fail CanHold, SaveResult::refused lists kSaveFolder then kFormatText, which
// match kFolderNotStorable and this message.
inline constexpr std::u16string_view kFormatNotStorable =
    u"この時刻形式には、設定ファイル（シフトJIS）に書けない文字が含まれています。"
    u"別の文字に置き換えてください。";
// SaveSettings instead returns an empty SaveResult, with nothing refused, when the existing file
// could not be read, since replacing it would lose its other lines.
inline constexpr std::u16string_view kSettingsNotSaved = u"設定を保存できませんでした。";

}  // namespace tomarigi::res
