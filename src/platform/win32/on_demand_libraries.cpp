#include "platform/win32/on_demand_libraries.h"

namespace tomarigi::win32 {

void OnDemandLibraries::Missing(const SystemLibrary& library) { failure_ = library.Failure(); }

const ShellFunctions* OnDemandLibraries::Shell() {
  if (!shell_) {
    ShellFunctions f;
    if (!(shell32_.Find("ShellExecuteW", f.execute) &&
          shell32_.Find("SHBrowseForFolderW", f.browseForFolder) &&
          shell32_.Find("SHGetPathFromIDListW", f.pathFromIdList))) {
      Missing(shell32_);
      return nullptr;
    }
    if (!ole32_.Find("CoTaskMemFree", f.freeTaskMemory)) {
      Missing(ole32_);
      return nullptr;
    }
    shell_ = f;
  }
  apartment_.Enter();
  return &*shell_;
}

const CommonDialogFunctions* OnDemandLibraries::CommonDialogs() {
  if (!commonDialogs_) {
    CommonDialogFunctions f;
    if (!(comdlg32_.Find("GetSaveFileNameW", f.saveFileName) &&
          comdlg32_.Find("CommDlgExtendedError", f.extendedError))) {
      Missing(comdlg32_);
      return nullptr;
    }
    commonDialogs_ = f;
  }
  apartment_.Enter();
  return &*commonDialogs_;
}

const DwmFunctions* OnDemandLibraries::Dwm() {
  if (!dwm_) {
    DwmFunctions f;
    if (!dwmapi_.Find("DwmGetWindowAttribute", f.windowAttribute)) {
      Missing(dwmapi_);
      return nullptr;
    }
    dwm_ = f;
  }
  return &*dwm_;
}

const ThemeFunctions* OnDemandLibraries::Themes() {
  if (!themes_) {
    ThemeFunctions f;
    if (!uxtheme_.Find("SetWindowTheme", f.setWindowTheme)) {
      Missing(uxtheme_);
      return nullptr;
    }
    themes_ = f;
  }
  return &*themes_;
}

OnDemandLibraries& SystemFunctions() {
  static OnDemandLibraries libraries;
  return libraries;
}

}  // namespace tomarigi::win32
