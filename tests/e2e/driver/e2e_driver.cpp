// The end-to-end tests' eyes and hands on the Windows side: a console
// program that reads one command per line on stdin and answers one line on
// stdout, "ok <data>" or "err <reason>". It only does what any other program
// could do to the program under test: look at windows, their texts and
// styles, change a title, move a window, bring one to the foreground,
// ask one to close.
//
// Texts travel as hexadecimal UTF-16LE so that any title, Japanese or not,
// passes the pipe unchanged. Handles are written in hexadecimal.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <psapi.h>

#include "process_commands.h"

namespace {

constexpr UINT kSendTimeoutMs = 2000;

std::string Hex(const std::wstring& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (wchar_t c : text) {
    const unsigned v = static_cast<unsigned>(c);
    const unsigned bytes[2] = {v & 0xFF, (v >> 8) & 0xFF};
    for (unsigned b : bytes) {
      out += digits[b >> 4];
      out += digits[b & 0xF];
    }
  }
  return out.empty() ? "-" : out;
}

std::wstring Unhex(const std::string& hex) {
  std::wstring out;
  if (hex == "-") return out;
  for (size_t i = 0; i + 3 < hex.size(); i += 4) {
    const unsigned lo = std::stoul(hex.substr(i, 2), nullptr, 16);
    const unsigned hi = std::stoul(hex.substr(i + 2, 2), nullptr, 16);
    out += static_cast<wchar_t>(lo | (hi << 8));
  }
  return out;
}

std::string HandleText(HWND hwnd) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  return buffer;
}

HWND ParseHandle(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(text, nullptr, 16)));
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

// The live text of any window, also a control of another process.
std::wstring TextOf(HWND hwnd) {
  std::vector<wchar_t> buffer(4096);
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) {
    return L"";
  }
  return std::wstring(buffer.data(), std::min<size_t>(length, buffer.size()));
}

std::string Describe(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  RECT client{};
  GetClientRect(hwnd, &client);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  std::ostringstream out;
  out << HandleText(hwnd) << ',' << pid << ',' << Hex(ClassOf(hwnd)) << ',' << Hex(TextOf(hwnd))
      << ',' << (IsWindowVisible(hwnd) ? 1 : 0) << ',' << std::hex
      << static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)) << ','
      << static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE)) << std::dec << ','
      << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom << ','
      << client.right << ',' << client.bottom << ',' << HandleText(GetWindow(hwnd, GW_OWNER));
  return out.str();
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

std::string JoinDescriptions(const std::vector<HWND>& windows) {
  std::string out;
  for (HWND hwnd : windows) {
    if (!out.empty()) out += ';';
    out += Describe(hwnd);
  }
  return out;
}

LRESULT CALLBACK HungWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A window of another program that stops answering: its thread takes the
// foreground, then pumps no messages for `milliseconds`, then recovers.
HWND StartHungWindow(int x, int y, int width, int height, DWORD milliseconds) {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HungWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TomarigiE2EHung";
    return RegisterClassW(&windowClass) != 0;
  }();
  (void)registered;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND window = nullptr;
  std::thread([=, &window] {
    HWND hwnd = CreateWindowExW(0, L"TomarigiE2EHung", L"\u5FDC\u7B54\u306A\u3057",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(hwnd);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    window = hwnd;
    SetEvent(ready);
    Sleep(milliseconds);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }).detach();
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
  return window;
}

// The longest horizontal run of link-blue pixels in a window as it is on
// screen: an underlined link shows one as long as its text, plain text
// only short strokes.
int LongestBlueRun(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Read from the screen: under Wine a child control's own device context
  // gives no pixels.
  HDC window = GetDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(window);
  HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, window, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  int longest = 0;
  const auto* pixels = static_cast<const unsigned char*>(bits);
  for (int y = 0; pixels && y < height; ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;  // B, G, R
      const bool blue = p[0] > 160 && p[1] < 110 && p[2] < 110;
      run = blue ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, window);
  return longest;
}

std::string Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "windows") {
    std::vector<HWND> windows;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    return "ok " + JoinDescriptions(windows);
  }
  if (command == "describe") {
    std::string h;
    in >> h;
    HWND hwnd = ParseHandle(h);
    if (!IsWindow(hwnd)) return "err no such window";
    return "ok " + Describe(hwnd);
  }
  if (command == "children") {
    std::string h;
    in >> h;
    std::vector<HWND> windows;
    EnumChildWindows(ParseHandle(h), Collect, reinterpret_cast<LPARAM>(&windows));
    return "ok " + JoinDescriptions(windows);
  }
  if (command == "foreground") return "ok " + HandleText(GetForegroundWindow());
  if (command == "setforeground") {
    std::string h;
    in >> h;
    return SetForegroundWindow(ParseHandle(h)) ? "ok" : "err refused";
  }
  if (command == "settitle") {
    std::string h, text;
    in >> h >> text;
    DWORD_PTR result = 0;
    const std::wstring title = Unhex(text);
    return SendMessageTimeoutW(ParseHandle(h), WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(title.c_str()), SMTO_ABORTIFHUNG,
                               kSendTimeoutMs, &result)
               ? "ok"
               : "err timeout";
  }
  if (command == "move") {
    std::string h;
    int x = 0, y = 0, w = 0, hgt = 0;
    in >> h >> x >> y >> w >> hgt;
    return SetWindowPos(ParseHandle(h), nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE)
               ? "ok"
               : "err failed";
  }
  if (command == "close") {
    std::string h;
    in >> h;
    return PostMessageW(ParseHandle(h), WM_CLOSE, 0, 0) ? "ok" : "err failed";
  }
  if (command == "endsession") {
    // What the system sends when the user logs off: the program is asked,
    // then told the session ends (and is ended without a WM_CLOSE).
    std::string h;
    in >> h;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(ParseHandle(h), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &result);
    return SendMessageTimeoutW(ParseHandle(h), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                               SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)
               ? "ok"
               : "err timeout";
  }
  if (command == "memory") {
    std::string h;
    in >> h;
    DWORD pid = 0;
    GetWindowThreadProcessId(ParseHandle(h), &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return "err cannot open process";
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const BOOL ok = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    if (!ok) return "err no memory info";
    return "ok " + std::to_string(counters.WorkingSetSize) + "," +
           std::to_string(counters.PeakWorkingSetSize);
  }
  if (command == "hang") {
    int x = 0, y = 0, w = 0, h = 0, ms = 0;
    in >> x >> y >> w >> h >> ms;
    HWND window = StartHungWindow(x, y, w, h, static_cast<DWORD>(ms));
    return window ? "ok " + HandleText(window) : "err no window";
  }
  if (command == "click") {
    std::string h;
    in >> h;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(ParseHandle(h), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                               &result)
               ? "ok"
               : "err timeout";
  }
  if (command == "postquit") {
    // A quit message to the window's thread, as another program can post.
    std::string h;
    in >> h;
    const DWORD thread = GetWindowThreadProcessId(ParseHandle(h), nullptr);
    return thread && PostThreadMessageW(thread, WM_QUIT, 0, 0) ? "ok" : "err failed";
  }
  if (command == "checked") {
    std::string h;
    in >> h;
    DWORD_PTR state = 0;
    return SendMessageTimeoutW(ParseHandle(h), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                               &state)
               ? "ok " + std::to_string(state)
               : "err timeout";
  }
  if (command == "focus") {
    // The window with the keyboard focus in the given window's thread.
    std::string h;
    in >> h;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(ParseHandle(h), nullptr);
    return GetGUIThreadInfo(thread, &info) ? "ok " + HandleText(info.hwndFocus) : "err failed";
  }
  if (command == "bluerun") {
    std::string h;
    in >> h;
    return "ok " + std::to_string(LongestBlueRun(ParseHandle(h)));
  }
  if (command == "metrics") {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return "ok " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," +
           std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "," + std::to_string(dpi) + "," +
           std::to_string(GetACP());
  }
  if (auto answer = tomarigi::e2e::RunProcessCommand(command, in)) return *answer;
  return "err unknown command";
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line == "quit") break;
    std::string answer;
    try {
      answer = Run(line);
    } catch (const std::exception& e) {
      answer = std::string("err ") + e.what();
    }
    std::fputs((answer + "\n").c_str(), stdout);
  }
  return 0;
}
