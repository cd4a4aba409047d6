// The capture's window-system side on the fake desktop: images of a size,
// a clipboard, writers that put files into the fake file system (or fail),
// and scripted answers for the save dialog and the overwrite question.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_view.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi::fake {

// Counts itself in `live` while it exists, as a bitmap and a device context
// would count among the process's GDI objects.
class FakeImage : public CapturedImage {
 public:
  FakeImage(WindowHandle of, std::int32_t widthPixels, std::int32_t heightPixels, int& live)
      : window(of), width(widthPixels), height(heightPixels), live_(live) {
    ++live_;
  }
  ~FakeImage() override { --live_; }
  FakeImage(const FakeImage&) = delete;
  FakeImage& operator=(const FakeImage&) = delete;
  std::int32_t Width() const override { return width; }
  std::int32_t Height() const override { return height; }
  WindowHandle window;
  std::int32_t width, height;

 private:
  int& live_;
};

class FakeCaptureView : public CaptureView {
 public:
  explicit FakeCaptureView(FakeDesktop& desktop) : desktop_(desktop) {}

  std::unique_ptr<CapturedImage> Grab(WindowHandle window, bool whole) override {
    grabs.push_back({window, whole});
    const FakeWindow* w = desktop_.Find(window);
    if (!w) return nullptr;
    // The client area: the window less a frame of 4 and a caption of 20 pixels.
    const std::int32_t width = whole ? w->rect.Width() : w->rect.Width() - 8;
    const std::int32_t height = whole ? w->rect.Height() : w->rect.Height() - 24;
    if (width <= 0 || height <= 0 || (!whole && minimised)) return nullptr;
    return std::make_unique<FakeImage>(window, width, height, liveImages);
  }
  bool PutOnClipboard(CapturedImage& image, WindowHandle owner) override {
    if (clipboardBusy) return false;
    clipboard = {image.Width(), image.Height(), owner};
    return true;
  }
  WriteOutcome WriteImage(const CapturedImage& image, ImageFormat format,
                          const ImageOptions& options, std::u16string_view path) override {
    writes.push_back({std::u16string(path), format, options});
    const std::u16string name(path);
    // Another program creates a file of that name just before this write.
    if (namesTakenByOthers > 0 && !desktop_.FileExists(name)) {
      --namesTakenByOthers;
      desktop_.PutFile(name, "foreign");
    }
    // Created only as a new file, as CREATE_NEW does.
    if (desktop_.FileExists(name)) return {false, u"ファイルが存在します。", true};
    if (SplitPath(name).name.size() > kLongestName) return {false, u"ファイル名が長すぎます。"};
    if (writeFails) return {false, u"ディスクに空き領域がありません。"};
    static const char* kinds[] = {"BMP", "JPEG", "PNG"};
    desktop_.PutFile(std::u16string(path), std::string(kinds[static_cast<int>(format)]) + " " +
                                               std::to_string(image.Width()) + "x" +
                                               std::to_string(image.Height()));
    return {true, {}};
  }
  std::optional<SaveChoice> AskForFile(const SaveDialogRequest& request) override {
    saveDialogs.push_back(request);
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<SaveChoice> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  OverwriteAnswer AskOverwrite(std::u16string_view text, std::u16string_view title) override {
    questions.push_back({std::u16string(text), std::u16string(title)});
    if (overwriteAnswers.empty()) return OverwriteAnswer::kCancel;
    const OverwriteAnswer answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
  }
  void ShowError(std::u16string_view text, std::u16string_view) override {
    errors.emplace_back(text);
  }

  struct Grabbed {
    WindowHandle window;
    bool whole;
  };
  struct Clipboard {
    std::int32_t width = 0, height = 0;
    WindowHandle owner = kNoWindow;
  };
  struct Written {
    std::u16string path;
    ImageFormat format;
    ImageOptions options;
  };
  struct Question {
    std::u16string text, title;
  };

  bool minimised = false;
  bool clipboardBusy = false;
  bool writeFails = false;
  int liveImages = 0;  // images grabbed and not yet freed
  // How many of the next names written to another program takes first.
  int namesTakenByOthers = 0;
  // The longest file name the file system takes.
  static constexpr std::size_t kLongestName = 255;
  std::vector<Grabbed> grabs;
  std::optional<Clipboard> clipboard;
  std::vector<Written> writes;
  std::vector<SaveDialogRequest> saveDialogs;
  std::deque<std::optional<SaveChoice>> saveAnswers;  // nothing: cancelled
  std::deque<OverwriteAnswer> overwriteAnswers;       // none left: Cancel
  std::vector<Question> questions;
  std::vector<std::u16string> errors;

 private:
  FakeDesktop& desktop_;
};

}  // namespace tomarigi::fake
