// The tag window's popup menu: its tree, captions and command numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace tomarigi::res {

enum class MenuCommand : std::uint16_t {
  kNone = 0,
  kWindow = 100,  // the submenu of window commands
  kWindowSet,
  kRavelle,
  kCapture,       // the capture submenu
  kCaptureWhole,
  kCaptureClient,
  kString,
  kTopMost,
  kSetting,
  kVersion,
  kExit,
};

enum class MenuItemKind : std::uint8_t { kCommand, kCheck, kSubmenu, kSeparator };

struct MenuItem {
  int depth;  // 1 for the popup's own items, 2 and 3 for submenu items
  MenuItemKind kind;
  MenuCommand command;
  std::u16string_view caption;
};

// In display order; each submenu's items follow it one level deeper.
inline constexpr MenuItem kTagMenu[] = {
    {1, MenuItemKind::kSubmenu, MenuCommand::kWindow, u"ウインドウ(&W)"},
    {2, MenuItemKind::kCheck, MenuCommand::kWindowSet, u"現在のウインドウに固定(&S)"},
    {2, MenuItemKind::kCheck, MenuCommand::kRavelle, u"Ravelle(&M)"},
    {2, MenuItemKind::kSubmenu, MenuCommand::kCapture, u"画面キャプチャ(&C)"},
    {3, MenuItemKind::kCommand, MenuCommand::kCaptureWhole, u"ウインドウ全体(&A)"},
    {3, MenuItemKind::kCommand, MenuCommand::kCaptureClient, u"ウインドウ内部(&C)"},
    {2, MenuItemKind::kCommand, MenuCommand::kString, u"ウインドウ内のテキスト取得(&S)"},
    {2, MenuItemKind::kCheck, MenuCommand::kTopMost, u"常に手前(&T)"},
    {1, MenuItemKind::kCommand, MenuCommand::kSetting, u"設定(&O)"},
    {1, MenuItemKind::kCommand, MenuCommand::kVersion, u"バージョン情報(&A)"},
    {1, MenuItemKind::kSeparator, MenuCommand::kNone, u"-"},
    {1, MenuItemKind::kCommand, MenuCommand::kExit, u"終了(&X)"},
};

}  // namespace tomarigi::res
