// Collecting the texts a window shows: its title, its menus and the texts
// of all its controls, as lines for the text viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tomarigi {

// The whole harvest's time: a target that does not answer, or one with
// thousands of controls, costs the program no more than this.
inline constexpr std::uint32_t kHarvestBudgetMs = 1000;
// The longest one control's text read may take, when that much of the
// budget is left.
inline constexpr std::uint32_t kControlReadTimeoutMs = 200;
// Submenus nested deeper than this are not walked (a menu that contains
// itself would never end).
inline constexpr int kMaxMenuDepth = 16;
// Items of one menu beyond this many are not read (far more than any real
// menu has; a corrupt count ends here).
inline constexpr int kMaxMenuItems = 4096;

struct Harvest {
  std::vector<std::u16string> lines;
  // Some texts were left out because the target did not answer in time.
  bool incomplete = false;
};

// In this order: the target's title (always the first line, even when
// empty; a target that no longer exists gives just that empty line); when
// `withMenus`, the menu bar's and then the system menu's item texts,
// depth-first, each submenu item after one ">" per level; then the non-empty
// texts of all descendant windows, password fields left out. Texts are kept
// exactly (mnemonics, tab characters), ended at a NUL and cut at 1023
// UTF-16 units.
Harvest HarvestTexts(Platform& platform, WindowHandle target, bool withMenus,
                     std::uint32_t budgetMs = kHarvestBudgetMs);

}  // namespace tomarigi
