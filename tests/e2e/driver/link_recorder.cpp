// Registered by the end-to-end tests as the handler of web and mail links:
// appends the link it was asked to open to the file named first and ends.
// A GUI program without windows, so it takes the focus from no one.
#include <cstdio>

#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return 1;
  if (FILE* file = _wfopen(args[1], L"ab")) {
    char link[2048];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, args[2], -1, link, sizeof link, nullptr, nullptr);
    if (length > 0) std::fprintf(file, "%s\n", link);
    std::fclose(file);
  }
  LocalFree(args);
  return 0;
}
