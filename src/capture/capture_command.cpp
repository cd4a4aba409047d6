#include "capture/capture_command.h"

#include <string>
#include <utility>

#include "core/app_state.h"
#include "platform/text_rules.h"
#include "resources/capture_texts.h"

namespace tomarigi {

CaptureCommand::CaptureCommand(AppState& app, const Settings& settings, Platform& platform,
                               CaptureView& view, CaptureArea area)
    : app_(app), settings_(settings), platform_(platform), view_(view), area_(area) {}

CommandEffect CaptureCommand::Run(const CommandContext& context) {
  Capture(context.target, area_);
  return CommandEffect::kNone;
}

void CaptureCommand::Capture(WindowHandle target, CaptureArea area) {
  const std::unique_ptr<CapturedImage> image =
      view_.Grab(target, area == CaptureArea::kWholeWindow);
  // Nothing to deliver: no file, no clipboard change, nothing replaced.
  if (!image) return;
  if (settings_.captureType == 0) {
    view_.PutOnClipboard(*image, target);
  } else {
    DeliverToFile(*image);
  }
}

SaveDialogRequest CaptureCommand::SaveRequest(std::u16string folder, std::u16string name,
                                              ImageFormat format) const {
  return SaveDialogRequest{std::u16string(res::kSaveDialogTitle),
                           SaveFileTypes(app_.imageLibraryPresent), std::move(folder),
                           std::move(name), format};
}

std::optional<SaveChoice> CaptureCommand::ChooseFile() {
  const Settings& s = settings_;
  if (s.saveType != 0) {
    return SaveChoice{s.saveFolder + DateTimeName(platform_.LocalTime()),
                      FormatForFileType(s.fileType)};
  }
  // The BMP entry is selected when the dialog opens, whatever FileType says.
  return view_.AskForFile(
      SaveRequest(s.saveFolder, std::u16string(res::kDefaultCaptureName), ImageFormat::kBmp));
}

void CaptureCommand::DeliverToFile(const CapturedImage& image) {
  std::optional<SaveChoice> choice = ChooseFile();
  if (!choice || choice->path.empty()) return;
  // Without the library only BMP can be written, whatever was asked.
  ImageFormat format = app_.imageLibraryPresent ? choice->format : ImageFormat::kBmp;
  std::u16string path = WithExtension(std::move(choice->path), format);
  if (!ConfirmOverwrite(path, format)) return;
  Write(image, format, path);
}

bool CaptureCommand::ConfirmOverwrite(std::u16string& path, ImageFormat& format) {
  for (;;) {
    if (!platform_.FileExists(path)) return true;
    SplitName split = SplitPath(path);
    std::u16string text(res::kOverwriteFirstLine);
    text += u"\r\n\"" + split.name + u"\"\r\n";
    text += res::kOverwriteLastLine;
    switch (view_.AskOverwrite(text, res::kOverwriteTitle)) {
      case OverwriteAnswer::kYes:
        // The old file is replaced only once the new one is complete.
        return true;
      case OverwriteAnswer::kCancel: return false;
      case OverwriteAnswer::kNo: {
        std::optional<SaveChoice> choice =
            view_.AskForFile(SaveRequest(std::move(split.folder), std::move(split.name), format));
        if (!choice || choice->path.empty()) return false;
        // The name is used as typed here: no extension is added.
        path = std::move(choice->path);
        format = app_.imageLibraryPresent ? choice->format : ImageFormat::kBmp;
        break;
      }
    }
  }
}

namespace {

// Temporary names are tried in this order; then the capture gives up.
constexpr int kTemporaryNames = 100;

// "~tg0.tmp" to "~tg99.tmp": in 8.3 form whatever the final name, so a
// long name that fits the file system's limits never makes one that does not.
std::u16string TemporaryName(int attempt) { return u"~tg" + DecimalText(attempt) + u".tmp"; }

}  // namespace

WriteOutcome CaptureCommand::WriteTemporary(const CapturedImage& image, ImageFormat format,
                                            const std::u16string& path, std::u16string& temporary) {
  // In the same folder, so the final replace is a rename on one volume.
  const std::u16string folder = SplitPath(path).folder;
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    temporary = folder + TemporaryName(attempt);
    if (platform_.FileExists(temporary)) continue;
    // The writer creates only a new file: a name taken since the look-up is
    // refused, and the next one is tried.
    WriteOutcome outcome = view_.WriteImage(image, format, ImageOptionsFor(settings_), temporary);
    if (!outcome.pathTaken) return outcome;
  }
  return {false, std::u16string(res::kNoTemporaryName)};
}

void CaptureCommand::Write(const CapturedImage& image, ImageFormat format,
                           const std::u16string& path) {
  std::u16string temporary;
  const WriteOutcome outcome = WriteTemporary(image, format, path, temporary);
  // A failed writer leaves nothing of its own; a file it did not create is
  // not the capture's to delete.
  if (!outcome.written) {
    TellFailure(path, outcome.reason);
    return;
  }
  MoveIntoPlace(temporary, path);
}

void CaptureCommand::MoveIntoPlace(const std::u16string& temporary, const std::u16string& path) {
  MoveOutcome moved = platform_.MoveFileReplacing(temporary, path);
  switch (moved.result) {
    case MoveResult::kMoved: return;
    case MoveResult::kNothingMoved: {
      // The user learns why the image could not take its name; a temporary
      // file that will not go either changes nothing of that.
      static_cast<void>(platform_.RemoveFile(temporary));
      TellFailure(path, moved.reason);
      return;
    }
    case MoveResult::kOldFileGone: {
      // The new image is the only copy left: it stays, and the user learns
      // its name.
      std::u16string reason = std::move(moved.reason);
      reason += u"\r\n";
      reason += res::kImageKeptUnder;
      reason += u"\r\n\"" + temporary + u"\"";
      TellFailure(path, reason);
      return;
    }
  }
}

void CaptureCommand::TellFailure(const std::u16string& path, std::u16string_view reason) {
  std::u16string text(res::kCaptureNotSaved);
  text += u"\r\n\"" + path + u"\"\r\n";
  text += reason;
  view_.ShowError(text, res::kCaptureErrorTitle);
}

}  // namespace tomarigi
