/*
 * Builds the tag's popup menu from the flat resource list res::kTagMenu, where each item's depth
 * says how deep it nests, keeping a stack of the open menus so each item lands in its parent.
 * Check marks and graying come from TagMenuState, and the root is returned in a PopupMenu whose
 * destruction also takes the submenus appended to it.
 */
#include "tag/win32/popup_menu.h"

#include <string>
#include <vector>

namespace tomarigi::win32 {
namespace {

using res::MenuItemKind;
using res::MenuItemState;

// Items bound to kTargetAttached are never checked: that state only governs graying.
bool IsChecked(res::MenuItemState shown, const TagMenuState& state) {
  switch (shown) {
    case MenuItemState::kFixedTarget: return state.fixedTarget;
    case MenuItemState::kTitleClock: return state.titleClock;
    case MenuItemState::kTargetTopMost: return state.targetTopMost;
    case MenuItemState::kNone:
    case MenuItemState::kTargetAttached: return false;
  }
  return false;
}

// Only items bound to kTargetAttached are grayed, and only while no window commands are enabled.
bool IsEnabled(res::MenuItemState shown, const TagMenuState& state) {
  return shown != MenuItemState::kTargetAttached || state.windowCommandsEnabled;
}

}  // namespace

PopupMenu BuildTagMenu(const TagMenuState& state) {
  // menus[d] is the menu that takes the items of depth d + 1.
  std::vector<HMENU> menus{CreatePopupMenu()};
  PopupMenu root(menus[0]);
  for (const res::MenuItem& item : res::kTagMenu) {
    // Cutting the stack to the item's depth leaves its parent on top: depth 1 leaves the root, and
    // depth 2 right after a submenu at depth 1 leaves that submenu.
    menus.resize(static_cast<size_t>(item.depth));
    HMENU parent = menus.back();
    const std::wstring caption(item.caption.begin(), item.caption.end());
    UINT flags = IsEnabled(item.state, state) ? MF_ENABLED : MF_GRAYED;
    if (IsChecked(item.state, state)) flags |= MF_CHECKED;
    switch (item.kind) {
      case MenuItemKind::kSeparator: AppendMenuW(parent, MF_SEPARATOR, 0, nullptr); break;
      case MenuItemKind::kSubmenu: {
        HMENU submenu = CreatePopupMenu();
        AppendMenuW(parent, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), caption.c_str());
        menus.push_back(submenu);
        break;
      }
      case MenuItemKind::kCommand:
      case MenuItemKind::kCheck:
        // The command value becomes the item's ID, which the menu hands back when the item is
        // chosen.
        AppendMenuW(parent, flags | MF_STRING, static_cast<UINT_PTR>(item.command),
                    caption.c_str());
        break;
    }
  }
  return root;
}

}  // namespace tomarigi::win32
