/*
 * Simulates queued title writes on the fake desktop: Write queues a request or replaces the one
 * still waiting for the same window, then Pump sends requests until one reaches a busy window,
 * which becomes the single write under way. WaitUntilIdle, LetBusyProgramsAnswer and
 * TimeOutWriteUnderWay finish that write and pump again. Land applies a title after any late
 * titles, and Report appends every outcome for TakeOutcomes in the order writes finish or are
 * replaced.
 */
#include "platform/fake/fake_title_writer.h"

#include <algorithm>

#include "platform/fake/fake_desktop.h"

namespace tomarigi::fake {

void FakeTitleWriter::Write(WindowHandle window, std::u16string_view title) {
  // Counts every call, including calls that only replace a waiting title.
  ++writesAskedFor;
  const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                    [window](const Request& r) { return r.window == window; });
  // Only the queue is searched, so a write for the window already under way queues behind it. A
  // replaced request keeps its place in the queue, and its old title is reported as superseded.
  if (waiting != queue_.end()) {
    Report(window, std::move(waiting->title), TitleWriteResult::kSuperseded);
    waiting->title.assign(title);
  } else {
    queue_.push_back(Request{window, std::u16string(title)});
  }
  Pump();
}

std::vector<TitleWriteOutcome> FakeTitleWriter::TakeOutcomes() { return std::move(outcomes_); }

bool FakeTitleWriter::WaitUntilIdle(std::uint32_t timeoutMs) {
  std::uint32_t waited = 0;
  while (underWay_) {
    const FakeWindow* w = desktop_.Find(underWay_->window);
    const std::uint32_t pause = w ? w->busyForMs : 0;
    // The wait is capped at the writer's timeout. Example: busyForMs 2000 waits 1500 and times
    // out. If only 1000 ms of the caller's wait remains, the clock moves 1000 and the write stays
    // under way.
    const std::uint32_t answer = std::min(pause, kFakeTitleWriteTimeoutMs);
    if (waited + answer > timeoutMs) {
      desktop_.AdvanceClock(timeoutMs - waited);
      return false;
    }
    waited += answer;
    desktop_.AdvanceClock(answer);
    // A pause exactly equal to the timeout still lands.
    if (pause <= kFakeTitleWriteTimeoutMs) {
      Land(underWay_->window, std::move(underWay_->title));
    } else {
      Report(underWay_->window, std::move(underWay_->title), TitleWriteResult::kTimedOut);
    }
    underWay_.reset();
    // Pump may start another busy write, and the loop then adds that write's pause as well.
    Pump();
  }
  return true;
}

bool FakeTitleWriter::IsHung(WindowHandle window) {
  const FakeWindow* w = desktop_.Find(window);
  return w && w->hung;
}

void FakeTitleWriter::LetBusyProgramsAnswer() {
  while (underWay_) {
    Land(underWay_->window, std::move(underWay_->title));
    underWay_.reset();
    Pump();
  }
}

void FakeTitleWriter::TimeOutWriteUnderWay() {
  if (!underWay_) return;
  Report(underWay_->window, std::move(underWay_->title), TitleWriteResult::kTimedOut);
  underWay_.reset();
  Pump();
}

void FakeTitleWriter::Pump() {
  while (!underWay_ && !queue_.empty()) {
    Request request = std::move(queue_.front());
    queue_.pop_front();
    FakeWindow* w = desktop_.Find(request.window);
    // A gone or hung window loses the write at once.
    if (!w || w->hung) {
      Report(request.window, std::move(request.title), TitleWriteResult::kTimedOut);
    } else if (w->slow) {
      // A slow window keeps the title so the desktop can deliver it late, yet the write is
      // reported timed out now.
      w->lateTitles.push_back(request.title);
      Report(request.window, std::move(request.title), TitleWriteResult::kTimedOut);
    } else if (w->busyForMs > 0) {
      // Stays pending until a driver method finishes it. That method reports the outcome itself.
      underWay_ =
          TitleWriteOutcome{request.window, std::move(request.title), TitleWriteResult::kLanded};
    } else {
      Land(request.window, std::move(request.title));
    }
  }
}

void FakeTitleWriter::Land(WindowHandle window, std::u16string title) {
  FakeWindow* w = desktop_.Find(window);
  // The window may have gone while its write was waiting or under way.
  if (!w) {
    Report(window, std::move(title), TitleWriteResult::kTimedOut);
    return;
  }
  // Writes that timed out but were still waiting in the program's queue
  // come first: a program takes its messages in the order they came.
  desktop_.DeliverLateTitles(window);
  // The desktop keeps its own log only when it records calls.
  if (desktop_.recordCalls) desktop_.titleWrites.emplace_back(window, title);
  w->title = title;
  Report(window, std::move(title), TitleWriteResult::kLanded);
}

void FakeTitleWriter::Report(WindowHandle window, std::u16string title, TitleWriteResult result) {
  outcomes_.push_back(TitleWriteOutcome{window, std::move(title), result});
}

}  // namespace tomarigi::fake
