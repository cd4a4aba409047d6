// Writing whole buffers through a stand-in for WriteFile.
#include "platform/win32/file_writing.h"

#include <gtest/gtest.h>

#include <string>

namespace tomarigi::win32 {
namespace {

// A file system that takes at most `accepted` bytes per call and counts the
// calls; after 1000 it fails, so a writer that would retry for ever stops.
struct StandIn {
  static inline int calls = 0;
  static inline DWORD accepted = 0;
  static inline std::string received;
  static BOOL WINAPI Write(HANDLE, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    if (++calls > 1000) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    *written = std::min(size, accepted);
    received.append(static_cast<const char*>(data), *written);
    SetLastError(0);
    return TRUE;
  }
};

TEST(WriteAllTest, TakesShortWritesUntilEverythingIsWritten) {
  StandIn::calls = 0;
  StandIn::accepted = 3;
  StandIn::received.clear();
  const std::string bytes = "0123456789";
  EXPECT_EQ(WriteAll(nullptr, bytes.data(), bytes.size(), StandIn::Write), 0u);
  EXPECT_EQ(StandIn::received, bytes);
  EXPECT_EQ(StandIn::calls, 4);
}

TEST(WriteAllTest, AWriteOfNothingThatReportsSuccessEndsWithAnError) {
  StandIn::calls = 0;
  StandIn::accepted = 0;
  StandIn::received.clear();
  const std::string bytes = "0123456789";
  EXPECT_EQ(WriteAll(nullptr, bytes.data(), bytes.size(), StandIn::Write),
            static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(StandIn::calls, 1) << "not retried";
}

}  // namespace
}  // namespace tomarigi::win32
