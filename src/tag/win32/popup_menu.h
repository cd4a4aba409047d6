// Popup menus built from the menu tree of the resources.
#pragma once

#include "platform/win32/windows_api.h"
#include "tag/tag_view.h"

namespace tomarigi::win32 {

// A menu destroyed with its submenus when it goes out of scope.
class PopupMenu {
 public:
  explicit PopupMenu(HMENU menu) : menu_(menu) {}
  ~PopupMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  PopupMenu(PopupMenu&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  HMENU Get() const { return menu_; }

 private:
  HMENU menu_;
};

// The tag's popup menu with the check marks and enabled state of `state`.
PopupMenu BuildTagMenu(const TagMenuState& state);

}  // namespace tomarigi::win32
