/*
 * Checks the registry of the program's own windows. Slot 0 holds kNoWindow in every case shown.
 * RegisterOwnWindow appends a handle and returns its index. UnregisterOwnWindow removes an index,
 * shifting later entries down. A full registry refuses more. IsOwnWindow is true for any handle
 * still in a slot, kNoWindow included.
 */
#include "core/own_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tomarigi {
namespace {

// Made-up handles of distinct windows.
WindowHandle Nth(int i) { return WindowHandle{0xAu + static_cast<unsigned>(i)}; }

// kNoWindow counts as own although the count is 0, so the count leaves out slot 0.
TEST(OwnWindowRegistryTest, NoWindowCountsAsOwnFromTheStart) {
  OwnWindowRegistry registry;
  EXPECT_EQ(registry.OwnWindowCount(), 0);
  EXPECT_TRUE(registry.IsOwnWindow(kNoWindow));
  EXPECT_FALSE(registry.IsOwnWindow(WindowHandle{0x100}));
}

TEST(OwnWindowRegistryTest, RegistrationReturnsConsecutiveIndices) {
  OwnWindowRegistry registry;
  // Indices start at 1 because slot 0 is taken.
  EXPECT_EQ(registry.RegisterOwnWindow(WindowHandle{0xA}), 1);
  EXPECT_EQ(registry.RegisterOwnWindow(WindowHandle{0xB}), 2);
  EXPECT_EQ(registry.RegisterOwnWindow(WindowHandle{0xC}), 3);
  EXPECT_TRUE(registry.IsOwnWindow(WindowHandle{0xB}));
  EXPECT_FALSE(registry.IsOwnWindow(WindowHandle{0xD}));
}

TEST(OwnWindowRegistryTest, Removal) {
  const struct {
    const char* name;
    int registered;  // windows Nth(0), Nth(1), ... get indices 1, 2, ...
    std::vector<std::int16_t> removed;
    // slotsAfter lists slots 0 through OwnWindowCount() inclusive, after the removals.
    std::vector<WindowHandle> slotsAfter;
  } cases[] = {
      {"reverse order leaves the first", 3, {3, 2}, {kNoWindow, Nth(0)}},
      {"later entries shift down", 3, {2}, {kNoWindow, Nth(0), Nth(2)}},
      {"an index past the end drops the last", 2, {7}, {kNoWindow, Nth(0)}},
      // Choice for indices the program never passes: the "no window" slot stays.
      {"slot 0 is never removed", 0, {1, 0}, {kNoWindow}},
  };
  for (const auto& c : cases) {
    OwnWindowRegistry registry;
    for (int i = 0; i < c.registered; ++i) registry.RegisterOwnWindow(Nth(i));
    for (const std::int16_t index : c.removed) registry.UnregisterOwnWindow(index);
    std::vector<WindowHandle> slots;
    // Reading up to OwnWindowCount() inclusive works because the count equals the last used index.
    for (std::int16_t i = 0; i <= registry.OwnWindowCount(); ++i) slots.push_back(registry.Slot(i));
    EXPECT_EQ(slots, c.slotsAfter) << c.name;
    // A registered handle counts as own exactly when it is still found in a slot.
    for (int i = 0; i < c.registered; ++i) {
      const WindowHandle window = Nth(i);
      const bool kept = std::find(slots.begin(), slots.end(), window) != slots.end();
      EXPECT_EQ(registry.IsOwnWindow(window), kept) << c.name;
    }
    EXPECT_TRUE(registry.IsOwnWindow(kNoWindow)) << c.name;
  }
}

TEST(OwnWindowRegistryTest, AFullRegistryRefusesFurtherWindows) {
  OwnWindowRegistry registry;
  for (int i = 0; i < OwnWindowRegistry::kMaxCount; ++i)
    registry.RegisterOwnWindow(WindowHandle{0x1000u + static_cast<unsigned>(i)});
  // Refusal returns 0, the no-window slot's index, and leaves the count at kMaxCount.
  EXPECT_EQ(registry.RegisterOwnWindow(WindowHandle{0xFFFF}), 0);
  EXPECT_EQ(registry.OwnWindowCount(), OwnWindowRegistry::kMaxCount);
  EXPECT_FALSE(registry.IsOwnWindow(WindowHandle{0xFFFF}));
}

}  // namespace
}  // namespace tomarigi
