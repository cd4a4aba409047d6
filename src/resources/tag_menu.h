// The tag window's popup menu: its tree, captions and command numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace tomarigi::res {

enum class MenuCommand : std::uint16_t {
  kNone = 0,
  kWindowMenu = 100,  // the submenu of window commands
  kFixTarget,
  kTitleClock,
  kCaptureMenu,  // the capture submenu
  kCaptureWhole,
  kCaptureClient,
  kHarvestTexts,
  kTargetTopMost,
  kSettings,
  kAbout,
  kExit,
};

enum class MenuItemKind : std::uint8_t { kCommand, kCheck, kSubmenu, kSeparator };

// The state of the program an item shows: a check item's mark, or whether
// an item is enabled.
enum class MenuItemState : std::uint8_t {
  kNone,            // always enabled, never checked
  kFixedTarget,     // checked while the tag stays on its target
  kTitleClock,      // checked while the clock is in the target's title
  kTargetTopMost,   // checked while the target is always on top
  kTargetAttached,  // enabled only while the tag has a target
};

struct MenuItem {
  int depth;  // 1 for the popup's own items, 2 and 3 for submenu items
  MenuItemKind kind;
  MenuCommand command;
  std::u16string_view caption;
  MenuItemState state = MenuItemState::kNone;
};

// In display order; each submenu's items follow it one level deeper.
inline constexpr MenuItem kTagMenu[] = {
    {1, MenuItemKind::kSubmenu, MenuCommand::kWindowMenu, u"ウインドウ(&W)",
     MenuItemState::kTargetAttached},
    {2, MenuItemKind::kCheck, MenuCommand::kFixTarget, u"現在のウインドウに固定(&S)",
     MenuItemState::kFixedTarget},
    {2, MenuItemKind::kCheck, MenuCommand::kTitleClock, u"Ravelle(&M)", MenuItemState::kTitleClock},
    {2, MenuItemKind::kSubmenu, MenuCommand::kCaptureMenu, u"画面キャプチャ(&C)"},
    {3, MenuItemKind::kCommand, MenuCommand::kCaptureWhole, u"ウインドウ全体(&A)"},
    {3, MenuItemKind::kCommand, MenuCommand::kCaptureClient, u"ウインドウ内部(&C)"},
    {2, MenuItemKind::kCommand, MenuCommand::kHarvestTexts, u"ウインドウ内のテキスト取得(&S)"},
    {2, MenuItemKind::kCheck, MenuCommand::kTargetTopMost, u"常に手前(&T)",
     MenuItemState::kTargetTopMost},
    {1, MenuItemKind::kCommand, MenuCommand::kSettings, u"設定(&O)"},
    {1, MenuItemKind::kCommand, MenuCommand::kAbout, u"バージョン情報(&A)"},
    {1, MenuItemKind::kSeparator, MenuCommand::kNone, u"-"},
    {1, MenuItemKind::kCommand, MenuCommand::kExit, u"終了(&X)"},
};

}  // namespace tomarigi::res
