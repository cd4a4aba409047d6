/*
 * Commands of the end-to-end driver that inspect screen and clipboard results. Each reads its
 * arguments from the stream that held the command word and answers with one line starting "ok" or
 * "err". Pixel commands copy a window or the clipboard bitmap into a memory device context. They
 * then read chosen pixels as hex colours, or dump every row to a file whose path goes through
 * Unhex. Other commands list clipboard formats, hold the clipboard, click the close box or drive a
 * combo box. RunCaptureCommand returns no value for a word it does not know.
 */
#include "capture_commands.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/win32/windows_api.h"
#include "wire_format.h"

namespace tomarigi::e2e {
namespace {

// Upper bound for each SendMessageTimeoutW, which with SMTO_ABORTIFHUNG also returns at once for a
// hung window.
constexpr UINT kSendTimeoutMs = 2000;

std::string Colour(COLORREF colour) {
  // Six hex digits plus the terminator fit in 8, red first: RGB(255, 128, 0) gives "ff8000".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                GetBValue(colour));
  return buffer;
}

// The pixels of a bitmap at the points read from `in`, after its size.
std::string Describe(HDC dc, int width, int height, std::istringstream& in) {
  std::string answer = "ok ";
  answer += std::to_string(width);
  answer += ',';
  answer += std::to_string(height);
  int x = 0, y = 0;
  // Reads x y pairs until the stream ends or holds no number, adding one colour per pair. A 2x2
  // bitmap with point 0 0 red answers "ok 2,2,ff0000".
  while (in >> x >> y) {
    answer += ',';
    answer += Colour(GetPixel(dc, x, y));
  }
  return answer;
}

std::string ClipboardFormats() {
  if (!OpenClipboard(nullptr)) return "err clipboard busy";
  std::string answer = "ok ";
  // Passing 0 starts the enumeration, each call returns the format after the one given, and 0 ends
  // it.
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    // An answer longer than "ok " already holds a format, so a comma goes first.
    if (answer.size() > 3) answer += ",";
    answer += std::to_string(format);
  }
  CloseClipboard();
  return answer;
}

// The answer of `use(memory dc, width, height)` with the clipboard's bitmap
// selected into the memory device context.
template <typename Use>
std::string WithClipboardBitmap(Use use) {
  if (!OpenClipboard(nullptr)) return "err clipboard busy";
  std::string answer = "err no bitmap";
  // The clipboard owns the bitmap, so it is only selected and deselected, never deleted.
  if (const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The previous object goes back in before DeleteDC so the bitmap is not left selected in a
    // deleted context.
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    answer = use(memory, info.bmWidth, info.bmHeight);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  CloseClipboard();
  return answer;
}

std::string ClipboardImage(std::istringstream& in) {
  return WithClipboardBitmap(
      [&in](HDC memory, int width, int height) { return Describe(memory, width, height, in); });
}

std::string WindowPixels(std::istringstream& in) {
  std::string h;
  int whole = 1;
  in >> h >> whole;
  const HWND hwnd = ParseHandle(h);
  RECT rect{};
  if (whole) {
    // GetWindowRect gives screen coordinates. Moving the rectangle to the origin leaves width and
    // height in right and bottom, as GetClientRect does.
    GetWindowRect(hwnd, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
  } else {
    GetClientRect(hwnd, &rect);
  }
  // The window DC covers the frame and caption; the plain DC covers only the client area.
  HDC source = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, rect.right, rect.bottom);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  // The pixels are then read from this memory copy, not from the live window.
  BitBlt(memory, 0, 0, rect.right, rect.bottom, source, 0, 0, SRCCOPY);
  const std::string answer = Describe(memory, rect.right, rect.bottom, in);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, source);
  return answer;
}

// Writes the pixels of `source` (width x height from its origin) to `path`
// as 32-bit BGRX rows, top row first, with nothing before or after them.
std::string DumpPixels(HDC source, int fromX, int fromY, int width, int height,
                       const std::wstring& path) {
  if (width <= 0 || height <= 0) return "err empty";
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so bits begins with the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  // CreateDIBSection exposes the pixel memory through bits for writing straight to the file.
  HBITMAP rows = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(source);
  std::string answer = "err out of memory";
  if (rows && bits && memory) {
    const HGDIOBJ previous = SelectObject(memory, rows);
    BitBlt(memory, 0, 0, width, height, source, fromX, fromY, SRCCOPY);
    // GdiFlush makes the BitBlt complete before bits is read.
    GdiFlush();
    std::ofstream file(path.c_str(), std::ios::binary);
    // 32-bit pixels are 4 bytes with no row padding, so the file holds exactly width * height * 4
    // bytes. The streamsize cast keeps the product out of int range.
    file.write(static_cast<const char*>(bits), static_cast<std::streamsize>(width) * height * 4);
    answer =
        file ? "ok " + std::to_string(width) + "," + std::to_string(height) : "err cannot write";
    SelectObject(memory, previous);
  }
  // Cleanup runs on both paths and frees only what was actually created.
  if (memory) DeleteDC(memory);
  if (rows) DeleteObject(rows);
  return answer;
}

std::string WindowDump(std::istringstream& in) {
  std::string h, path;
  int whole = 1;
  in >> h >> whole >> path;
  const HWND hwnd = ParseHandle(h);
  RECT rect{};
  if (whole) {
    GetWindowRect(hwnd, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
  } else {
    GetClientRect(hwnd, &rect);
  }
  HDC source = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  if (!source) return "err no device context";
  const std::string answer = DumpPixels(source, 0, 0, rect.right, rect.bottom, Unhex(path));
  ReleaseDC(hwnd, source);
  return answer;
}

std::string ClipboardDump(std::istringstream& in) {
  std::string path;
  in >> path;
  return WithClipboardBitmap([&path](HDC memory, int width, int height) {
    // The clipboard bitmap is dumped whole, from its origin.
    return DumpPixels(memory, 0, 0, width, height, Unhex(path));
  });
}

// Holds the clipboard open, as a program busy with it would, or lets it go.
std::string HoldClipboard(std::istringstream& in) {
  int hold = 0;
  in >> hold;
  // A nonzero hold opens the clipboard and leaves it open; 0 closes it and fails if this thread
  // does not hold it.
  if (!hold) return CloseClipboard() ? "ok" : "err not held";
  return OpenClipboard(nullptr) ? "ok" : "err clipboard busy";
}

}  // namespace

std::optional<std::string> RunCaptureCommand(const std::string& command, std::istringstream& in) {
  if (command == "clipformats") return ClipboardFormats();
  if (command == "clipimage") return ClipboardImage(in);
  if (command == "windowpixels") return WindowPixels(in);
  if (command == "windowdump") return WindowDump(in);
  if (command == "clipdump") return ClipboardDump(in);
  if (command == "clipboardhold") return HoldClipboard(in);
  if (command == "closebox") {
    // What a click on the caption's close box sends.
    std::string h;
    in >> h;
    // Posted rather than sent, so the answer does not wait for the window to handle the close.
    return PostMessageW(ParseHandle(h), WM_SYSCOMMAND, SC_CLOSE, 0) ? "ok" : "err failed";
  }
  // All three commands read a handle, a control id and an index; count and current selection
  // ignore the index.
  if (command == "comboselect" || command == "combocount" || command == "combosel") {
    std::string h;
    int id = 0, index = 0;
    in >> h >> id >> index;
    const HWND dialog = ParseHandle(h);
    const HWND combo = GetDlgItem(dialog, id);
    if (!combo) return "err no such combo box";
    DWORD_PTR result = 0;
    if (command == "combocount" || command == "combosel") {
      SendMessageTimeoutW(combo, command == "combocount" ? CB_GETCOUNT : CB_GETCURSEL, 0, 0,
                          SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
      // CB_GETCURSEL yields -1 with nothing selected, which the LRESULT cast shows as "ok -1".
      return "ok " + std::to_string(static_cast<LRESULT>(result));
    }
    SendMessageTimeoutW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &result);
    // The dialog takes a type only with the notification a user's choice sends.
    SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK),
                        reinterpret_cast<LPARAM>(combo), SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
    return "ok";
  }
  return std::nullopt;
}

}  // namespace tomarigi::e2e
