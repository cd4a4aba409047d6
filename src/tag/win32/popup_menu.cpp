#include "tag/win32/popup_menu.h"

#include <string>
#include <vector>

namespace tomarigi::win32 {
namespace {

using res::MenuCommand;
using res::MenuItemKind;

bool IsChecked(MenuCommand command, const TagMenuState& state) {
  switch (command) {
    case MenuCommand::kFixTarget: return state.fixedTarget;
    case MenuCommand::kTitleClock: return state.titleClock;
    case MenuCommand::kTargetTopMost: return state.targetTopMost;
    default: return false;
  }
}

bool IsEnabled(MenuCommand command, const TagMenuState& state) {
  return command != MenuCommand::kWindowMenu || state.windowCommandsEnabled;
}

}  // namespace

PopupMenu BuildTagMenu(const TagMenuState& state) {
  // menus[d] is the menu that takes the items of depth d + 1.
  std::vector<HMENU> menus{CreatePopupMenu()};
  PopupMenu root(menus[0]);
  for (const res::MenuItem& item : res::kTagMenu) {
    menus.resize(static_cast<size_t>(item.depth));
    HMENU parent = menus.back();
    const std::wstring caption(item.caption.begin(), item.caption.end());
    UINT flags = IsEnabled(item.command, state) ? MF_ENABLED : MF_GRAYED;
    if (IsChecked(item.command, state)) flags |= MF_CHECKED;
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
        AppendMenuW(parent, flags | MF_STRING, static_cast<UINT_PTR>(item.command),
                    caption.c_str());
        break;
    }
  }
  return root;
}

}  // namespace tomarigi::win32
