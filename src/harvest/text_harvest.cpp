#include "harvest/text_harvest.h"

#include <algorithm>

#include "platform/window_text.h"

namespace tomarigi {
namespace {

class Harvester {
 public:
  Harvester(Platform& platform, std::uint32_t budgetMs)
      : platform_(platform), deadline_(platform.MonotonicMilliseconds() + budgetMs) {}

  void AddTitle(WindowHandle target) {
    harvest_.lines.push_back(ReadWindowTitle(platform_, target));
  }

  void AddMenu(MenuHandle menu, int depth) {
    if (menu == kNoMenu || depth > kMaxMenuDepth) return;
    // The count is the menu's own word: a corrupt one reads no further than
    // a real menu could reach.
    const int count = std::min(platform_.MenuItemCount(menu), kMaxMenuItems);
    for (int position = 0; position < count; ++position) {
      if (OutOfTime()) return;
      const MenuEntry item = platform_.MenuItemAt(menu, position);
      if (item.kind == MenuEntryKind::kText) {
        std::u16string text = FitToTextBuffer(item.text);
        if (!text.empty())
          harvest_.lines.push_back(std::u16string(static_cast<size_t>(depth), u'>') + text);
      }
      // Separators and items without text can still open a submenu.
      AddMenu(item.submenu, depth + 1);
    }
  }

  void AddControls(WindowHandle target) {
    for (const WindowHandle control : platform_.DescendantWindows(target)) {
      // Whatever the system would hand out, a password is never collected.
      if (platform_.IsPasswordField(control)) continue;
      // One reading of the clock for both the check and the time left, so
      // the time left cannot be computed past the deadline.
      const std::uint64_t now = platform_.MonotonicMilliseconds();
      if (OutOfTimeAt(now)) return;
      const auto timeout = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(deadline_ - now, kControlReadTimeoutMs));
      std::optional<std::u16string> text =
          platform_.ReadControlText(control, kTextBufferChars, timeout);
      if (!text) {
        harvest_.incomplete = true;
        continue;
      }
      std::u16string line = FitToTextBuffer(std::move(*text));
      if (!line.empty()) harvest_.lines.push_back(std::move(line));
    }
  }

  Harvest Take() { return std::move(harvest_); }

 private:
  // True once the budget is spent; what is left is then left out.
  bool OutOfTime() { return OutOfTimeAt(platform_.MonotonicMilliseconds()); }
  bool OutOfTimeAt(std::uint64_t now) {
    if (now < deadline_) return false;
    harvest_.incomplete = true;
    return true;
  }

  Platform& platform_;
  const std::uint64_t deadline_;
  Harvest harvest_;
};

}  // namespace

Harvest HarvestTexts(Platform& platform, WindowHandle target, bool withMenus,
                     std::uint32_t budgetMs) {
  Harvester harvester(platform, budgetMs);
  harvester.AddTitle(target);
  if (!platform.WindowExists(target)) return harvester.Take();
  if (withMenus) {
    harvester.AddMenu(platform.MenuBar(target), 0);
    harvester.AddMenu(platform.SystemMenu(target), 0);
  }
  harvester.AddControls(target);
  return harvester.Take();
}

}  // namespace tomarigi
