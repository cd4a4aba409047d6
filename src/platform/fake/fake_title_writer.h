// The title writer of the fake desktop. It works like the real one (one
// write under way at a time, in order, the latest waiting title of a window
// replacing the one before) but runs only when the test or the caller
// moves it, and each window's program answers as its FakeWindow says:
// at once, not at all (hung: lost at once, like a program the system
// reports hung), late (slow: timed out, delivered when the test says or
// just before the window's next write lands, as Windows may), or
// after a pause (busyForMs: the write stays under way until the test lets
// the program answer or time it out, or a wait lasts long enough).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/title_writer.h"

namespace tomarigi::fake {

class FakeDesktop;

// How long the writer waits for a window's program to take a title.
inline constexpr std::uint32_t kFakeTitleWriteTimeoutMs = 1500;

class FakeTitleWriter : public TitleWriter {
 public:
  explicit FakeTitleWriter(FakeDesktop& desktop) : desktop_(desktop) {}

  void Write(WindowHandle window, std::u16string_view title) override;
  std::vector<TitleWriteOutcome> TakeOutcomes() override;
  // Busy programs answer the write under way as their pause allows; the
  // fake clock moves by the time waited.
  bool WaitUntilIdle(std::uint32_t timeoutMs) override;
  bool IsHung(WindowHandle window) override;

  // --- Driving it from a test ---------------------------------------------
  // The busy program of the write under way takes it, and every following
  // write that goes to a busy program too (it pumps all that came).
  void LetBusyProgramsAnswer();
  // The write under way times out and is lost, as under Wine.
  void TimeOutWriteUnderWay();
  // The write under way, if any.
  const std::optional<TitleWriteOutcome>& UnderWay() const { return underWay_; }
  std::size_t Queued() const { return queue_.size(); }
  int writesAskedFor = 0;

 private:
  struct Request {
    WindowHandle window;
    std::u16string title;
  };
  // Sends queued writes until one has to wait for a busy program.
  void Pump();
  void Land(WindowHandle window, std::u16string title);
  void Report(WindowHandle window, std::u16string title, TitleWriteResult result);

  FakeDesktop& desktop_;
  std::deque<Request> queue_;
  std::optional<TitleWriteOutcome> underWay_;
  std::vector<TitleWriteOutcome> outcomes_;
};

}  // namespace tomarigi::fake
