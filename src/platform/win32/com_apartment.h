// The thread's COM apartment, which the shell's functions (opening links,
// the folder browser, the file dialogs) require. Entered the first time one
// of them is about to run, left with the object.
#pragma once

#include "platform/win32/system_library.h"
#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <objbase.h>

namespace tomarigi::win32 {

class ComApartment {
 public:
  // `ole32` outlives the apartment.
  explicit ComApartment(SystemLibrary& ole32) : ole32_(ole32) {}
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // Enters the single-threaded apartment unless entered; false when COM
  // cannot be had (the shell then runs without it, as far as it can).
  bool Enter();

 private:
  SystemLibrary& ole32_;
  decltype(&::CoUninitialize) leave_ = nullptr;
  bool tried_ = false;
  bool entered_ = false;
};

}  // namespace tomarigi::win32
