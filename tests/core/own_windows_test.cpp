#include "core/own_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tomarigi {
namespace {

TEST(OwnWindowRegistry, NoWindowCountsAsOwnFromTheStart) {
  OwnWindowRegistry registry;
  EXPECT_EQ(registry.OwnWindowCount(), 0);
  EXPECT_TRUE(registry.IsOwnWindow(0));
  EXPECT_FALSE(registry.IsOwnWindow(0x100));
}

TEST(OwnWindowRegistry, RegistrationReturnsConsecutiveIndices) {
  OwnWindowRegistry registry;
  EXPECT_EQ(registry.RegisterOwnWindow(0xA), 1);
  EXPECT_EQ(registry.RegisterOwnWindow(0xB), 2);
  EXPECT_EQ(registry.RegisterOwnWindow(0xC), 3);
  EXPECT_TRUE(registry.IsOwnWindow(0xB));
  EXPECT_FALSE(registry.IsOwnWindow(0xD));
}

TEST(OwnWindowRegistry, Removal) {
  const struct {
    const char* name;
    int registered;  // windows 0xA, 0xB, 0xC, ... get indices 1, 2, 3, ...
    std::vector<std::int16_t> removed;
    std::vector<WindowHandle> slotsAfter;
  } cases[] = {
      {"reverse order leaves the first", 3, {3, 2}, {0, 0xA}},
      {"later entries shift down", 3, {2}, {0, 0xA, 0xC}},
      {"an index past the end drops the last", 2, {7}, {0, 0xA}},
      // Choice for indices the program never passes: the "no window" slot stays.
      {"slot 0 is never removed", 0, {1, 0}, {0}},
  };
  for (const auto& c : cases) {
    OwnWindowRegistry registry;
    for (int i = 0; i < c.registered; ++i) registry.RegisterOwnWindow(0xA + i);
    for (const std::int16_t index : c.removed) registry.UnregisterOwnWindow(index);
    std::vector<WindowHandle> slots;
    for (std::int16_t i = 0; i <= registry.OwnWindowCount(); ++i) slots.push_back(registry.Slot(i));
    EXPECT_EQ(slots, c.slotsAfter) << c.name;
    for (int i = 0; i < c.registered; ++i) {
      const WindowHandle window = 0xA + i;
      const bool kept = std::find(slots.begin(), slots.end(), window) != slots.end();
      EXPECT_EQ(registry.IsOwnWindow(window), kept) << c.name;
    }
    EXPECT_TRUE(registry.IsOwnWindow(0)) << c.name;
  }
}

TEST(OwnWindowRegistry, AFullRegistryRefusesFurtherWindows) {
  OwnWindowRegistry registry;
  for (int i = 0; i < OwnWindowRegistry::kMaxCount; ++i) registry.RegisterOwnWindow(0x1000 + i);
  EXPECT_EQ(registry.RegisterOwnWindow(0xFFFF), 0);
  EXPECT_EQ(registry.OwnWindowCount(), OwnWindowRegistry::kMaxCount);
  EXPECT_FALSE(registry.IsOwnWindow(0xFFFF));
}

}  // namespace
}  // namespace tomarigi
