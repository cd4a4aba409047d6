// What the capture's logic needs of the window system beyond the platform:
// the pixels of a window, the clipboard, the image writers, and the save
// dialog and message boxes shown while a capture is delivered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_naming.h"
#include "platform/platform.h"

namespace tomarigi {

// A window's pixels, copied into memory the view owns.
class CapturedImage {
 public:
  virtual ~CapturedImage() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
};

struct SaveDialogRequest {
  std::u16string title;
  std::vector<FileType> types;
  std::u16string initialFolder;
  std::u16string fileName;
  ImageFormat format;  // the type selected when the dialog opens
};

struct SaveChoice {
  std::u16string path;
  ImageFormat format;  // the type the user left selected
};

enum class OverwriteAnswer { kYes, kNo, kCancel };

struct WriteOutcome {
  bool written = false;
  std::u16string reason;  // why not, in the user's language
  // Not written because a file was already at the path (another program
  // took the name): that file was left alone.
  bool pathTaken = false;
};

class CaptureView {
 public:
  virtual ~CaptureView() = default;
  // The pixels of the whole window (its visible frame) or of its client
  // area; nothing when that area is empty (a closed window, the client area
  // of a minimised one).
  virtual std::unique_ptr<CapturedImage> Grab(WindowHandle window, bool wholeWindow) = 0;
  // Puts the image on the clipboard as its only content, opened in `owner`'s
  // name; false when the clipboard could not be opened.
  virtual bool PutOnClipboard(CapturedImage& image, WindowHandle owner) = 0;
  // Writes a complete file at `path` as a new file: a file already there
  // is never replaced or removed (pathTaken). A failed write leaves nothing
  // of its own behind.
  virtual WriteOutcome WriteImage(const CapturedImage& image, ImageFormat format,
                                  const ImageOptions& options, std::u16string_view path) = 0;
  // The save dialog: the chosen path and type, or nothing when cancelled.
  virtual std::optional<SaveChoice> AskForFile(const SaveDialogRequest& request) = 0;
  virtual OverwriteAnswer AskOverwrite(std::u16string_view text, std::u16string_view title) = 0;
  virtual void ShowError(std::u16string_view text, std::u16string_view title) = 0;
};

}  // namespace tomarigi
