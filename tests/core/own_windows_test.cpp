#include "core/own_windows.h"

#include <gtest/gtest.h>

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

TEST(OwnWindowRegistry, ReverseOrderRemovalLeavesTheFirst) {
  OwnWindowRegistry registry;
  registry.RegisterOwnWindow(0xA);
  registry.RegisterOwnWindow(0xB);
  registry.RegisterOwnWindow(0xC);
  registry.UnregisterOwnWindow(3);
  registry.UnregisterOwnWindow(2);
  EXPECT_EQ(registry.OwnWindowCount(), 1);
  EXPECT_EQ(registry.Slot(0), 0u);
  EXPECT_EQ(registry.Slot(1), 0xAu);
  EXPECT_FALSE(registry.IsOwnWindow(0xB));
  EXPECT_FALSE(registry.IsOwnWindow(0xC));
}

TEST(OwnWindowRegistry, RemovalShiftsLaterEntriesDown) {
  OwnWindowRegistry registry;
  registry.RegisterOwnWindow(0xA);
  registry.RegisterOwnWindow(0xB);
  registry.RegisterOwnWindow(0xC);
  registry.UnregisterOwnWindow(2);
  EXPECT_EQ(registry.OwnWindowCount(), 2);
  EXPECT_EQ(registry.Slot(2), 0xCu);
}

TEST(OwnWindowRegistry, IndexPastTheEndDropsTheLastEntry) {
  OwnWindowRegistry registry;
  registry.RegisterOwnWindow(0xA);
  registry.RegisterOwnWindow(0xB);
  registry.UnregisterOwnWindow(7);
  EXPECT_EQ(registry.OwnWindowCount(), 1);
  EXPECT_TRUE(registry.IsOwnWindow(0xA));
}

TEST(OwnWindowRegistry, SlotZeroIsNeverRemoved) {
  // Choice for indices the program never passes: the "no window" slot stays.
  OwnWindowRegistry registry;
  registry.UnregisterOwnWindow(1);
  registry.UnregisterOwnWindow(0);
  EXPECT_EQ(registry.OwnWindowCount(), 0);
  EXPECT_TRUE(registry.IsOwnWindow(0));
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
