// TransG32.dll: JPEG and PNG files from a memory device context.
//
// The program loads the DLL from its own folder by the name in
// resources/image_library.h (it is optional: without it only BMP files are
// offered) and looks the functions up by these names.
//
//   int32_t DCSavetoJPEGW(HDC dc, int32_t width, int32_t height,
//                         const wchar_t* path, uint8_t quality, int32_t progressive)
//   int32_t DCSavetoPNGW(HDC dc, int32_t width, int32_t height,
//                        const wchar_t* path, uint8_t mode)
//   DCSavetoJPEG / DCSavetoPNG: the same with an ANSI path (the process's ANSI
//   code page, 932 on Japanese systems), converted and passed on; the wide
//   ones also take names outside that code page. The program calls the wide
//   exports and, with a library that has only the narrow ones, those, for
//   paths with an exact form in the ANSI code page.
//
// Pixels: the width x height area at the top-left corner of the bitmap
// selected into dc (a memory DC with a bitmap in the screen's format). The
// DC, its bitmap and its selection are left exactly as given; the caller
// releases them. Parts of the area beyond the bitmap come out black.
//
// quality: libjpeg's scale 1..100; 0 counts as 1, above 100 as 100. Huffman
// tables are always optimised; colour is kept at full resolution (4:4:4) from
// quality 90 up and subsampled 4:2:0 below.
// progressive: 0 baseline, anything else (the program passes -1) progressive.
// mode: 0 normal (lossless; a palette image when the capture has at most 256
// colours), 1 low compression, fast (lossless), 2 high compression, slow,
// lossy (quantised to at most 256 colours). Other values count as 0.
//
// Result: 1 on success. 0 on failure, with the reason as a Win32 error code
// in GetLastError: ERROR_INVALID_PARAMETER (width or height <= 0, null path,
// a size JPEG cannot hold), ERROR_INVALID_HANDLE (no DC or no bitmap in it),
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL,
// ERROR_NOT_ENOUGH_MEMORY, ... as the system reported them, or
// ERROR_INVALID_DATA when an encoder failed for a reason of its own. After a
// failure no file is left at the path.
//
// The file is created with CREATE_ALWAYS: an existing file of that name is
// replaced. The program first creates the (temporary) name as an empty file
// of its own, so the library never replaces another program's file, and
// moves the result into place.
#pragma once

#include <cstdint>

namespace tomarigi::image_writer_api {

// An HDC, without <windows.h>.
using DeviceContext = void*;

using SaveJpegW = int32_t (*)(DeviceContext dc, int32_t width, int32_t height, const wchar_t* path,
                              uint8_t quality, int32_t progressive);
using SavePngW = int32_t (*)(DeviceContext dc, int32_t width, int32_t height, const wchar_t* path,
                             uint8_t mode);
using SaveJpegA = int32_t (*)(DeviceContext dc, int32_t width, int32_t height, const char* path,
                              uint8_t quality, int32_t progressive);
using SavePngA = int32_t (*)(DeviceContext dc, int32_t width, int32_t height, const char* path,
                             uint8_t mode);

inline constexpr char kSaveJpegW[] = "DCSavetoJPEGW";
inline constexpr char kSavePngW[] = "DCSavetoPNGW";
inline constexpr char kSaveJpegA[] = "DCSavetoJPEG";
inline constexpr char kSavePngA[] = "DCSavetoPNG";

inline constexpr uint8_t kPngNormal = 0;
inline constexpr uint8_t kPngFast = 1;
inline constexpr uint8_t kPngQuantized = 2;
inline constexpr int32_t kProgressive = -1;
inline constexpr int32_t kBaseline = 0;

}  // namespace tomarigi::image_writer_api
