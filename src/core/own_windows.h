// The registry of the program's own windows, which the tracking loop
// consults so that the tag never attaches itself to one of them.
//
// Slot 0 always holds kNoWindow, so "no window" counts as an own window. Each
// registration returns its index; removal shifts the later entries down,
// which is sound because dialogs are modal and close in reverse order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tomarigi {

class OwnWindowRegistry {
 public:
  static constexpr std::int16_t kMaxCount = 32767;

  OwnWindowRegistry() { Reset(); }

  // Back to the single slot 0.
  void Reset();
  // Returns the new entry's index (1 for the first), or 0 when the registry
  // is full; index 0 is never removed, so such a caller can't do harm later.
  std::int16_t RegisterOwnWindow(WindowHandle window);
  // Removes the entry at `index`, shifting later entries down. An index past
  // the end drops the last entry; index 0 and an empty registry are left alone.
  void UnregisterOwnWindow(std::int16_t index);
  bool IsOwnWindow(WindowHandle window) const;

  std::int16_t OwnWindowCount() const { return static_cast<std::int16_t>(slots_.size() - 1); }
  WindowHandle Slot(std::int16_t index) const { return slots_.at(static_cast<size_t>(index)); }

 private:
  std::vector<WindowHandle> slots_;
};

}  // namespace tomarigi
