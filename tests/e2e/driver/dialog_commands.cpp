/*
 * Answers the driver's dialog commands by reading handles, numbers and hexadecimal texts from the
 * rest of the line and acting on another program's controls as a user or the system would. Every
 * message goes through Send, which waits at most kSendTimeoutMs and gives up on a hung receiver,
 * so a stuck program yields "err timeout" instead of blocking the driver. TextExtent builds its
 * own font and borrows the screen's device context, both released by their unique_ptr deleters on
 * every return.
 */
#include "dialog_commands.h"

#include <memory>
#include <type_traits>

#include "platform/win32/windows_api.h"
#include "wire_format.h"

namespace tomarigi::e2e {
namespace {

constexpr UINT kSendTimeoutMs = 2000;

HWND ReadHandle(std::istringstream& in) {
  std::string text;
  in >> text;
  return ParseHandle(text);
}

std::wstring ReadHexText(std::istringstream& in) {
  std::string hex;
  in >> hex;
  return Unhex(hex);
}

// True only when the message was delivered and answered in time; without `result` the reply lands
// in a local dummy.
bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             result ? result : &ignored) != 0;
}

struct DeleteFont {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteFont>;

struct ReleaseScreenDc {
  void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ReleaseScreenDc>;

// The extent of `text` in a font made like the program makes its own: fonts
// belong to their process, so the program's own font cannot be borrowed.
std::string TextExtent(const std::wstring& face, int height, int charset,
                       const std::wstring& text) {
  LOGFONTW spec{};
  // A negative height asks for the character height rather than the cell height, matching the
  // pixel height the command passes.
  spec.lfHeight = -height;
  spec.lfWeight = FW_NORMAL;
  spec.lfCharSet = static_cast<BYTE>(charset);
  spec.lfQuality = DEFAULT_QUALITY;
  // Copies at most LF_FACESIZE - 1 characters, so the zero left by `spec{}` stays as terminator
  // and a longer face name is cut.
  face.copy(spec.lfFaceName, LF_FACESIZE - 1);
  const Font font(CreateFontIndirectW(&spec));
  const ScreenDc dc(GetDC(nullptr));
  if (!font || !dc) return "err no font";
  const HGDIOBJ old = SelectObject(dc.get(), font.get());
  SIZE size{};
  const BOOL ok =
      GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  // Puts the old font back before the deleters run, so the font is no longer selected into the DC
  // when it is deleted.
  SelectObject(dc.get(), old);
  if (!ok) return "err no extent";
  return "ok " + std::to_string(size.cx) + "," + std::to_string(size.cy);
}

}  // namespace

std::optional<std::string> RunDialogCommand(const std::string& command, std::istringstream& in) {
  if (command == "scrollpos") {
    DWORD_PTR position = 0;
    return Send(ReadHandle(in), SBM_GETPOS, 0, 0, &position)
               ? "ok " + std::to_string(static_cast<int>(position))
               : "err timeout";
  }
  if (command == "hscroll") {
    const HWND dialog = ReadHandle(in);
    const HWND bar = ReadHandle(in);
    // A count of zero or less sends nothing and still answers "ok".
    int code = 0, count = 0;
    in >> code >> count;
    for (int i = 0; i < count; ++i) {
      // Stops at the first timeout; the messages already sent have taken effect.
      if (!Send(dialog, WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar))) {
        return "err timeout";
      }
    }
    return "ok";
  }
  if (command == "postclick") {
    return PostMessageW(ReadHandle(in), BM_CLICK, 0, 0) ? "ok" : "err failed";
  }
  if (command == "chooseline") {
    const HWND list = ReadHandle(in);
    int index = 0;
    in >> index;
    // LB_SETCURSEL alone notifies no one, so the parent is sent what a click would: the list's
    // control ID in the low word, LBN_SELCHANGE in the high word.
    const WPARAM notification =
        MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(list)), static_cast<WORD>(LBN_SELCHANGE));
    return Send(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0) &&
                   Send(GetParent(list), WM_COMMAND, notification, reinterpret_cast<LPARAM>(list))
               ? "ok"
               : "err timeout";
  }
  if (command == "cursel") {
    DWORD_PTR selected = 0;
    return Send(ReadHandle(in), LB_GETCURSEL, 0, 0, &selected)
               ? "ok " + std::to_string(static_cast<int>(static_cast<LRESULT>(selected)))
               : "err timeout";
  }
  if (command == "childat") {
    // The visible child on top at a point of the screen: the one the user sees there.
    const HWND parent = ReadHandle(in);
    POINT point{};
    in >> point.x >> point.y;
    // ChildWindowFromPointEx wants the point in the parent's client coordinates.
    ScreenToClient(parent, &point);
    return "ok " + HandleText(ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE));
  }
  if (command == "dlgitem") {
    const HWND dialog = ReadHandle(in);
    int id = 0;
    in >> id;
    const HWND item = GetDlgItem(dialog, id);
    return item ? "ok " + HandleText(item) : "err no such item";
  }
  if (command == "clientorigin") {
    POINT origin{0, 0};
    return ClientToScreen(ReadHandle(in), &origin)
               ? "ok " + std::to_string(origin.x) + "," + std::to_string(origin.y)
               : "err failed";
  }
  if (command == "textextent") {
    const std::wstring face = ReadHexText(in);
    int height = 0, charset = 0;
    in >> height >> charset;
    return TextExtent(face, height, charset, ReadHexText(in));
  }
  if (command == "systemmetric") {
    int index = 0;
    in >> index;
    return "ok " + std::to_string(GetSystemMetrics(index));
  }
  // Lets the caller try the next group of commands.
  return std::nullopt;
}

}  // namespace tomarigi::e2e
