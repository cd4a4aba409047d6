// The shell, COM, common-dialog, DWM and theme functions the program calls.
// Only some features need them (opening a link, the folder browser, the
// save dialog, a capture's frame, the about box's links), so their
// libraries are loaded when such a feature first runs: a tag that only
// follows windows never maps them, nor what they bring along (the printing
// system the common dialogs load, for one).
#pragma once

#include <optional>
#include <string>

#include "platform/win32/com_apartment.h"
#include "platform/win32/system_library.h"
#include "platform/win32/windows_api.h"
// After <windows.h>, which they need.
#include <commdlg.h>
#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <uxtheme.h>

namespace tomarigi::win32 {

struct ShellFunctions {
  decltype(&::ShellExecuteW) execute = nullptr;
  decltype(&::SHBrowseForFolderW) browseForFolder = nullptr;
  decltype(&::SHGetPathFromIDListW) pathFromIdList = nullptr;
  // Frees what the folder browser returns.
  decltype(&::CoTaskMemFree) freeTaskMemory = nullptr;
};

struct CommonDialogFunctions {
  decltype(&::GetSaveFileNameW) saveFileName = nullptr;
  decltype(&::CommDlgExtendedError) extendedError = nullptr;
};

struct DwmFunctions {
  decltype(&::DwmGetWindowAttribute) windowAttribute = nullptr;
};

struct ThemeFunctions {
  decltype(&::SetWindowTheme) setWindowTheme = nullptr;
};

class OnDemandLibraries {
 public:
  OnDemandLibraries() = default;
  OnDemandLibraries(const OnDemandLibraries&) = delete;
  OnDemandLibraries& operator=(const OnDemandLibraries&) = delete;
  // The apartment is left before the libraries are freed (members go in
  // reverse order), ole32 last.
  ~OnDemandLibraries() = default;

  // Each set with all its functions, loading its library on the first call;
  // nullptr when the system lacks the library or one of the functions, and
  // Failure() says which. The shell's and the common dialogs' sets come with
  // the thread's COM apartment entered.
  const ShellFunctions* Shell();
  const CommonDialogFunctions* CommonDialogs();
  const DwmFunctions* Dwm();
  const ThemeFunctions* Themes();

  // Why the last set asked for is missing, in the user's language.
  const std::u16string& Failure() const { return failure_; }

 private:
  void Missing(const SystemLibrary& library);

  SystemLibrary ole32_{L"ole32.dll", LibraryLifetime::kProcess};
  SystemLibrary shell32_{L"shell32.dll", LibraryLifetime::kProcess};
  SystemLibrary comdlg32_{L"comdlg32.dll", LibraryLifetime::kProcess};
  SystemLibrary dwmapi_{L"dwmapi.dll"};
  SystemLibrary uxtheme_{L"uxtheme.dll"};
  ComApartment apartment_{ole32_};
  std::optional<ShellFunctions> shell_;
  std::optional<CommonDialogFunctions> commonDialogs_;
  std::optional<DwmFunctions> dwm_;
  std::optional<ThemeFunctions> themes_;
  std::u16string failure_;
};

// The program's one set, for its user-interface thread (COM's apartment is
// that thread's). Its libraries stay loaded once loaded; the apartment is
// left when the program exits, after its windows.
OnDemandLibraries& SystemFunctions();

}  // namespace tomarigi::win32
