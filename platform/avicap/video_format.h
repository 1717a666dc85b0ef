/*
 * The picture formats the capture service speaks, and the conversions between them.
 *
 * Four layouts reach the callers: 24-bit and 16-bit (5-5-5) RGB as bottom-up DIBs, and the
 * 12-bit planar YUV 4:2:0 formats I420 (Y, U, V) and YV12 (Y, V, U). Devices produce them from
 * a top-down BGR picture or from their own formats; the preview shows any of them through a
 * top-down 32-bit picture, and a BMP snapshot needs RGB. The loops are plain so the compiler
 * vectorises them: they run for every previewed and captured frame.
 */
#ifndef W32_AVICAP_VIDEO_FORMAT_H
#define W32_AVICAP_VIDEO_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "w32/gdi.h"
#include "w32/test_seam.h"

namespace w32::avicap {

constexpr DWORD kFourccI420 = MAKEFOURCC('I', '4', '2', '0');
constexpr DWORD kFourccYV12 = MAKEFOURCC('Y', 'V', '1', '2');

enum class PixelKind { Rgb24, Rgb555, I420, Yv12, Unknown };

struct VideoFormat {
  int width = 0, height = 0;
  DWORD compression = BI_RGB;  // BI_RGB or a FOURCC
  int bits = 24;
  bool operator==(const VideoFormat&) const = default;
};

PixelKind kind_of(const VideoFormat& f);
// Bytes of one picture (RGB rows padded to 4 bytes).
size_t image_size(const VideoFormat& f);
size_t dib_stride(int width, int bits);
// The 40-byte header the capture window reports for the format.
BITMAPINFOHEADER to_header(const VideoFormat& f);
VideoFormat from_header(const BITMAPINFOHEADER& h);

// A top-down BGR picture (stride bytes per row) into any of the four formats.
void convert_from_bgr(const uint8_t* bgr, size_t stride, const VideoFormat& to, uint8_t* out);
// The same for the part of the picture within r only (widened to whole 2 x 2 blocks), leaving
// the rest of out as it is: what a changed region of the picture changes in the converted one.
void convert_from_bgr(const uint8_t* bgr, size_t stride, const VideoFormat& to, uint8_t* out,
                      RECT r);
// Any of the four formats into a top-down picture of 0x00RRGGBB pixels (width * height).
W32_TEST_SEAM void convert_to_rgb32(const VideoFormat& from, const uint8_t* data, uint32_t* out);
// Any of the four formats into a bottom-up 24-bit DIB (rows padded to 4).
void convert_to_dib24(const VideoFormat& from, const uint8_t* data, uint8_t* out);

}  // namespace w32::avicap

#endif
