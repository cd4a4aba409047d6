#include "platform/win32/com_apartment.h"

namespace tomarigi::win32 {

ComApartment::~ComApartment() {
  if (entered_) leave_();
}

bool ComApartment::Enter() {
  if (tried_) return entered_;
  tried_ = true;
  decltype(&::CoInitializeEx) enter = nullptr;
  if (!ole32_.Find("CoInitializeEx", enter) || !ole32_.Find("CoUninitialize", leave_)) {
    return false;
  }
  // S_FALSE: entered before on this thread; it is left as often as entered.
  entered_ = SUCCEEDED(enter(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  return entered_;
}

}  // namespace tomarigi::win32
