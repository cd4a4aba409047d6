// A library of the system, loaded from the system folder (never from the
// program's folder or the current one) the first time one of its functions
// is asked for, and freed with its owner (or kept to the process's end, for
// a library that runs threads of its own). Functions are looked up by name
// into typed pointers: a library or a function this system lacks is a
// failure the caller reports, never a call through a null pointer.
#pragma once

#include <string>

#include "platform/win32/handles.h"

namespace tomarigi::win32 {

// When a loaded library may be freed.
enum class LibraryLifetime {
  kOwner,
  // Never before the process ends: the shell, COM and the common dialogs
  // leave worker threads running in their code after the call that started
  // them has returned, and freeing the library under them would crash the
  // program on its way out.
  kProcess,
};

class SystemLibrary {
 public:
  // `fileName` without a folder ("shell32.dll"); a literal, it is kept.
  explicit SystemLibrary(const wchar_t* fileName,
                         LibraryLifetime lifetime = LibraryLifetime::kOwner)
      : fileName_(fileName), lifetime_(lifetime) {}

  // Loads the library unless it is loaded; false when it cannot be, and
  // Failure() says why. A failed load is tried again on the next call.
  bool Load();
  bool Loaded() const { return module_.Valid(); }

  // Points `function` at the library's export `name`: false (and null) when
  // the library cannot be loaded or has no such export.
  template <typename Function>
  bool Find(const char* name, Function*& function) {
    // The documented way from GetProcAddress's untyped result to a function
    // of the right type.
    function = reinterpret_cast<Function*>(Address(name));
    return function != nullptr;
  }

  // Why the last Load or Find failed, in the user's language, and the
  // system's error code of a failed load (0 after a missing function).
  const std::u16string& Failure() const { return failure_; }
  DWORD Error() const { return error_; }

 private:
  void* Address(const char* name);

  const wchar_t* fileName_;
  LibraryLifetime lifetime_;
  LibraryModule module_;
  std::u16string failure_;
  DWORD error_ = 0;
};

}  // namespace tomarigi::win32
