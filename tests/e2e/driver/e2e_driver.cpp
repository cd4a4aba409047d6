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
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <psapi.h>

#include "capture_commands.h"
#include "dialog_commands.h"
#include "false_text_window.h"
#include "follow_commands.h"
#include "process_commands.h"
#include "window_thread.h"
#include "wire_format.h"

namespace {

constexpr UINT kSendTimeoutMs = 2000;

using tomarigi::e2e::HandleText;
using tomarigi::e2e::Hex;
using tomarigi::e2e::ParseHandle;
using tomarigi::e2e::RegisterWindowClass;
using tomarigi::e2e::StartWindowThread;
using tomarigi::e2e::Unhex;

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

void AddStatics(HWND parent, int count, const wchar_t* prefix) {
  for (int i = 0; i < count; ++i) {
    const std::wstring text = prefix + std::to_wstring(i);
    CreateWindowExW(0, L"Static", text.c_str(), WS_CHILD | WS_VISIBLE, 4 + (i % 8) * 40,
                    4 + (i / 8) * 2, 38, 16, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
}

// A window of another program that stops answering: its thread takes the
// foreground, then pumps no messages for `milliseconds`, then recovers.
// It holds `children` static controls, which stop answering with it.
HWND StartHungWindow(int x, int y, int width, int height, DWORD milliseconds, int children) {
  if (!RegisterWindowClass(L"TomarigiE2EHung", HungWindowProc, COLOR_WINDOW)) return nullptr;
  return StartWindowThread(
      [=] {
        const HWND hwnd = CreateWindowExW(0, L"TomarigiE2EHung", L"\u5FDC\u7B54\u306A\u3057",
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        AddStatics(hwnd, children, L"\u5FDC\u7B54\u306A\u3057 ");
        SetForegroundWindow(hwnd);
        return hwnd;
      },
      milliseconds);
}

LRESULT CALLBACK StallWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Busy in its own work: each timer tick keeps the thread from its
  // messages for 300 ms, then it pumps what came meanwhile and sleeps again.
  if (message == WM_TIMER) {
    Sleep(300);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A window of another program that is always busy: a 100 ms timer whose
// handler sleeps 300 ms, so a message sent to it waits up to 300 ms.
// Its thread takes the foreground and runs until the window is closed.
HWND StartStallWindow(int x, int y, int width, int height) {
  if (!RegisterWindowClass(L"TomarigiE2EStall", StallWindowProc, COLOR_WINDOW)) return nullptr;
  return StartWindowThread([=] {
    const HWND hwnd =
        CreateWindowExW(0, L"TomarigiE2EStall", L"Stall target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        x, y, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(hwnd);
    SetTimer(hwnd, 1, 100, nullptr);
    return hwnd;
  });
}

// A window's title as the system keeps it, read without a message: a
// window of one of the driver's busy threads does not delay the answer.
std::wstring KeptTitleOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  const int length = InternalGetWindowText(hwnd, buffer, 1024);
  return std::wstring(buffer, static_cast<size_t>(std::max(length, 0)));
}

// Types `text` into an edit control the way the keyboard would reach it.
void Type(HWND edit, const std::wstring& text) {
  for (const wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
}

// A window of another program with controls of every kind whose texts the
// tag's text viewer collects (or must not): buttons, a label, an edit with
// typed text, a password edit, an empty label, a Korean label and a button
// inside a container; or, with `statics` > 0, that many labels only.
// Its own thread answers its messages until the window is closed.
HWND StartTextWindow(int x, int y, int width, int height, int statics) {
  // Its window procedure ends the thread when the window is destroyed.
  if (!RegisterWindowClass(L"TomarigiE2ETexts", HungWindowProc, COLOR_BTNFACE)) return nullptr;
  return StartWindowThread([=] {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND hwnd = CreateWindowExW(0, L"TomarigiE2ETexts", L"\u53D6\u5F97\u306E\u5BFE\u8C61",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr,
                                nullptr, instance, nullptr);
    const auto add = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int top,
                         HWND parent) {
      return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 8, top, 200, 22,
                             parent ? parent : hwnd, nullptr, instance, nullptr);
    };
    if (statics > 0) {
      AddStatics(hwnd, statics, L"\u9805\u76EE ");
    } else {
      add(L"Button", L"\u306F\u3044(&Y)", BS_PUSHBUTTON, 8, nullptr);                 // はい(&Y)
      add(L"Button", L"\u30AD\u30E3\u30F3\u30BB\u30EB", BS_PUSHBUTTON, 34, nullptr);  // キャンセル
      add(L"Static", L"\u30E9\u30D9\u30EB\uFF1A\u540D\u524D", 0, 60, nullptr);  // ラベル：名前
      Type(add(L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL, 86, nullptr),
           L"\u5165\u529B\u3057\u305F\u6587\u5B57");  // 入力した文字
      Type(add(L"Edit", L"", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 112, nullptr),
           L"\u3072\u307F\u3064123");  // ひみつ123
      add(L"Static", L"", 0, 138, nullptr);
      add(L"Static", L"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8", 0, 164, nullptr);  // 한국어 텍스트
      const HWND box = add(L"Static", L"", 0, 190, nullptr);
      add(L"Button", L"\u5B6B\u306E\u30DC\u30BF\u30F3", BS_PUSHBUTTON, 0, box);  // 孫のボタン
    }
    return hwnd;
  });
}

// The lines of another program's list box, each as hexadecimal UTF-16.
std::string ListLines(HWND list) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &count)) {
    throw std::runtime_error("timeout");
  }
  std::string out;
  for (DWORD_PTR i = 0; i < count; ++i) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length);
    std::vector<wchar_t> text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied);
    if (i > 0) out += ';';
    out += Hex(std::wstring(text.data(), std::min<size_t>(copied, length)));
  }
  return out;
}

// The clipboard's Unicode text as hexadecimal UTF-16; "err empty" without one.
std::string ClipboardText() {
  if (!OpenClipboard(nullptr)) return "err clipboard busy";
  std::string answer = "err empty";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      answer = "ok " + Hex(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return answer;
}

std::string SetClipboardText(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return "err clipboard busy";
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* data = static_cast<wchar_t*>(GlobalLock(memory));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, data);
  GlobalUnlock(memory);
  const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (!ok) GlobalFree(memory);
  CloseClipboard();
  return ok ? "ok" : "err failed";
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
      const unsigned char* p = pixels + static_cast<size_t>(y * width + x) * 4;  // B, G, R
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
    int x = 0, y = 0, w = 0, h = 0, ms = 0, children = 0;
    in >> x >> y >> w >> h >> ms >> children;
    HWND window = StartHungWindow(x, y, w, h, static_cast<DWORD>(ms), children);
    return window ? "ok " + HandleText(window) : "err no window";
  }
  if (command == "stall") {
    int x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    HWND window = StartStallWindow(x, y, w, h);
    return window ? "ok " + HandleText(window) : "err no window";
  }
  if (command == "kepttitle") {
    std::string h;
    in >> h;
    HWND hwnd = ParseHandle(h);
    if (!IsWindow(hwnd)) return "err no such window";
    return "ok " + Hex(KeptTitleOf(hwnd));
  }
  if (command == "textwindow") {
    int x = 0, y = 0, w = 0, h = 0, statics = 0;
    in >> x >> y >> w >> h >> statics;
    HWND window = StartTextWindow(x, y, w, h, statics);
    return window ? "ok " + HandleText(window) : "err no window";
  }
  if (command == "listlines") {
    std::string h;
    in >> h;
    return "ok " + ListLines(ParseHandle(h));
  }
  if (command == "select") {
    // Selects a line of another program's list box (-1: none).
    std::string h;
    int index = 0;
    in >> h >> index;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(ParseHandle(h), LB_SETCURSEL, static_cast<WPARAM>(index), 0,
                               SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)
               ? "ok"
               : "err timeout";
  }
  if (command == "clipboard") return ClipboardText();
  if (command == "setclipboard") {
    std::string text;
    in >> text;
    return SetClipboardText(Unhex(text));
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
  if (auto answer = tomarigi::e2e::RunCaptureCommand(command, in)) return *answer;
  if (auto answer = tomarigi::e2e::RunDialogCommand(command, in)) return *answer;
  if (auto answer = tomarigi::e2e::RunFollowCommand(command, in)) return *answer;
  if (auto answer = tomarigi::e2e::RunFalseTextWindowCommand(command, in)) return *answer;
  return "err unknown command";
}

// The driver sees every window in physical pixels, as a per-monitor aware
// program does (the program under test is one): a DPI-unaware observer
// would get every rectangle scaled by the system.
void BecomePerMonitorAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (set && set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  SetProcessDPIAware();
}

}  // namespace

int main() {
  BecomePerMonitorAware();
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
