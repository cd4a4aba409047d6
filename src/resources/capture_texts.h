// The capture's texts: the save dialog's title and file types, the
// overwrite question, and what is said when a file cannot be written.
#pragma once

#include <string_view>

namespace tomarigi::res {

inline constexpr std::u16string_view kSaveDialogTitle = u"キャプチャ画像の保存";
inline constexpr std::u16string_view kDefaultCaptureName = u"Capture";
// The save dialog did not open: followed by the dialog's error number.
inline constexpr std::u16string_view kSaveDialogFailed =
    u"保存ダイアログを開けませんでした。エラー ";

// Description and pattern of each format's entry, by format code.
struct FileTypeEntry {
  std::u16string_view description;
  std::u16string_view pattern;
};
inline constexpr FileTypeEntry kFileTypes[] = {
    {u"WindowsBitmap(*.bmp)", u"*.bmp"},
    {u"JointPhotographExpertsGroup(*.jpg)", u"*.jpg"},
    {u"PortableNetworkGraphics(*.png)", u"*.png"},
};

inline constexpr std::u16string_view kOverwriteTitle = u"上書き確認";
inline constexpr std::u16string_view kOverwriteFirstLine = u"同名のファイルが存在します。";
inline constexpr std::u16string_view kOverwriteLastLine = u"上書きしますか？";

// A capture that could not be written: this line, the file between double
// quotation marks, then the reason.
inline constexpr std::u16string_view kCaptureNotSaved = u"キャプチャ画像を保存できませんでした。";
inline constexpr std::u16string_view kCaptureErrorTitle = u"Tomarigi - 画面キャプチャ";
// The reason when every temporary name the capture may use is taken.
inline constexpr std::u16string_view kNoTemporaryName =
    u"一時ファイルの名前がすべて使われていて、画像を書き込めませんでした。";
// After the reason, when the old file was removed but the new image could
// not take its name: followed by the image's path between double quotation marks.
inline constexpr std::u16string_view kImageKeptUnder =
    u"元のファイルは削除されました。新しい画像は次の名前で残っています。";

}  // namespace tomarigi::res
