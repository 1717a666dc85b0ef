/*
 * Picture formats and conversions; see video_format.h.
 *
 * YUV is BT.601 with the studio range (Y 16..235), the range cameras and codecs of this kind
 * use; chroma is sited between each 2 x 2 block of pixels and taken as their average.
 */
#include "avicap/video_format.h"

#include "kernel/internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace w32::avicap {
namespace {

// Sorts a picture format into one PixelKind with kind_of and lets that answer steer both the sizes
// and the conversions. Device pictures enter as top-down BGR through convert_from_bgr; viewers
// read them through convert_to_rgb32, and convert_to_dib24 builds on that unless the picture is
// already Rgb24. RGB rows are stored bottom-up and padded, while YUV planes are top-down and
// unpadded, so the branches address rows differently. For an Unknown format image_size is 0 and
// neither convert_from_bgr nor convert_to_rgb32 writes anything.
inline uint8_t clamp8(int v) {
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Weights are scaled by 256 and the +128 rounds. They add up to 220, so white gives (220 * 255 +
// 128) >> 8 = 219 and Y = 235, black gives 16, and no clamp is needed.
inline uint8_t luma(int r, int g, int b) {
  return static_cast<uint8_t>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
}
// The weights cancel out, so a grey gives exactly 128. Pure blue gives 128 + 112 = 240 and pure
// yellow 128 - 112 = 16, which again fits a byte without clamping.
inline uint8_t chroma_u(int r, int g, int b) {
  return static_cast<uint8_t>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
}
inline uint8_t chroma_v(int r, int g, int b) {
  return static_cast<uint8_t>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
}

// Where the U and V planes of a 4:2:0 picture start, for either plane order.
struct Planes {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
};
// Relies on kind_of having accepted the format, so both sides are even and the halves exact. For
// 320 x 240 the chroma planes start at 76800 and 96000; I420 has U in the first, YV12 in the
// second.
Planes planes_of(const VideoFormat& f, const uint8_t* data) {
  size_t ysize = static_cast<size_t>(f.width) * f.height;
  size_t csize = static_cast<size_t>(f.width / 2) * (f.height / 2);
  const uint8_t* first = data + ysize;
  const uint8_t* second = first + csize;
  if (kind_of(f) == PixelKind::Yv12) return {data, second, first};
  return {data, first, second};
}

// One top-down row of a YUV picture (always of even width) as 0x00RRGGBB, two pixels (one
// chroma sample) a step so that the loop vectorises.
inline uint32_t yuv_pixel(int luma_sample, int d, int e) {
  // 298 / 256 stretches the 219 steps of studio luma to 0..255: Y = 235 gives (298 * 219 + 128) >>
  // 8 = 255. Samples outside the studio range overshoot (Y = 255 gives 278), hence the clamps.
  int c = 298 * (luma_sample - 16);
  uint32_t r = clamp8((c + 409 * e + 128) >> 8);
  uint32_t g = clamp8((c - 100 * d - 208 * e + 128) >> 8);
  uint32_t b = clamp8((c + 516 * d + 128) >> 8);
  return (r << 16) | (g << 8) | b;
}

// __restrict promises that the output overlaps none of the planes; without it the compiler would
// have to allow for aliasing when it vectorises the loop.
inline void yuv_row_pairs(const uint8_t* __restrict yr, const uint8_t* __restrict ur,
                          const uint8_t* __restrict vr, int pairs, uint32_t* __restrict out) {
  for (int i = 0; i < pairs; ++i) {
    int d = ur[i] - 128;
    int e = vr[i] - 128;
    out[2 * i] = yuv_pixel(yr[2 * i], d, e);
    out[2 * i + 1] = yuv_pixel(yr[2 * i + 1], d, e);
  }
}

#if defined(__x86_64__)
// GCC vectorises at -O2 only when asked; clang always does, and knows no such attribute.
#if defined(__clang__)
#define W32_VECTORISE target("avx2")
#else
#define W32_VECTORISE target("avx2"), optimize("tree-vectorize")
#endif
// The same loop, built for AVX2 when it is inlined here. Call it only after cpu_has_avx2() has
// said yes, since a processor without AVX2 faults on these instructions.
__attribute__((W32_VECTORISE)) void yuv_row_pairs_avx2(const uint8_t* yr, const uint8_t* ur,
                                                       const uint8_t* vr, int pairs,
                                                       uint32_t* out) {
  yuv_row_pairs(yr, ur, vr, pairs, out);
}
#endif

// Two luma rows share a chroma row: y = 6 and y = 7 both read chroma row 3.
void yuv_row(const Planes& p, int width, int y, uint32_t* out) {
  const uint8_t* yr = p.y + static_cast<size_t>(y) * width;
  const uint8_t* ur = p.u + static_cast<size_t>(y / 2) * (width / 2);
  const uint8_t* vr = p.v + static_cast<size_t>(y / 2) * (width / 2);
#if defined(__x86_64__)
  if (kernel::cpu_has_avx2())
    yuv_row_pairs_avx2(yr, ur, vr, width / 2, out);
  else
#endif
    yuv_row_pairs(yr, ur, vr, width / 2, out);
}

}  // namespace

// Sizes must be positive, so a header with negative height (a top-down DIB) is Unknown. The 4:2:0
// kinds also need even sides, because the planes are addressed with width / 2 and height / 2.
PixelKind kind_of(const VideoFormat& f) {
  if (f.width <= 0 || f.height <= 0) return PixelKind::Unknown;
  if (f.compression == BI_RGB && f.bits == 24) return PixelKind::Rgb24;
  if (f.compression == BI_RGB && f.bits == 16) return PixelKind::Rgb555;
  bool even = f.width % 2 == 0 && f.height % 2 == 0;
  if (f.compression == kFourccI420 && f.bits == 12 && even) return PixelKind::I420;
  if (f.compression == kFourccYV12 && f.bits == 12 && even) return PixelKind::Yv12;
  return PixelKind::Unknown;
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, 16 bytes.
size_t dib_stride(int width, int bits) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

size_t image_size(const VideoFormat& f) {
  switch (kind_of(f)) {
    case PixelKind::Rgb24:
    case PixelKind::Rgb555:
      return dib_stride(f.width, f.bits) * static_cast<size_t>(f.height);
    case PixelKind::I420:
    case PixelKind::Yv12:
      // A full luma plane and two quarter-size ones; even sides make the division exact, as in 160
      // * 120 * 3 / 2 = 28800.
      return static_cast<size_t>(f.width) * f.height * 3 / 2;
    case PixelKind::Unknown:
      break;
  }
  return 0;
}

BITMAPINFOHEADER to_header(const VideoFormat& f) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = f.width;
  h.biHeight = f.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(f.bits);
  h.biCompression = f.compression;
  h.biSizeImage = static_cast<DWORD>(image_size(f));
  return h;
}

// Copies without checking; a header that makes no sense is caught later, when kind_of calls it
// Unknown.
VideoFormat from_header(const BITMAPINFOHEADER& h) {
  VideoFormat f;
  f.width = h.biWidth;
  f.height = h.biHeight;
  f.compression = h.biCompression;
  f.bits = h.biBitCount;
  return f;
}

void convert_from_bgr(const uint8_t* bgr, size_t stride, const VideoFormat& to, uint8_t* out) {
  convert_from_bgr(bgr, stride, to, out, RECT{0, 0, to.width, to.height});
}

void convert_from_bgr(const uint8_t* bgr, size_t stride, const VideoFormat& to, uint8_t* out,
                      RECT r) {
  const int w = to.width, h = to.height;
  // Whole 2 x 2 blocks within the picture: a chroma sample covers one block.
  const int x0 = std::clamp<int>(r.left & ~1, 0, w), x1 = std::clamp<int>((r.right + 1) & ~1, 0, w);
  const int y0 = std::clamp<int>(r.top & ~1, 0, h), y1 = std::clamp<int>((r.bottom + 1) & ~1, 0, h);
  if (x0 >= x1 || y0 >= y1) return;
  // Row padding is cleared only when whole rows are written; a partial update leaves it as the
  // earlier full conversion made it.
  const bool whole_rows = x0 == 0 && x1 == w;
  switch (kind_of(to)) {
    case PixelKind::Rgb24: {
      size_t ds = dib_stride(w, 24);
      for (int y = y0; y < y1; ++y) {
        // Source row 0 is the top of the picture and goes to the last DIB row.
        uint8_t* d = out + static_cast<size_t>(h - 1 - y) * ds;
        std::memcpy(d + static_cast<size_t>(x0) * 3,
                    bgr + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 3,
                    static_cast<size_t>(x1 - x0) * 3);
        if (whole_rows)
          std::memset(d + static_cast<size_t>(w) * 3, 0, ds - static_cast<size_t>(w) * 3);
      }
      return;
    }
    case PixelKind::Rgb555: {
      size_t ds = dib_stride(w, 16);
      for (int y = y0; y < y1; ++y) {
        const uint8_t* s = bgr + static_cast<size_t>(y) * stride;
        uint8_t* d = out + static_cast<size_t>(h - 1 - y) * ds;
        for (int x = x0; x < x1; ++x) {
          // Keeps the top five bits of each channel, red highest. R = 255, G = 128, B = 0 gives
          // 0x7E00, stored low byte first as 00 7E.
          unsigned v = ((s[3 * x + 2] >> 3) << 10) | ((s[3 * x + 1] >> 3) << 5) | (s[3 * x] >> 3);
          d[2 * x] = static_cast<uint8_t>(v);
          d[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        }
        if (whole_rows)
          std::memset(d + static_cast<size_t>(w) * 2, 0, ds - static_cast<size_t>(w) * 2);
      }
      return;
    }
    case PixelKind::I420:
    case PixelKind::Yv12: {
      uint8_t* yp = out;
      size_t ysize = static_cast<size_t>(w) * h;
      size_t csize = static_cast<size_t>(w / 2) * (h / 2);
      uint8_t* up = out + ysize;
      uint8_t* vp = up + csize;
      if (kind_of(to) == PixelKind::Yv12) std::swap(up, vp);
      for (int y = y0; y < y1; ++y) {
        const uint8_t* s = bgr + static_cast<size_t>(y) * stride;
        uint8_t* d = yp + static_cast<size_t>(y) * w;
        for (int x = x0; x < x1; ++x) d[x] = luma(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
      }
      // The bounds are even here, since the format's sides are, so halving them covers exactly the
      // blocks whose luma was just written.
      for (int y = y0 / 2; y < y1 / 2; ++y) {
        const uint8_t* s0 = bgr + static_cast<size_t>(2 * y) * stride;
        const uint8_t* s1 = s0 + stride;
        uint8_t* du = up + static_cast<size_t>(y) * (w / 2);
        uint8_t* dv = vp + static_cast<size_t>(y) * (w / 2);
        for (int x = x0 / 2; x < x1 / 2; ++x) {
          const uint8_t* a = s0 + 6 * x;
          const uint8_t* b = s1 + 6 * x;
          // Bytes 0 and 3 are the blue of two neighbouring pixels, and b is the row below. The +2
          // rounds the average: 10, 11, 11, 11 gives 45 >> 2 = 11.
          int bl = (a[0] + a[3] + b[0] + b[3] + 2) >> 2;
          int gr = (a[1] + a[4] + b[1] + b[4] + 2) >> 2;
          int rd = (a[2] + a[5] + b[2] + b[5] + 2) >> 2;
          du[x] = chroma_u(rd, gr, bl);
          dv[x] = chroma_v(rd, gr, bl);
        }
      }
      return;
    }
    case PixelKind::Unknown:
      return;
  }
}

void convert_to_rgb32(const VideoFormat& from, const uint8_t* data, uint32_t* out) {
  const int w = from.width, h = from.height;
  switch (kind_of(from)) {
    case PixelKind::Rgb24: {
      size_t ss = dib_stride(w, 24);
      for (int y = 0; y < h; ++y) {
        const uint8_t* s = data + static_cast<size_t>(h - 1 - y) * ss;
        uint32_t* d = out + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
          d[x] = (uint32_t(s[3 * x + 2]) << 16) | (uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
      }
      return;
    }
    case PixelKind::Rgb555: {
      size_t ss = dib_stride(w, 16);
      for (int y = 0; y < h; ++y) {
        const uint8_t* s = data + static_cast<size_t>(h - 1 - y) * ss;
        uint32_t* d = out + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
          unsigned v = s[2 * x] | (s[2 * x + 1] << 8);
          unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
          // Repeating the top bits in the low ones makes the range full: 31 becomes 248 | 7 = 255,
          // where a plain shift would stop at 248.
          d[x] =
              (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
      }
      return;
    }
    case PixelKind::I420:
    case PixelKind::Yv12: {
      Planes p = planes_of(from, data);
      for (int y = 0; y < h; ++y) yuv_row(p, w, y, out + static_cast<size_t>(y) * w);
      return;
    }
    case PixelKind::Unknown:
      return;
  }
}

void convert_to_dib24(const VideoFormat& from, const uint8_t* data, uint8_t* out) {
  const int w = from.width, h = from.height;
  size_t ds = dib_stride(w, 24);
  if (kind_of(from) == PixelKind::Rgb24) {
    // The source already has this layout, padding included, so the rows need no flipping.
    std::memcpy(out, data, ds * static_cast<size_t>(h));
    return;
  }
  // Other kinds pass through a temporary top-down 32-bit picture, which the loop below turns
  // bottom-up and packs to three bytes a pixel.
  std::vector<uint32_t> all(static_cast<size_t>(w) * h);
  convert_to_rgb32(from, data, all.data());
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = all.data() + static_cast<size_t>(y) * w;
    uint8_t* d = out + static_cast<size_t>(h - 1 - y) * ds;
    for (int x = 0; x < w; ++x) {
      d[3 * x] = static_cast<uint8_t>(s[x]);
      d[3 * x + 1] = static_cast<uint8_t>(s[x] >> 8);
      d[3 * x + 2] = static_cast<uint8_t>(s[x] >> 16);
    }
    std::memset(d + static_cast<size_t>(w) * 3, 0, ds - static_cast<size_t>(w) * 3);
  }
}

}  // namespace w32::avicap
