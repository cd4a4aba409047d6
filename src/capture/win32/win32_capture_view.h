// The capture on the real window system: the target's pixels copied with
// GDI, the clipboard, the BMP writer and the JPEG/PNG library, the save
// dialog and the message boxes.
#pragma once

#include <memory>
#include <string>

#include "capture/capture_view.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class Win32CaptureView : public CaptureView {
 public:
  // The image writer library is looked for in `appFolder` (ending with a
  // backslash) by its full path, never through the DLL search order.
  explicit Win32CaptureView(std::u16string appFolder);
  ~Win32CaptureView() override;
  Win32CaptureView(const Win32CaptureView&) = delete;
  Win32CaptureView& operator=(const Win32CaptureView&) = delete;

  std::unique_ptr<CapturedImage> Grab(WindowHandle window, bool wholeWindow) override;
  bool PutOnClipboard(CapturedImage& image, WindowHandle owner) override;
  WriteOutcome WriteImage(const CapturedImage& image, ImageFormat format,
                          const ImageOptions& options, std::u16string_view path) override;
  std::optional<SaveChoice> AskForFile(const SaveDialogRequest& request) override;
  OverwriteAnswer AskOverwrite(std::u16string_view text, std::u16string_view title) override;
  void ShowError(std::u16string_view text, std::u16string_view title) override;

 private:
  WriteOutcome WriteWithLibrary(const CapturedImage& image, ImageFormat format,
                                const ImageOptions& options, std::u16string_view path);

  std::u16string appFolder_;
  LibraryModule library_;
};

}  // namespace tomarigi::win32
