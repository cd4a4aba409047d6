/*
 * Sends window titles to other programs' windows with WM_SETTEXT from one detached worker thread,
 * so a slow target holds up only that thread. Write queues a request under the mutex, merges it
 * into a queued request for the same window, starts the worker on the first call and wakes it. Run
 * takes one request at a time, sends it with a timeout and records the outcome. Outcomes gather
 * until TakeOutcomes hands them over, and WaitUntilIdle blocks until nothing is queued or under
 * way. All state lives in Shared, which the writer and the thread each hold through a shared_ptr.
 */
#include "platform/win32/win32_title_writer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

struct Win32TitleWriter::Shared {
  struct Request {
    WindowHandle window;
    std::u16string title;
  };

  explicit Shared(unsigned timeout) : timeoutMs(timeout) {}

  void Run();
  bool Send(const Request& request) const;

  // Fixed at construction, so Send reads it without the mutex.
  const unsigned timeoutMs;
  std::mutex mutex;
  std::condition_variable wake;  // a write was queued, or the writer ends
  std::condition_variable idle;  // a write finished
  std::deque<Request> queue;
  std::vector<TitleWriteOutcome> outcomes;
  // Set from the moment a request is taken until its outcome is recorded, so WaitUntilIdle does
  // not report idle while the queue is empty but a send is still under way.
  bool sending = false;
  bool started = false;
  bool stopping = false;
};

void Win32TitleWriter::Shared::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex);
      // Stopping is checked first, so a stop wins over queued work.
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) return;
      request = std::move(queue.front());
      queue.pop_front();
      sending = true;
    }
    // Sent outside the lock: the call can block up to timeoutMs, and holding the mutex that long
    // would stall Write on the caller's thread.
    const bool landed = Send(request);
    {
      const std::lock_guard lock(mutex);
      sending = false;
      outcomes.push_back(
          TitleWriteOutcome{request.window, std::move(request.title),
                            landed ? TitleWriteResult::kLanded : TitleWriteResult::kTimedOut});
    }
    // Waiters wake after the lock is released and check the queue and sending again.
    idle.notify_all();
  }
}

// The write counts as landed only when the call returned in time and the window answered nonzero;
// a refusal and a timeout are both recorded as kTimedOut.
bool Win32TitleWriter::Shared::Send(const Request& request) const {
  DWORD_PTR result = 0;
  // A program the system reports hung is not waited for at all.
  return SendMessageTimeoutW(ToHwnd(request.window), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(Wide(request.title)),
                             SMTO_ABORTIFHUNG | SMTO_NORMAL, timeoutMs, &result) != 0 &&
         result != 0;
}

Win32TitleWriter::Win32TitleWriter(unsigned timeoutMs)
    : shared_(std::make_shared<Shared>(timeoutMs)) {}

// Nothing is joined: the thread keeps Shared alive through its own copy, finishes any send under
// way, then sees stopping and returns.
Win32TitleWriter::~Win32TitleWriter() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->queue.clear();
  }
  shared_->wake.notify_all();
}

void Win32TitleWriter::Write(WindowHandle window, std::u16string_view title) {
  {
    const std::lock_guard lock(shared_->mutex);
    auto& queue = shared_->queue;
    const auto waiting =
        std::find_if(queue.begin(), queue.end(),
                     [window](const Shared::Request& r) { return r.window == window; });
    // Example: a title A for window W still queued when B arrives gives A as kSuperseded, and B
    // takes A's place in the queue; a request the worker has already taken is no longer queued, so
    // B then queues behind it.
    if (waiting != queue.end()) {
      shared_->outcomes.push_back(
          TitleWriteOutcome{window, std::move(waiting->title), TitleWriteResult::kSuperseded});
      waiting->title.assign(title);
    } else {
      queue.push_back(Shared::Request{window, std::u16string(title)});
    }
    // Checked and set under the lock, so at most one worker is ever started.
    if (!shared_->started) {
      shared_->started = true;
      // Detached: it holds the shared state and ends when told to, after the
      // write under way (if any) is done.
      std::thread([shared = shared_] { shared->Run(); }).detach();
    }
  }
  shared_->wake.notify_one();
}

std::vector<TitleWriteOutcome> Win32TitleWriter::TakeOutcomes() {
  const std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->outcomes, {});
}

bool Win32TitleWriter::WaitUntilIdle(std::uint32_t timeoutMs) {
  std::unique_lock lock(shared_->mutex);
  // False when the time ran out with work still pending; a timeout of 0 only checks.
  return shared_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return shared_->queue.empty() && !shared_->sending; });
}

bool Win32TitleWriter::IsHung(WindowHandle window) { return IsHungAppWindow(ToHwnd(window)) != 0; }

}  // namespace tomarigi::win32
