// The monitor scale of windows, through the per-monitor functions of
// Windows 10 (1607 and later) and 8.1 where the system has them, and the
// system's one scale where it does not. Each function is looked up once.
#pragma once

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class DpiFunctions {
 public:
  // The functions the running system has.
  static const DpiFunctions& System();
  // None of them, as on Windows 7: every answer is the system's scale.
  static DpiFunctions Missing() { return DpiFunctions(); }

  bool PerMonitor() const { return forWindow_ != nullptr; }
  // The scale the system draws `window` at: that of the monitor it stands
  // on for a per-monitor aware program.
  int OfWindow(HWND window) const;
  // The effective scale of `monitor`.
  int OfMonitor(HMONITOR monitor) const;
  // The outer rectangle of a window of that style whose client area is
  // `rect`, at `dpi`.
  bool AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi) const;
  // A system metric (SM_CXMENUCHECK, ...) at `dpi`.
  int Metric(int index, int dpi) const;

 private:
  using ForWindow = UINT(WINAPI*)(HWND);
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  using MetricForDpi = int(WINAPI*)(int, UINT);

  DpiFunctions() = default;
  ForWindow forWindow_ = nullptr;
  ForMonitor forMonitor_ = nullptr;
  AdjustForDpi adjustForDpi_ = nullptr;
  MetricForDpi metricForDpi_ = nullptr;
};

// The scale of the system (of the primary monitor at logon).
int SystemDpi();

}  // namespace tomarigi::win32
