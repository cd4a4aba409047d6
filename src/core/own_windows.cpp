/*
 * Keeps the own-window list as a vector whose slot 0 holds kNoWindow, so the count and every index
 * are the vector size less one, and lookups scan linearly.
 */
#include "core/own_windows.h"

#include <algorithm>

namespace tomarigi {

void OwnWindowRegistry::Reset() {
  slots_.assign(1, kNoWindow);
  slots_.reserve(8);
}

std::int16_t OwnWindowRegistry::RegisterOwnWindow(WindowHandle window) {
  if (OwnWindowCount() >= kMaxCount) return 0;
  slots_.push_back(window);
  return OwnWindowCount();
}

void OwnWindowRegistry::UnregisterOwnWindow(std::int16_t index) {
  if (index < 1 || OwnWindowCount() == 0) return;
  // With three entries (size 4), an index of 9 clamps to 3 and removes the last entry.
  const size_t at = std::min(static_cast<size_t>(index), slots_.size() - 1);
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
}

bool OwnWindowRegistry::IsOwnWindow(WindowHandle window) const {
  return std::find(slots_.begin(), slots_.end(), window) != slots_.end();
}

}  // namespace tomarigi
