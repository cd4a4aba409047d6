// A capture of the target: its pixels copied, then delivered to the
// clipboard or to a file named after the date and time or chosen in the
// save dialog, with the extension rule and the overwrite question. A file
// is written under a short temporary name in its folder and then replaces
// any old one, so a failed write leaves the old file and no partial one; a
// file the capture did not create is never replaced or removed; the user is
// told about a failed write, and where the image is when the file system
// removed the old file but did not let the new one take its name.
#pragma once

#include <optional>
#include <string>

#include "capture/capture_naming.h"
#include "capture/capture_view.h"
#include "core/command.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace tomarigi {

struct AppState;

enum class CaptureArea { kWholeWindow, kClientArea };

// One of the popup menu's two capture commands: of the whole window or of
// its client area.
class CaptureCommand : public Command {
 public:
  CaptureCommand(AppState& app, const Settings& settings, Platform& platform, CaptureView& view,
                 CaptureArea area);

  // The tag must not show in the picture.
  CommandFrame Frame() const override { return CommandFrame{.hidesTag = true}; }
  CommandEffect Run(const CommandContext& context) override;

  void Capture(WindowHandle target, CaptureArea area);

  // The overwrite question's loop for `path` (and its format, which the
  // save dialog may change): true when the file may be written there.
  bool ConfirmOverwrite(std::u16string& path, ImageFormat& format);

 private:
  void DeliverToFile(const CapturedImage& image);
  std::optional<SaveChoice> ChooseFile();
  void Write(const CapturedImage& image, ImageFormat format, const std::u16string& path);
  // Writes under the first free temporary name in `path`'s folder; the
  // outcome and, when written, the name used.
  WriteOutcome WriteTemporary(const CapturedImage& image, ImageFormat format,
                              const std::u16string& path, std::u16string& temporary);
  void MoveIntoPlace(const std::u16string& temporary, const std::u16string& path);
  SaveDialogRequest SaveRequest(std::u16string folder, std::u16string name,
                                ImageFormat format) const;
  void TellFailure(const std::u16string& path, std::u16string_view reason);

  AppState& app_;
  const Settings& settings_;
  Platform& platform_;
  CaptureView& view_;
  CaptureArea area_;
};

}  // namespace tomarigi
