#include "platform/win32/dpi.h"

#include "platform/geometry.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

namespace tomarigi::win32 {
namespace {

// GetDpiForMonitor's kind of scale: the one the user chose in the settings.
constexpr int kEffectiveDpi = 0;

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // The documented way to reach a function the import library may lack.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int SystemDpi() {
  static const int dpi = [] {
    const WindowDc screen(nullptr);
    const int found = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return found > 0 ? found : kDefaultDpi;
  }();
  return dpi;
}

const DpiFunctions& DpiFunctions::System() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    f.forWindow_ = Lookup<ForWindow>(user32, "GetDpiForWindow");
    f.adjustForDpi_ = Lookup<AdjustForDpi>(user32, "AdjustWindowRectExForDpi");
    f.metricForDpi_ = Lookup<MetricForDpi>(user32, "GetSystemMetricsForDpi");
    // From Windows 8.1; shcore.dll stays loaded for the program's life.
    static SystemLibrary shcore(L"shcore.dll");
    // Without it (null) the system's scale stands for every monitor's.
    shcore.Find("GetDpiForMonitor", f.forMonitor_);
    return f;
  }();
  return functions;
}

int DpiFunctions::OfWindow(HWND window) const {
  const UINT dpi = forWindow_ && window ? forWindow_(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int DpiFunctions::OfMonitor(HMONITOR monitor) const {
  UINT x = 0;
  UINT y = 0;
  if (forMonitor_ && monitor && SUCCEEDED(forMonitor_(monitor, kEffectiveDpi, &x, &y)) && y > 0) {
    return static_cast<int>(y);
  }
  return SystemDpi();
}

int DpiFunctions::Metric(int index, int dpi) const {
  if (metricForDpi_) return metricForDpi_(index, static_cast<UINT>(dpi));
  // The system's metric is at the system's scale.
  return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

bool DpiFunctions::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi) const {
  if (adjustForDpi_) {
    return adjustForDpi_(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)) != FALSE;
  }
  // Without it the frame is the system's, at the system's scale.
  return AdjustWindowRectEx(&rect, style, FALSE, exStyle) != FALSE;
}

}  // namespace tomarigi::win32
