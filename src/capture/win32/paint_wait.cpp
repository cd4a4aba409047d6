#include "capture/win32/paint_wait.h"

#include <chrono>
#include <vector>

#include "platform/win32/handles.h"

namespace tomarigi::win32 {
namespace {

// A window tree larger than this is another program's fault, not a reason
// to spend the whole wait walking it.
constexpr int kMaxWindows = 4096;
// Windows of more threads than this are rare; their other threads are not
// waited for.
constexpr size_t kMaxThreads = 8;

class Deadline {
 public:
  explicit Deadline(DWORD milliseconds)
      : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)) {}
  DWORD RemainingMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// A message sent to `window` comes back only once its thread is in its
// message loop again: any handler it was running, a WM_PAINT too, has
// returned. False when it does not answer in the time left.
bool RoundTrip(HWND window, const Deadline& deadline) {
  const DWORD timeout = deadline.RemainingMs();
  if (timeout == 0) return false;
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeout, &ignored) != 0;
}

// Whether the system holds an update region for the window (its frame
// included where the system keeps one region for both, as Wine does).
bool PaintPending(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }

struct TreeWalk {
  HWND pending = nullptr;
  std::vector<DWORD> threads;
  std::vector<HWND> threadWindows;  // one window of each thread
  int seen = 0;

  void Note(HWND window) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (threads.size() >= kMaxThreads) return;
    for (const DWORD known : threads) {
      if (known == thread) return;
    }
    threads.push_back(thread);
    threadWindows.push_back(window);
  }
};

BOOL CALLBACK VisitChild(HWND child, LPARAM context) {
  auto& walk = *reinterpret_cast<TreeWalk*>(context);
  walk.Note(child);
  if (!walk.pending && PaintPending(child)) walk.pending = child;
  return ++walk.seen < kMaxWindows;
}

// The first window of the tree with a paint pending, and a window of each
// thread the tree belongs to.
TreeWalk WalkTree(HWND top) {
  TreeWalk walk;
  walk.Note(top);
  if (PaintPending(top)) walk.pending = top;
  EnumChildWindows(top, VisitChild, reinterpret_cast<LPARAM>(&walk));
  return walk;
}

// Under Wine, the area a closed menu uncovers reaches the target as an
// expose event of the display server, sent asynchronously. Reading a pixel
// of the window waits for the display server to answer this program, so by
// then it has handled the menu's closing and sent the target its event.
void CatchUpWithTheDisplay(HWND window) {
  const WindowDc dc(window, true);
  if (dc.Get()) GetPixel(dc.Get(), 0, 0);
}

bool RoundTripEach(const std::vector<HWND>& windows, const Deadline& deadline) {
  for (const HWND window : windows) {
    if (!RoundTrip(window, deadline)) return false;
  }
  return true;
}

}  // namespace

bool WaitUntilDrawn(HWND window, DWORD budgetMs) {
  // A program that does not answer is not waited for at all.
  if (IsHungAppWindow(window)) return false;
  const Deadline deadline(budgetMs);
  CatchUpWithTheDisplay(window);
  if (!RoundTrip(window, deadline)) return false;
  for (;;) {
    const TreeWalk walk = WalkTree(window);
    if (walk.pending) {
      // Paint messages come only once a thread's queue is empty: each
      // round trip lets the pending window's thread get to them.
      if (!RoundTrip(walk.pending, deadline)) return false;
      continue;
    }
    // No region is left, but a WM_PAINT that has validated its region may
    // still be between erasing and drawing: once every thread has answered
    // once more, it has returned. Drawing may have invalidated more.
    if (!RoundTripEach(walk.threadWindows, deadline)) return false;
    if (!WalkTree(window).pending) return true;
  }
}

}  // namespace tomarigi::win32
