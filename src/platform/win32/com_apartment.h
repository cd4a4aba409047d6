// The thread's COM apartment, which the shell's functions (opening links,
// the folder browser, the file dialogs) require. Entered for the lifetime
// of the object.
#pragma once

#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <objbase.h>

namespace tomarigi::win32 {

class ComApartment {
 public:
  ComApartment()
      : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  bool Entered() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

}  // namespace tomarigi::win32
