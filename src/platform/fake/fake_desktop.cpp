#include "platform/fake/fake_desktop.h"

#include <algorithm>

#include "resources/time_format_catalogue.h"

namespace tomarigi::fake {

FakeDesktop::FakeDesktop() = default;

WindowHandle FakeDesktop::AddWindow(std::u16string title, Rect rect, std::int32_t exStyle) {
  const WindowHandle handle{nextHandle_};
  nextHandle_ += 0x10;
  FakeWindow window;
  window.title = std::move(title);
  window.rect = rect;
  window.exStyle = exStyle;
  windows_[handle] = std::move(window);
  return handle;
}

WindowHandle FakeDesktop::AddChild(WindowHandle parent, std::u16string text) {
  const WindowHandle child = AddWindow(std::move(text), Rect{});
  windows_.at(child).parent = parent;
  windows_.at(parent).children.push_back(child);
  return child;
}

void FakeDesktop::CloseWindow(WindowHandle window) {
  FakeWindow* w = Find(window);
  if (!w) return;
  for (const WindowHandle child : std::vector<WindowHandle>(w->children)) CloseWindow(child);
  if (FakeWindow* parent = Find(windows_.at(window).parent)) {
    std::erase(parent->children, window);
  }
  windows_.erase(window);
  if (foreground_ == window) foreground_ = kNoWindow;
}

MenuHandle FakeDesktop::AddMenu(std::vector<MenuEntry> items) {
  const MenuHandle menu{nextMenu_};
  nextMenu_ += 0x10;
  menus_[menu] = std::move(items);
  return menu;
}

void FakeDesktop::DeliverLateTitles(WindowHandle window) {
  FakeWindow* w = Find(window);
  if (!w) return;
  for (std::u16string& title : w->lateTitles) {
    if (recordCalls) titleWrites.emplace_back(window, title);
    w->title = std::move(title);
  }
  w->lateTitles.clear();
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

FileOutcome FakeDesktop::ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
  ++callCount;
  if (Fails(failingWrites_, path)) return {false, failureReason};
  const auto it = files_.find(std::u16string(path));
  if (it != files_.end() && (it->second.attributes & kDirectory)) return {false, failureReason};
  ++fileWrites;
  files_[std::u16string(path)] = File{std::string(bytes), kNormal};
  return {true, {}};
}

bool FakeDesktop::FileExists(std::u16string_view path) {
  ++callCount;
  const auto it = files_.find(std::u16string(path));
  return it != files_.end() && !(it->second.attributes & kDirectory);
}

FileOutcome FakeDesktop::RemoveFile(std::u16string_view path) {
  ++callCount;
  const auto it = files_.find(std::u16string(path));
  if (it == files_.end() || (it->second.attributes & kDirectory) || Fails(failingWrites_, path)) {
    return {false, failureReason};
  }
  files_.erase(it);
  return {true, {}};
}

MoveOutcome FakeDesktop::MoveFileReplacing(std::u16string_view from, std::u16string_view to) {
  ++callCount;
  const auto source = files_.find(std::u16string(from));
  if (source == files_.end() || Fails(failingWrites_, to)) {
    return {MoveResult::kNothingMoved, failureReason};
  }
  const auto target = files_.find(std::u16string(to));
  if (target != files_.end() && (target->second.attributes & kDirectory)) {
    return {MoveResult::kNothingMoved, failureReason};
  }
  if (target != files_.end() && Fails(losingReplaces_, to)) {
    files_.erase(target);
    return {MoveResult::kOldFileGone, failureReason};
  }
  File moved = std::move(source->second);
  files_.erase(source);
  files_[std::u16string(to)] = std::move(moved);
  return {MoveResult::kMoved, {}};
}

ProcessIdentity FakeDesktop::CurrentProcess() {
  ++callCount;
  return currentProcess;
}

bool FakeDesktop::IsProcessRunning(const ProcessIdentity& process) {
  ++callCount;
  return process == currentProcess || std::find(runningProcesses.begin(), runningProcesses.end(),
                                                process) != runningProcesses.end();
}

WindowIdentity FakeDesktop::WindowIdentityOf(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? WindowIdentity{w->processId, w->className} : WindowIdentity{};
}

WindowHandle FakeDesktop::ForegroundWindow() {
  ++callCount;
  return foreground_;
}

bool FakeDesktop::WindowExists(WindowHandle window) {
  ++callCount;
  return windows_.count(window) != 0;
}

std::int32_t FakeDesktop::ExtendedStyle(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? w->exStyle : 0;
}

Rect FakeDesktop::WindowRect(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? w->rect : Rect{};
}

void FakeDesktop::PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                              int cy, std::uint32_t flags) {
  ++callCount;
  if (recordCalls) placeWindowCalls.push_back({window, insertAfter, x, y, cx, cy, flags});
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
  if (w->sizeAtDpi) {
    const SizePixels size = w->sizeAtDpi(MonitorAt(w->rect).dpi);
    w->rect.right = w->rect.left + size.width;
    w->rect.bottom = w->rect.top + size.height;
  }
  if (!(flags & swp::kNoZOrder) && !w->refusesTopMost) {
    if (insertAfter == swp::kTopMost) w->exStyle |= kWsExTopMost;
    if (insertAfter == swp::kNoTopMost) w->exStyle &= ~kWsExTopMost;
  }
}

bool FakeDesktop::SetTopMost(WindowHandle window, bool topMost) {
  PlaceWindow(window, topMost ? swp::kTopMost : swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
  const FakeWindow* w = Find(window);
  return w && (w->exStyle & kWsExTopMost) != 0;
}

std::u16string FakeDesktop::WindowText(WindowHandle window, std::size_t maxChars) {
  ++callCount;
  ++titleReads;
  const FakeWindow* w = Find(window);
  if (!w || maxChars == 0) return {};
  return w->title.substr(0, maxChars - 1);
}

void FakeDesktop::AppendDescendants(const FakeWindow& window,
                                    std::vector<WindowHandle>& out) const {
  for (const WindowHandle child : window.children) {
    out.push_back(child);
    AppendDescendants(windows_.at(child), out);
  }
}

std::vector<WindowHandle> FakeDesktop::DescendantWindows(WindowHandle window) {
  ++callCount;
  std::vector<WindowHandle> descendants;
  if (const FakeWindow* w = Find(window)) AppendDescendants(*w, descendants);
  return descendants;
}

std::optional<std::u16string> FakeDesktop::ReadControlText(WindowHandle window,
                                                           std::size_t maxChars,
                                                           std::uint32_t timeoutMs) {
  ++callCount;
  ++controlTextReads;
  const FakeWindow* w = Find(window);
  if (!w) return std::u16string();
  if (w->hung || w->readDelayMs > timeoutMs) {
    clockMs_ += timeoutMs;
    return std::nullopt;
  }
  clockMs_ += w->readDelayMs;
  if (maxChars == 0) return std::u16string();
  return w->title.substr(0, maxChars - 1);
}

bool FakeDesktop::IsPasswordField(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w && w->password;
}

MenuHandle FakeDesktop::MenuBar(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? w->menuBar : kNoMenu;
}

MenuHandle FakeDesktop::SystemMenu(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? w->systemMenu : kNoMenu;
}

int FakeDesktop::MenuItemCount(MenuHandle menu) {
  ++callCount;
  if (const auto claim = claimedMenuCounts_.find(menu); claim != claimedMenuCounts_.end()) {
    return claim->second;
  }
  const auto it = menus_.find(menu);
  return it == menus_.end() ? -1 : static_cast<int>(it->second.size());
}

MenuEntry FakeDesktop::MenuItemAt(MenuHandle menu, int position) {
  ++callCount;
  const auto it = menus_.find(menu);
  if (it == menus_.end() || position < 0 || static_cast<size_t>(position) >= it->second.size()) {
    return {};
  }
  // Whatever the test put in, also "text" of items not drawn as text (an
  // owner-drawn item's data), so the logic's own rule is what is tested.
  return it->second[static_cast<size_t>(position)];
}

bool FakeDesktop::SetClipboardText(WindowHandle owner, std::u16string_view text) {
  ++callCount;
  ++clipboardWrites;
  clipboardOwner = owner;
  clipboardText = std::u16string(text);
  return true;
}

std::uint64_t FakeDesktop::MonotonicMilliseconds() {
  ++callCount;
  const std::uint64_t now = clockMs_;
  clockMs_ += clockStepPerReading;
  return now;
}

Monitor FakeDesktop::MonitorOf(WindowHandle window) {
  ++callCount;
  const FakeWindow* w = Find(window);
  return w ? MonitorAt(w->rect) : monitors_.front();
}

const Monitor& FakeDesktop::MonitorAt(const Rect& r) const {
  // The monitor sharing the largest area with the rectangle, else the nearest.
  const Monitor* best = &monitors_.front();
  long long bestArea = -1;
  long long bestDistance = -1;
  for (const Monitor& monitor : monitors_) {
    const Rect& m = monitor.rect;
    const long long width = std::max(0, std::min(r.right, m.right) - std::max(r.left, m.left));
    const long long height = std::max(0, std::min(r.bottom, m.bottom) - std::max(r.top, m.top));
    const long long dx = std::max({0, m.left - r.right, r.left - m.right});
    const long long dy = std::max({0, m.top - r.bottom, r.top - m.bottom});
    const long long distance = dx * dx + dy * dy;
    if (width * height > bestArea ||
        (bestArea == 0 && width * height == 0 && distance < bestDistance)) {
      best = &monitor;
      bestArea = width * height;
      bestDistance = distance;
    }
  }
  return *best;
}

void FakeDesktop::OpenLink(std::u16string_view target) {
  ++callCount;
  openedLinks.emplace_back(target);
}

std::u16string FakeDesktop::ResourceString(int id) {
  ++callCount;
  // The same catalogue the program's string table is built from.
  return std::u16string(res::CatalogueText(id).value_or(u""));
}

LocalDateTime FakeDesktop::LocalTime() {
  ++callCount;
  return localTime_;
}

}  // namespace tomarigi::fake
