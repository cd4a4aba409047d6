// The one loop that hands a buffer to the file system in bounded pieces.
#include "platform/chunked_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tomarigi {
namespace {

// How a stand-in file system behaves: it takes at most `limit` bytes a
// call, claims `extraClaimed` bytes more than it took (when it took any)
// and fails at call `failAt` (0: never).
struct Behaviour {
  std::size_t limit = 0;
  std::size_t extraClaimed = 0;
  int failAt = 0;
};

// Records what it was offered. After 100 calls it fails, so a loop that
// would go on for ever stops.
struct StandIn {
  explicit StandIn(Behaviour b) : behaviour(b) {}

  Behaviour behaviour;
  std::vector<std::size_t> offers;
  std::size_t received = 0;

  bool operator()(const char*, std::size_t count, std::size_t& taken) {
    offers.push_back(count);
    if (offers.size() > 100 || static_cast<int>(offers.size()) == behaviour.failAt) return false;
    const std::size_t took = std::min(count, behaviour.limit);
    received += took;
    taken = took == 0 ? 0 : took + behaviour.extraClaimed;
    return true;
  }
};

TEST(WriteInChunks, HandsOverEveryByteInBoundedPieces) {
  const struct {
    const char* name;
    std::size_t size;
    Behaviour behaviour;
    ChunkedWriteResult result;
    std::size_t calls;
    std::size_t received;
  } cases[] = {
      {"nothing to write", 0, {10}, ChunkedWriteResult::kComplete, 0, 0},
      {"all at once", 10, {10}, ChunkedWriteResult::kComplete, 1, 10},
      {"short writes", 10, {3}, ChunkedWriteResult::kComplete, 4, 10},
      {"more than one chunk",
       kWriteChunkBytes + 1,
       {kWriteChunkBytes},
       ChunkedWriteResult::kComplete,
       2,
       kWriteChunkBytes + 1},
      {"nothing taken", 10, {0}, ChunkedWriteResult::kNothingTaken, 1, 0},
      {"a failed call", 10, {3, 0, 2}, ChunkedWriteResult::kCallFailed, 2, 3},
      // A count beyond the offer counts as the offer: never past the buffer.
      {"more claimed than offered", 10, {4, 1000}, ChunkedWriteResult::kComplete, 1, 4},
  };
  for (const auto& c : cases) {
    const std::vector<char> buffer(c.size);
    StandIn fileSystem(c.behaviour);
    EXPECT_EQ(WriteInChunks(buffer.data(), buffer.size(), fileSystem), c.result) << c.name;
    EXPECT_EQ(fileSystem.offers.size(), c.calls) << c.name;
    EXPECT_EQ(fileSystem.received, c.received) << c.name;
    for (const std::size_t offer : fileSystem.offers) EXPECT_LE(offer, kWriteChunkBytes) << c.name;
  }
}

}  // namespace
}  // namespace tomarigi
