#include "window_thread.h"

#include <memory>
#include <set>
#include <string>
#include <thread>

namespace tomarigi::e2e {

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int background) {
  static std::set<std::wstring> registered;
  if (registered.count(name)) return true;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
  windowClass.lpszClassName = name;
  if (!RegisterClassW(&windowClass)) return false;
  registered.insert(name);
  return true;
}

HWND StartWindowThread(std::function<HWND()> create, DWORD pauseMs) {
  // Shared with the thread, which may outlive a caller that stopped waiting.
  struct Start {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    ~Start() { CloseHandle(ready); }
  };
  auto start = std::make_shared<Start>();
  std::thread([start, create = std::move(create), pauseMs] {
    const HWND window = create();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    start->window = window;
    SetEvent(start->ready);
    if (!window) return;
    Sleep(pauseMs);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }).detach();
  if (WaitForSingleObject(start->ready, 10000) != WAIT_OBJECT_0) return nullptr;
  return start->window;
}

}  // namespace tomarigi::e2e
