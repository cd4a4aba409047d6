// The wait for a window to finish drawing, against the real system (under
// Wine in CI): windows of another thread whose painting takes a while.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "capture/win32/paint_wait.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {
namespace {

constexpr UINT kStopAnswering = WM_APP + 1;
constexpr DWORD kPaintMs = 60;

// What a window of the painter thread reports: how often it finished
// drawing, and that a paint has begun (its update region already empty).
struct PaintLog {
  std::atomic<int> finished{0};
  HANDLE begun = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ~PaintLog() { CloseHandle(begun); }
};

LRESULT CALLBACK SlowPainter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* log = reinterpret_cast<PaintLog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      if (log) SetEvent(log->begun);
      Sleep(kPaintMs);
      FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      if (log) ++log->finished;
      EndPaint(hwnd, &paint);
      return 0;
    }
    case kStopAnswering: Sleep(static_cast<DWORD>(wParam)); return 0;
    case WM_DESTROY:
      if (!GetParent(hwnd)) PostQuitMessage(0);
      return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// A top-level window with one child, both drawn slowly by a thread of
// their own, as another program's window would be.
class PainterThread {
 public:
  PainterThread() {
    static const bool registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = SlowPainter;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      windowClass.lpszClassName = L"TomarigiSlowPainter";
      return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] {
      top_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"TomarigiSlowPainter", L"",
                             WS_POPUP, 50, 50, 200, 150, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
      child_ = CreateWindowExW(0, L"TomarigiSlowPainter", L"", WS_CHILD | WS_VISIBLE, 20, 20, 100,
                               80, top_, nullptr, GetModuleHandleW(nullptr), nullptr);
      SetWindowLongPtrW(top_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&topLog));
      SetWindowLongPtrW(child_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&childLog));
      ShowWindow(top_, SW_SHOWNOACTIVATE);
      UpdateWindow(top_);
      SetEvent(ready);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    });
    WaitForSingleObject(ready, 10000);
    CloseHandle(ready);
  }
  ~PainterThread() {
    PostMessageW(top_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  PainterThread(const PainterThread&) = delete;
  PainterThread& operator=(const PainterThread&) = delete;

  HWND Top() const { return top_; }
  HWND Child() const { return child_; }
  PaintLog topLog, childLog;

 private:
  HWND top_ = nullptr;
  HWND child_ = nullptr;
  std::thread thread_;
};

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

TEST(PaintWaitWin32Test, ReturnsOnceEveryPaintPendingOrUnderWayHasFinished) {
  const struct {
    const char* name;
    bool child;     // the child is to be drawn again, not the window
    bool underWay;  // the paint has begun (and emptied its region) before the wait
  } cases[] = {
      {"the window's paint pending", false, false},
      {"a child's paint pending", true, false},
      {"the window's paint under way", false, true},
      {"a child's paint under way", true, true},
  };
  for (const auto& t : cases) {
    PainterThread painter;
    PaintLog& log = t.child ? painter.childLog : painter.topLog;
    const RECT before = WindowRect(painter.Top());
    const HWND foreground = GetForegroundWindow();
    const int finished = log.finished;
    ResetEvent(log.begun);
    InvalidateRect(t.child ? painter.Child() : painter.Top(), nullptr, TRUE);
    if (t.underWay) {
      ASSERT_EQ(WaitForSingleObject(log.begun, 5000), WAIT_OBJECT_0) << t.name;
    }

    EXPECT_TRUE(WaitUntilDrawn(painter.Top())) << t.name;
    EXPECT_EQ(log.finished, finished + 1) << t.name;
    // Nothing moved, resized or activated to get there.
    const RECT after = WindowRect(painter.Top());
    EXPECT_TRUE(EqualRect(&before, &after)) << t.name;
    EXPECT_EQ(GetForegroundWindow(), foreground) << t.name;
  }
}

TEST(PaintWaitWin32Test, AWindowThatDoesNotAnswerIsNotWaitedFor) {
  PainterThread painter;
  PostMessageW(painter.Top(), kStopAnswering, 2000, 0);
  InvalidateRect(painter.Top(), nullptr, TRUE);
  EXPECT_FALSE(WaitUntilDrawn(painter.Top()));
}

TEST(PaintWaitWin32Test, AClosedWindowIsNotWaitedFor) {
  HWND closed = nullptr;
  {
    PainterThread painter;
    closed = painter.Top();
  }
  EXPECT_FALSE(WaitUntilDrawn(closed));
}

}  // namespace
}  // namespace tomarigi::win32
