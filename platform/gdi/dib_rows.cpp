/*
 * Row conversion between DIB pixel formats and 32-bit surface pixels. One loop per format,
 * chosen once per row: the callers (SetDIBitsToDevice, StretchDIBits, DIB sections) convert
 * whole spans, and the column map of a stretch is computed once per call, not per pixel.
 */
#include <cstring>

#include "gdi/dib.h"
#include "kernel/internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined for x86 targets only; elsewhere span24 converts with its scalar loop alone.
#define W32_GDI_SSSE3 1
#endif

namespace w32::gdi {

namespace {

// The DIB stores blue first, so a little-endian assembly gives 0x00RRGGBB directly: bytes 10 20 30
// (hex) become 0x302010.
inline uint32_t load24(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}
inline uint16_t load16(const uint8_t* p) {
  uint16_t v;  // little-endian host, like the DIB
  // memcpy because the row pointer may not be aligned for the wider type, where a cast would be
  // undefined behaviour.
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// 5-5-5 and 5-6-5 widen by shifting, without replicating the top bits: 0x7C00 is (248, 0, 0),
// which is what the platform draws.
inline uint32_t from555(uint32_t p) {
  // Each five-bit field moves so that its top bit reaches the top of its byte: red from bit 14 to
  // 23, green from 9 to 15, blue from 4 to 7.
  return ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p & 0x001F) << 3);
}
inline uint32_t from565(uint32_t p) {
  // Green has six bits here, so it shifts by 5: 0x07E0 becomes 0x00FC00.
  return ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p & 0x001F) << 3);
}
// Extracts one masked field and scales it to eight bits. For mask 0x0F00 with shift 8, pixel
// 0x0A00 gives 0xA and then 0xA0; a ten-bit 0x3FF is cut to 0xFF. An absent mask gives 0.
inline uint32_t component(const DibInfo& d, uint32_t p, int i) {
  if (d.mask_bits[i] == 0) return 0;
  uint32_t v = (p & d.masks[i]) >> d.mask_shift[i];
  return d.mask_bits[i] >= 8 ? v >> (d.mask_bits[i] - 8) : v << (8 - d.mask_bits[i]);
}
inline uint32_t from_bits(const DibInfo& d, uint32_t p) {
  return (component(d, p, 0) << 16) | (component(d, p, 1) << 8) | component(d, p, 2);
}

template <class Fetch>
inline void span_loop(int x0, int n, uint32_t* dst, Fetch f) {
  for (int i = 0; i < n; ++i) dst[i] = f(x0 + i);
}
template <class Fetch>
inline void mapped_loop(const int* cols, int n, uint32_t* dst, Fetch f) {
  for (int i = 0; i < n; ++i) dst[i] = f(cols[i]);
}

// The per-format pixel fetch, shared by the contiguous and the mapped loops.
template <class Loop>
void dispatch(const DibInfo& d, const uint8_t* row, Loop loop) {
  const uint32_t* table = d.table;
  switch (d.format) {
    case DibFormat::Pal1:
      // The leftmost pixel is the top bit: column 10 is bit 5 of byte 1.
      loop([=](int x) { return table[(row[x >> 3] >> (7 - (x & 7))) & 1]; });
      break;
    case DibFormat::Pal4:
      // Even columns sit in the high half of the byte: column 3 is the low half of byte 1.
      loop([=](int x) { return table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; });
      break;
    case DibFormat::Pal8:
      // The table has 256 entries, so any byte is a valid index.
      loop([=](int x) { return table[row[x]]; });
      break;
    case DibFormat::Rgb555:
      loop([=](int x) { return from555(load16(row + 2 * x)); });
      break;
    case DibFormat::Rgb565:
      loop([=](int x) { return from565(load16(row + 2 * x)); });
      break;
    case DibFormat::Bits16:
      // `d` is captured by reference to avoid copying its 256-entry table with the lambda. That is
      // fine because the loop finishes before dispatch returns.
      loop([=, &d](int x) { return from_bits(d, load16(row + 2 * x)); });
      break;
    case DibFormat::Rgb24:
      loop([=](int x) { return load24(row + 3 * x); });
      break;
    case DibFormat::Rgb32:
      // The unused top byte may hold anything, so it is cleared to keep pixels in 0x00RRGGBB form.
      loop([=](int x) { return load32(row + 4 * x) & 0xFFFFFF; });
      break;
    case DibFormat::Bits32:
      loop([=, &d](int x) { return from_bits(d, load32(row + 4 * x)); });
      break;
  }
}

// Smallest squared distance over the colour table. Ties go to the lower index, and an empty table
// gives 0.
int nearest_index(const DibInfo& d, uint32_t p) {
  int best = 0;
  // Larger than any real distance, which is at most 3 * 255 * 255 = 195075, so the first entry is
  // always taken.
  int best_dist = 1 << 30;
  for (int i = 0; i < d.colors; ++i) {
    int dr = static_cast<int>((d.table[i] >> 16) & 0xFF) - static_cast<int>((p >> 16) & 0xFF);
    int dg = static_cast<int>((d.table[i] >> 8) & 0xFF) - static_cast<int>((p >> 8) & 0xFF);
    int db = static_cast<int>(d.table[i] & 0xFF) - static_cast<int>(p & 0xFF);
    int dist = dr * dr + dg * dg + db * db;
    if (dist < best_dist) {
      best_dist = dist;
      best = i;
      if (dist == 0) break;
    }
  }
  return best;
}

// The reverse of from_bits, dropping low bits without rounding. Red 0xFF into a five-bit field at
// shift 11 gives 31 and then 0xF800. The 5-5-5 and 5-6-5 formats go through here too, so their
// masks must be filled in as well.
inline uint32_t to_bits(const DibInfo& d, uint32_t p) {
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    if (d.mask_bits[i] == 0) continue;
    uint32_t v = (p >> (16 - 8 * i)) & 0xFF;
    v = d.mask_bits[i] >= 8 ? v << (d.mask_bits[i] - 8) : v >> (8 - d.mask_bits[i]);
    out |= (v << d.mask_shift[i]) & d.masks[i];
  }
  return out;
}

// 24-bit rows are what every live picture is, so they get a vector loop: sixteen pixels (48
// bytes) per step, loaded as three 16-byte words and one overlapping the last, spread to four
// bytes each by shuffles. The loads never reach past the span's last pixel.
#ifdef W32_GDI_SSSE3
__attribute__((target("ssse3"))) int span24_vector(const uint8_t* p, int n, uint32_t* dst) {
  // An index of -1 makes the shuffle write a zero, which becomes the empty top byte of each pixel.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  // The fourth load starts 4 bytes early, at byte 32, so its pixels begin at offset 4.
  const __m128i spread_last =
      _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  int i = 0;
  for (; i + 16 <= n; i += 16, p += 48) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24));
    // Pixels 12 to 15 occupy bytes 36 to 47. A 16-byte load at 36 would run to byte 51, past the
    // block and possibly past the buffer; starting at 32 ends exactly at 47.
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_shuffle_epi8(b, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_shuffle_epi8(c, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), _mm_shuffle_epi8(d, spread_last));
  }
  return i;
}

bool has_ssse3() {
  return kernel::cpu_has_ssse3();
}
#endif

void span24(const uint8_t* p, int n, uint32_t* dst) {
  int i = 0;
#ifdef W32_GDI_SSSE3
  if (has_ssse3()) i = span24_vector(p, n, dst);
#endif
  // Finishes what the vector loop left: of 100 pixels it does 96 and this does 4. Without SSSE3, i
  // is still 0 and this converts them all.
  for (; i < n; ++i) dst[i] = load24(p + 3 * static_cast<size_t>(i));
}

}  // namespace

void convert_span(const DibInfo& d, const uint8_t* row, int x0, int n, uint32_t* dst) {
  if (n <= 0) return;
  // The two commonest direct formats skip dispatch for a straight run over memory. x0 must not be
  // negative, as it is widened to an unsigned offset.
  if (d.format == DibFormat::Rgb32) {
    const uint8_t* p = row + 4 * static_cast<size_t>(x0);
    for (int i = 0; i < n; ++i) dst[i] = load32(p + 4 * i) & 0xFFFFFF;
    return;
  }
  if (d.format == DibFormat::Rgb24) {
    span24(row + 3 * static_cast<size_t>(x0), n, dst);
    return;
  }
  dispatch(d, row, [&](auto f) { span_loop(x0, n, dst, f); });
}

// `cols` may repeat or skip columns, which is how a stretch is done, so 24-bit rows take the
// per-pixel fetch here and not the vector loop.
void convert_mapped(const DibInfo& d, const uint8_t* row, const int* cols, int n, uint32_t* dst) {
  if (n <= 0) return;
  dispatch(d, row, [&](auto f) { mapped_loop(cols, n, dst, f); });
}

void encode_span(const DibInfo& d, const uint32_t* src, int n, uint8_t* row) {
  switch (d.format) {
    case DibFormat::Pal1:
    case DibFormat::Pal4:
    case DibFormat::Pal8: {
      // The packed cases below OR their bits in, so old contents must go first. Ten 1-bit pixels
      // clear (10 + 7) / 8 = 2 bytes, and the unused bits of the last byte end up zero.
      std::memset(row, 0, (static_cast<size_t>(n) * static_cast<size_t>(d.bpp) + 7) / 8);
      // No 0x00RRGGBB pixel has this value, so the first one triggers a search. After that, a run
      // of equal pixels costs a single table search.
      uint32_t last = 0xFFFFFFFF;
      int index = 0;
      for (int x = 0; x < n; ++x) {
        if (src[x] != last) {
          last = src[x];
          index = nearest_index(d, last);
        }
        if (d.bpp == 8) {
          row[x] = static_cast<uint8_t>(index);
        } else if (d.bpp == 4) {
          row[x >> 1] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4));
        } else {
          row[x >> 3] |= static_cast<uint8_t>(index << (7 - (x & 7)));
        }
      }
      break;
    }
    case DibFormat::Rgb555:
    case DibFormat::Rgb565:
    case DibFormat::Bits16:
      for (int x = 0; x < n; ++x) {
        uint32_t v = to_bits(d, src[x]);
        // Written byte by byte, low byte first, so the row needs no alignment.
        row[2 * x] = static_cast<uint8_t>(v);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      }
      break;
    case DibFormat::Rgb24:
      for (int x = 0; x < n; ++x) {
        row[3 * x] = static_cast<uint8_t>(src[x]);
        row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
      }
      break;
    case DibFormat::Rgb32:
      for (int x = 0; x < n; ++x) {
        uint32_t v = src[x] & 0xFFFFFF;
        std::memcpy(row + 4 * x, &v, 4);
      }
      break;
    case DibFormat::Bits32:
      for (int x = 0; x < n; ++x) {
        uint32_t v = to_bits(d, src[x]);
        std::memcpy(row + 4 * x, &v, 4);
      }
      break;
  }
}

}  // namespace w32::gdi
