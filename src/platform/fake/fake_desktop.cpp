#include "platform/fake/fake_desktop.h"

#include <algorithm>

namespace tomarigi::fake {

FakeDesktop::FakeDesktop() = default;

WindowHandle FakeDesktop::AddWindow(std::u16string title, Rect rect, std::int32_t exStyle) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 0x10;
  windows_[handle] = FakeWindow{std::move(title), rect, exStyle, true};
  return handle;
}

void FakeDesktop::CloseWindow(WindowHandle window) {
  windows_.erase(window);
  if (foreground_ == window) foreground_ = 0;
}

FakeWindow* FakeDesktop::Find(WindowHandle window) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

void FakeDesktop::PutFile(const std::u16string& path, std::string bytes, std::uint32_t attributes) {
  files_[path] = File{std::move(bytes), attributes};
}

std::optional<std::string> FakeDesktop::FileBytes(const std::u16string& path) const {
  const auto it = files_.find(path);
  if (it == files_.end() || (it->second.attributes & kDirectory)) return std::nullopt;
  return it->second.bytes;
}

bool FakeDesktop::Fails(const std::vector<std::u16string>& list, std::u16string_view path) const {
  return std::find(list.begin(), list.end(), path) != list.end();
}

std::u16string FakeDesktop::ExecutableFolder() {
  ++callCount;
  return exeFolder_;
}

bool FakeDesktop::IsNormalFile(std::u16string_view path) {
  ++callCount;
  const auto it = files_.find(std::u16string(path));
  return it != files_.end() && (it->second.attributes & (kDirectory | kHidden | kSystem)) == 0;
}

FileContents FakeDesktop::ReadWholeFile(std::u16string_view path) {
  ++callCount;
  if (Fails(failingReads_, path)) return {FileReadStatus::kError, {}};
  const auto it = files_.find(std::u16string(path));
  if (it == files_.end()) return {FileReadStatus::kNotFound, {}};
  if (it->second.attributes & kDirectory) return {FileReadStatus::kError, {}};
  return {FileReadStatus::kOk, it->second.bytes};
}

bool FakeDesktop::ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
  ++callCount;
  if (Fails(failingWrites_, path)) return false;
  const auto it = files_.find(std::u16string(path));
  if (it != files_.end() && (it->second.attributes & kDirectory)) return false;
  ++fileWrites;
  files_[std::u16string(path)] = File{std::string(bytes), kNormal};
  return true;
}

WindowHandle FakeDesktop::GetForegroundWindow() {
  ++callCount;
  return foreground_;
}

bool FakeDesktop::IsWindow(WindowHandle window) {
  ++callCount;
  return windows_.count(window) != 0;
}

std::int32_t FakeDesktop::GetWindowLong(WindowHandle window, int index) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return (w && index == kGwlExStyle) ? w->exStyle : 0;
}

Rect FakeDesktop::GetWindowRect(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? w->rect : Rect{};
}

void FakeDesktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                               int cy, std::uint32_t flags) {
  ++callCount;
  setWindowPosCalls.push_back({window, insertAfter, x, y, cx, cy, flags});
  FakeWindow* w = Find(window);
  if (!w) return;
  if (!(flags & swp::kNoMove)) {
    const int width = w->rect.Width();
    const int height = w->rect.Height();
    w->rect = Rect{x, y, x + width, y + height};
  }
  if (!(flags & swp::kNoSize)) {
    w->rect.right = w->rect.left + cx;
    w->rect.bottom = w->rect.top + cy;
  }
  if (!(flags & swp::kNoZOrder)) {
    if (insertAfter == swp::kTopMost) w->exStyle |= kWsExTopMost;
    if (insertAfter == swp::kNoTopMost) w->exStyle &= ~kWsExTopMost;
  }
}

std::u16string FakeDesktop::GetWindowText(WindowHandle window, std::size_t maxChars) {
  ++callCount;
  ++titleReads;
  const FakeWindow* w = Find(window);
  if (!w || maxChars == 0) return {};
  return w->title.substr(0, maxChars - 1);
}

bool FakeDesktop::SetWindowText(WindowHandle window, std::u16string_view text) {
  ++callCount;
  FakeWindow* w = Find(window);
  if (!w || w->hung) return false;
  titleWrites.emplace_back(window, std::u16string(text));
  w->title = std::u16string(text);
  return true;
}

LocalDateTime FakeDesktop::LocalTime() {
  ++callCount;
  return localTime_;
}

DisplayMetrics FakeDesktop::Display() {
  ++callCount;
  return display_;
}

}  // namespace tomarigi::fake
