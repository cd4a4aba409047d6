// A copy of a device context's pixels as the encoders read them: 32-bit
// rows, top row first, in a DIB section of its own. Shared by the program's
// BMP writer and the image library, which both copy a capture this way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/image_writer/bgrx_image.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::image_writer::win32 {

class DibCopy {
 public:
  // Copies the width x height area at the top-left corner of the bitmap
  // selected into `source`, which is left as it was; parts of the area
  // beyond that bitmap come out black. 0 or a Win32 error code.
  DWORD Read(HDC source, std::int32_t width, std::int32_t height) {
    if (source == nullptr || GetCurrentObject(source, OBJ_BITMAP) == nullptr) {
      return ERROR_INVALID_HANDLE;
    }
    void* bits = nullptr;
    const BITMAPINFO info = TopDownInfo(width, height);
    bitmap_.Reset(CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_.Get() || bits == nullptr) return ERROR_NOT_ENOUGH_MEMORY;

    const tomarigi::win32::MemoryDc copy(source);
    if (!copy.Get()) return ERROR_NOT_ENOUGH_MEMORY;
    {
      const tomarigi::win32::Selection selected(copy.Get(), bitmap_.Get());
      if (!selected.Selected()) return ERROR_INVALID_HANDLE;
      if (!BitBlt(copy.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY)) {
        const DWORD error = GetLastError();
        return error ? error : ERROR_INVALID_HANDLE;
      }
    }
    // The bits are read directly: GDI must have finished drawing them.
    GdiFlush();
    image_ = {static_cast<const std::uint8_t*>(bits), width, height,
              static_cast<std::ptrdiff_t>(width) * 4};
    return 0;
  }

  // The copied pixels, valid while this object lives; empty before a
  // successful Read.
  const BgrxImage& image() const { return image_; }

 private:
  static BITMAPINFO TopDownInfo(std::int32_t width, std::int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
  }

  tomarigi::win32::GdiObject<HBITMAP> bitmap_;
  BgrxImage image_;
};

}  // namespace tomarigi::image_writer::win32
