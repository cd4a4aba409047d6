#include "capture/win32/win32_capture_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/frame_area.h"
#include "capture/image_writer/bgrx_image.h"
#include "capture/image_writer/bmp_encoder.h"
#include "capture/image_writer/image_writer_api.h"
#include "capture/image_writer/win32/dib_copy.h"
#include "capture/win32/paint_wait.h"
#include "platform/win32/error_text.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/on_demand_libraries.h"
#include "resources/capture_texts.h"
#include "resources/image_library.h"

namespace tomarigi::win32 {
namespace {

// A window's pixels in a memory device context: the capture bitmap stays
// selected into it until it is given to the clipboard or freed with it.
class GdiImage : public CapturedImage {
 public:
  GdiImage(MemoryDc dc, GdiObject<HBITMAP> bitmap, std::int32_t width, std::int32_t height)
      : dc_(std::move(dc)),
        bitmap_(std::move(bitmap)),
        selection_(dc_.Get(), bitmap_.Get()),
        width_(width),
        height_(height) {}

  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  HDC Dc() const { return dc_.Get(); }
  // The bitmap, no longer selected and no longer owned.
  HBITMAP Release() {
    selection_.Close();
    return bitmap_.Release();
  }

 private:
  // Given back in the reverse order: the previous bitmap selected again,
  // then the capture freed (unless the clipboard owns it now), then the
  // device context.
  MemoryDc dc_;
  GdiObject<HBITMAP> bitmap_;
  Selection selection_;
  std::int32_t width_, height_;
};

// Why a new file could not be created; a file already there is pathTaken.
WriteOutcome NotCreated(DWORD error) {
  const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  return {false, ErrorText(error), taken};
}

// Writes the bytes to a new file; a file already at the path is left alone.
// On failure the new file is removed again and the system's reason returned.
WriteOutcome WriteNewFile(std::u16string_view path, const std::vector<std::uint8_t>& bytes) {
  const WholeFileResult result =
      WriteWholeFile(Wide(std::u16string(path)), CREATE_NEW, bytes.data(), bytes.size());
  if (!result.created) return NotCreated(result.error);
  if (result.error) return {false, ErrorText(result.error)};
  return {true, {}};
}

std::u16string LibraryReason(std::u16string_view what) {
  return std::u16string(res::kImageLibraryName) + u" " + std::u16string(what);
}

std::u16string FromAscii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// The path in the ANSI code page (932, Shift-JIS, on the systems the
// program is made for), as the library's narrow exports read it; nothing
// when a character has no exact form there (a best-fit look-alike would
// name another file).
std::optional<std::string> AnsiPath(const std::u16string& path) {
  BOOL lossy = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide(path), -1, nullptr, 0,
                                         nullptr, &lossy);
  if (length <= 0 || lossy) return std::nullopt;
  std::string ansi(static_cast<size_t>(length), '\0');
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide(path), -1, ansi.data(), length,
                          nullptr, &lossy) <= 0 ||
      lossy) {
    return std::nullopt;
  }
  ansi.resize(static_cast<size_t>(length - 1));
  // Read back, it must name the same file.
  const int wideLength =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.c_str(), -1, nullptr, 0);
  if (wideLength <= 0) return std::nullopt;
  std::vector<wchar_t> back(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.c_str(), -1, back.data(), wideLength);
  if (FromWide(back.data()) != path) return std::nullopt;
  return ansi;
}

// The library's writer of one format: its wide export, or, in a library
// made only to the narrow contract, the narrow one.
struct LibraryWriter {
  const char* wideName;
  const char* narrowName;
  void* wide = nullptr;
  void* narrow = nullptr;
};

LibraryWriter FindWriter(HMODULE library, ImageFormat format) {
  namespace api = image_writer_api;
  LibraryWriter writer = format == ImageFormat::kJpeg
                             ? LibraryWriter{api::kSaveJpegW, api::kSaveJpegA}
                             : LibraryWriter{api::kSavePngW, api::kSavePngA};
  writer.wide = reinterpret_cast<void*>(GetProcAddress(library, writer.wideName));
  if (!writer.wide)
    writer.narrow = reinterpret_cast<void*>(GetProcAddress(library, writer.narrowName));
  return writer;
}

}  // namespace

Win32CaptureView::Win32CaptureView(std::u16string appFolder) : appFolder_(std::move(appFolder)) {}

Win32CaptureView::~Win32CaptureView() = default;

std::unique_ptr<CapturedImage> Win32CaptureView::Grab(WindowHandle window, bool wholeWindow) {
  const HWND hwnd = ToHwnd(window);
  if (!IsWindow(hwnd)) return nullptr;
  RECT area{};
  int fromX = 0;
  int fromY = 0;
  if (wholeWindow) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    // Both in physical pixels: the program is per-monitor aware.
    // Without the desktop window manager the frame is the window's rectangle.
    RECT frame{};
    std::optional<Rect> visible;
    const DwmFunctions* dwm = SystemFunctions().Dwm();
    if (dwm &&
        SUCCEEDED(dwm->windowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame))) {
      visible = Rect{frame.left, frame.top, frame.right, frame.bottom};
    }
    const FrameArea chosen =
        WholeWindowArea(Rect{outer.left, outer.top, outer.right, outer.bottom}, visible);
    area = RECT{chosen.area.left, chosen.area.top, chosen.area.right, chosen.area.bottom};
    fromX = chosen.fromWindowCorner.x;
    fromY = chosen.fromWindowCorner.y;
  } else {
    GetClientRect(hwnd, &area);
  }
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return nullptr;

  // The window's program first finishes what it has to draw: its caption
  // active again after the popup menu, the area the menu and the hidden tag
  // uncovered. A program that does not answer is not waited for.
  WaitUntilDrawn(hwnd);
  const WindowDc source(hwnd, wholeWindow);
  if (!source.Get()) return nullptr;
  MemoryDc memory(source.Get());
  if (!memory.Get()) return nullptr;
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(source.Get(), width, height));
  if (!bitmap.Get()) return nullptr;
  auto image = std::make_unique<GdiImage>(std::move(memory), std::move(bitmap), width, height);
  BitBlt(image->Dc(), 0, 0, width, height, source.Get(), fromX, fromY, SRCCOPY);
  return image;
}

bool Win32CaptureView::PutOnClipboard(CapturedImage& captured, WindowHandle owner) {
  auto& image = static_cast<GdiImage&>(captured);
  const OpenClipboardSession clipboard(ToHwnd(owner));
  if (!clipboard.Open()) return false;
  EmptyClipboard();
  HBITMAP bitmap = image.Release();
  // The clipboard owns the bitmap from here; if it refused it, it is freed.
  if (!SetClipboardData(CF_BITMAP, bitmap)) DeleteObject(bitmap);
  return true;
}

WriteOutcome Win32CaptureView::WriteImage(const CapturedImage& captured, ImageFormat format,
                                          const ImageOptions& options, std::u16string_view path) {
  const auto& image = static_cast<const GdiImage&>(captured);
  if (format != ImageFormat::kBmp) return WriteWithLibrary(image, format, options, path);

  // The pixels as 32-bit rows, top row first, for the BMP encoder.
  image_writer::win32::DibCopy pixels;
  if (const DWORD error = pixels.Read(image.Dc(), image.Width(), image.Height())) {
    return {false, ErrorText(error)};
  }
  return WriteNewFile(path, image_writer::EncodeBmp(pixels.image()));
}

WriteOutcome Win32CaptureView::WriteWithLibrary(const CapturedImage& captured, ImageFormat format,
                                                const ImageOptions& options,
                                                std::u16string_view path) {
  namespace api = image_writer_api;
  const auto& image = static_cast<const GdiImage&>(captured);
  if (!library_.Valid()) {
    const std::u16string file = appFolder_ + std::u16string(res::kImageLibraryName);
    library_.Reset(LoadLibraryExW(Wide(file), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library_.Valid()) {
      return {false, LibraryReason(u"を読み込めませんでした。" + ErrorText(GetLastError()))};
    }
  }
  const LibraryWriter writer = FindWriter(library_.Get(), format);
  if (!writer.wide && !writer.narrow) {
    return {false, LibraryReason(u"に " + FromAscii(writer.wideName) + u" も " +
                                 FromAscii(writer.narrowName) + u" もありません。")};
  }
  const std::u16string name(path);
  std::optional<std::string> ansiName;
  if (!writer.wide) {
    ansiName = AnsiPath(name);
    if (!ansiName) {
      return {false, LibraryReason(u"に " + FromAscii(writer.wideName) +
                                   u" がなく、このフォルダーの名前は Shift-JIS で表せません。"
                                   u"Shift-JIS で表せる名前のフォルダーに保存してください。")};
    }
  }
  // The library replaces whatever is at the path: the name is first taken
  // as a new, empty file of our own, so another program's file there is
  // never overwritten.
  {
    FileHandle reserved(CreateFileW(Wide(name), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!reserved.Valid()) return NotCreated(GetLastError());
  }
  const auto dc = static_cast<api::DeviceContext>(image.Dc());
  const std::int32_t progressive = options.jpegProgressive ? api::kProgressive : api::kBaseline;
  SetLastError(0);
  std::int32_t result = 0;
  if (format == ImageFormat::kJpeg) {
    result =
        writer.wide
            ? reinterpret_cast<api::SaveJpegW>(writer.wide)(
                  dc, image.Width(), image.Height(), Wide(name), options.jpegQuality, progressive)
            : reinterpret_cast<api::SaveJpegA>(writer.narrow)(dc, image.Width(), image.Height(),
                                                              ansiName->c_str(),
                                                              options.jpegQuality, progressive);
  } else {
    result = writer.wide
                 ? reinterpret_cast<api::SavePngW>(writer.wide)(dc, image.Width(), image.Height(),
                                                                Wide(name), options.pngMode)
                 : reinterpret_cast<api::SavePngA>(writer.narrow)(
                       dc, image.Width(), image.Height(), ansiName->c_str(), options.pngMode);
  }
  if (result) return {true, {}};
  const DWORD error = GetLastError();
  // The file is ours (reserved above): nothing of it may stay.
  DeleteFileW(Wide(name));
  return {false, ErrorText(error ? error : ERROR_WRITE_FAULT)};
}

std::optional<SaveChoice> Win32CaptureView::AskForFile(const SaveDialogRequest& request) {
  OnDemandLibraries& libraries = SystemFunctions();
  const CommonDialogFunctions* dialogs = libraries.CommonDialogs();
  if (!dialogs) {
    ShowError(libraries.Failure(), request.title);
    return std::nullopt;
  }
  // Each file type's description and pattern, each followed by a NUL, and
  // one more NUL at the end.
  std::u16string filter;
  int selected = 1;
  for (size_t i = 0; i < request.types.size(); ++i) {
    filter += request.types[i].description;
    filter += u'\0';
    filter += request.types[i].pattern;
    filter += u'\0';
    if (request.types[i].format == request.format) selected = static_cast<int>(i) + 1;
  }
  filter += u'\0';
  std::vector<wchar_t> file(32768, L'\0');
  std::copy_n(request.fileName.begin(), std::min(request.fileName.size(), file.size() - 1),
              reinterpret_cast<char16_t*>(file.data()));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = reinterpret_cast<const wchar_t*>(filter.c_str());
  dialog.nFilterIndex = static_cast<DWORD>(selected);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = Wide(request.initialFolder);
  dialog.lpstrTitle = Wide(request.title);
  // The dialog neither asks about replacing a file nor adds an extension:
  // both are the program's own steps.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!dialogs->saveFileName(&dialog)) {
    // Zero when the user cancelled; otherwise the dialog could not open.
    if (const DWORD error = dialogs->extendedError()) {
      ShowError(std::u16string(res::kSaveDialogFailed) + DecimalText(error), request.title);
    }
    return std::nullopt;
  }
  const size_t index = dialog.nFilterIndex >= 1 ? dialog.nFilterIndex - 1 : 0;
  const ImageFormat format =
      index < request.types.size() ? request.types[index].format : request.format;
  return SaveChoice{FromWide(file.data()), format};
}

OverwriteAnswer Win32CaptureView::AskOverwrite(std::u16string_view text,
                                               std::u16string_view title) {
  const std::u16string message(text);
  const std::u16string caption(title);
  switch (MessageBoxW(nullptr, Wide(message), Wide(caption), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return OverwriteAnswer::kYes;
    case IDNO: return OverwriteAnswer::kNo;
    default: return OverwriteAnswer::kCancel;
  }
}

void Win32CaptureView::ShowError(std::u16string_view text, std::u16string_view title) {
  const std::u16string message(text);
  const std::u16string caption(title);
  MessageBoxW(nullptr, Wide(message), Wide(caption), MB_OK | MB_ICONERROR);
}

}  // namespace tomarigi::win32
