// Owners of Win32 handles, released when they go out of scope. Every owner
// is a UniqueHandle: one template, one set of operations, with a traits
// type per kind of handle that says which value owns nothing and how the
// handle is given back.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

// Owns one handle. Traits provides:
//   using Handle = ...;
//   static Handle Invalid();          the value that owns nothing
//   static bool IsValid(Handle);      whether a value is owned
//   bool Release(Handle);             gives a valid handle back; false when
//                                     the system reported a failure
// A traits object may carry what the release needs besides the handle (the
// window of a borrowed device context).
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  explicit UniqueHandle(Handle handle = Traits::Invalid(), Traits traits = {})
      : handle_(handle), traits_(std::move(traits)) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(other.Release()), traits_(std::move(other.traits_)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset(other.Release());
      traits_ = std::move(other.traits_);
    }
    return *this;
  }

  Handle Get() const { return handle_; }
  bool Valid() const { return Traits::IsValid(handle_); }
  // Gives the handle back now and takes `handle` instead; false when giving
  // it back failed (closing a file can report a failed write).
  bool Reset(Handle handle = Traits::Invalid()) {
    const Handle old = std::exchange(handle_, handle);
    return Traits::IsValid(old) ? traits_.Release(old) : true;
  }
  bool Close() { return Reset(); }
  // The handle, no longer owned: someone else gives it back.
  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }

 protected:
  Traits& traits() { return traits_; }

 private:
  Handle handle_;
  Traits traits_;
};

// Traits of a handle whose "nothing" is a null pointer.
template <typename H>
struct NullIsInvalid {
  using Handle = H;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
};

// --- Kernel objects -----------------------------------------------------------------------

struct FileTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  static bool Release(Handle handle) { return CloseHandle(handle) != 0; }
};
using FileHandle = UniqueHandle<FileTraits>;
// Any other kernel object closed with CloseHandle (a process); null or
// INVALID_HANDLE_VALUE owns nothing, whichever the opening call returns.
using KernelObject = UniqueHandle<FileTraits>;

struct FindTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  static bool Release(Handle handle) { return FindClose(handle) != 0; }
};
// A search of FindFirstFile, closed with FindClose.
using FindHandle = UniqueHandle<FindTraits>;

struct LibraryTraits : NullIsInvalid<HMODULE> {
  static bool Release(Handle module) { return FreeLibrary(module) != 0; }
};
// A library loaded with LoadLibrary(Ex), freed with FreeLibrary.
using LibraryModule = UniqueHandle<LibraryTraits>;

struct GlobalMemoryTraits : NullIsInvalid<HGLOBAL> {
  static bool Release(Handle memory) { return GlobalFree(memory) == nullptr; }
};
// Memory of GlobalAlloc, freed unless Release hands it over (to the clipboard).
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;

struct LocalMemoryTraits : NullIsInvalid<HLOCAL> {
  static bool Release(Handle memory) { return LocalFree(memory) == nullptr; }
};
// Memory the system allocated for the caller with LocalAlloc (FormatMessage's text).
using LocalMemory = UniqueHandle<LocalMemoryTraits>;

struct WinEventHookTraits : NullIsInvalid<HWINEVENTHOOK> {
  static bool Release(Handle hook) { return UnhookWinEvent(hook) != 0; }
};
// A subscription to window events of SetWinEventHook, ended with UnhookWinEvent.
using WinEventHook = UniqueHandle<WinEventHookTraits>;

// --- GDI ----------------------------------------------------------------------------------

template <typename T>
struct GdiObjectTraits : NullIsInvalid<T> {
  static bool Release(T object) { return DeleteObject(object) != 0; }
};
// A GDI object (font, brush, bitmap) deleted with DeleteObject.
template <typename T>
using GdiObject = UniqueHandle<GdiObjectTraits<T>>;

struct WindowDcTraits : NullIsInvalid<HDC> {
  HWND window = nullptr;
  bool Release(HDC dc) const { return ReleaseDC(window, dc) != 0; }
};
// A device context borrowed with GetDC (or GetWindowDC) and given back with ReleaseDC.
class WindowDc : public UniqueHandle<WindowDcTraits> {
 public:
  // Of the client area, or of the whole window with its frame.
  explicit WindowDc(HWND window, bool wholeWindow = false)
      : UniqueHandle(wholeWindow ? GetWindowDC(window) : GetDC(window),
                     WindowDcTraits{{}, window}) {}
};

struct MemoryDcTraits : NullIsInvalid<HDC> {
  static bool Release(HDC dc) { return DeleteDC(dc) != 0; }
};
// A memory device context compatible with another.
class MemoryDc : public UniqueHandle<MemoryDcTraits> {
 public:
  explicit MemoryDc(HDC like) : UniqueHandle(CreateCompatibleDC(like)) {}
};

struct PaintDcTraits : NullIsInvalid<HDC> {
  HWND window = nullptr;
  PAINTSTRUCT paint{};
  bool Release(HDC) { return EndPaint(window, &paint) != 0; }
};
// The device context of a WM_PAINT: BeginPaint now, EndPaint at the end of
// the scope, so the update region is validated on every path.
class PaintDc : public UniqueHandle<PaintDcTraits> {
 public:
  explicit PaintDc(HWND window) : UniqueHandle(nullptr, PaintDcTraits{{}, window}) {
    PaintDcTraits& paint = traits();
    Reset(BeginPaint(window, &paint.paint));
  }
};

struct SelectionTraits {
  using Handle = HGDIOBJ;  // the object selected before
  HDC dc = nullptr;
  static Handle Invalid() { return nullptr; }
  // SelectObject's failure value (HGDI_ERROR, all bits set), spelled without
  // the header's sign-changing cast.
  static bool IsValid(Handle previous) {
    return previous != nullptr && previous != reinterpret_cast<Handle>(~std::uintptr_t{0});
  }
  bool Release(Handle previous) const { return SelectObject(dc, previous) != nullptr; }
};
// Selects an object into a DC for the owner's lifetime, then restores the
// previous one.
class Selection : public UniqueHandle<SelectionTraits> {
 public:
  Selection(HDC dc, HGDIOBJ object) : UniqueHandle(SelectObject(dc, object), SelectionTraits{dc}) {}
  bool Selected() const { return Valid(); }
};

// --- The clipboard ------------------------------------------------------------------------

struct ClipboardTraits {
  using Handle = bool;  // whether this owner opened it
  static Handle Invalid() { return false; }
  static bool IsValid(Handle open) { return open; }
  static bool Release(Handle) { return CloseClipboard() != 0; }
};
// The clipboard, open for as long as the object lives.
class OpenClipboardSession : public UniqueHandle<ClipboardTraits> {
 public:
  explicit OpenClipboardSession(HWND owner) {
    // Another program may hold it for a moment.
    for (int attempt = 0; attempt < 10 && !Valid(); ++attempt) {
      Reset(OpenClipboard(owner) != 0);
      if (!Valid()) Sleep(10);
    }
  }
  bool Open() const { return Valid(); }
};

}  // namespace tomarigi::win32
