#include "follow_commands.h"

#include "platform/win32/windows_api.h"
#include "wire_format.h"

namespace tomarigi::e2e {
namespace {

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 /
         static_cast<double>(frequency.QuadPart);
}

std::string FollowLag(std::istringstream& in) {
  std::string target;
  std::string follower;
  int x = 0, y = 0, width = 0, height = 0, fx = 0, fy = 0;
  DWORD timeoutMs = 0;
  in >> target >> x >> y >> width >> height >> follower >> fx >> fy >> timeoutMs;
  const HWND moved = ParseHandle(target);
  const HWND watched = ParseHandle(follower);
  if (!IsWindow(moved) || !IsWindow(watched)) return "err no such window";
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  if (!SetWindowPos(moved, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) {
    return "err move failed";
  }
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  RECT rect{};
  for (;;) {
    // A look every millisecond or so: fine enough for lags of a timer's
    // tick, without taking a core from the program being watched.
    if (GetWindowRect(watched, &rect) && rect.left == fx && rect.top == fy) {
      LARGE_INTEGER now{};
      QueryPerformanceCounter(&now);
      return "ok " + std::to_string(static_cast<long long>(Microseconds(start, now)));
    }
    if (GetTickCount64() > deadline) {
      return "err timeout " + std::to_string(rect.left) + "," + std::to_string(rect.top);
    }
    Sleep(1);
  }
}

}  // namespace

std::optional<std::string> RunFollowCommand(const std::string& command, std::istringstream& in) {
  if (command == "followlag") return FollowLag(in);
  if (command == "minimize" || command == "restore") {
    std::string h;
    in >> h;
    const HWND hwnd = ParseHandle(h);
    if (!IsWindow(hwnd)) return "err no such window";
    ShowWindow(hwnd, command == "minimize" ? SW_MINIMIZE : SW_RESTORE);
    return "ok";
  }
  return std::nullopt;
}

}  // namespace tomarigi::e2e
