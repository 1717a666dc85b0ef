/*
 * The bytes of the A functions as characters. Our texts come from C++ sources in UTF-8; older
 * programs' texts are in the Western code page. Valid UTF-8 reads as UTF-8 (a Western text
 * with accents is almost never valid UTF-8), anything else as Windows-1252.
 */
#include <cstring>

#include "gdi/fonts.h"

namespace w32::gdi {

namespace {

// Windows-1252 0x80..0x9F; the rest of the code page equals Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool decode_utf8(const unsigned char* s, size_t n, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static const char32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += len;
  }
  return true;
}

}  // namespace

std::u32string decode_text(const char* s, size_t n) {
  std::u32string out;
  if (!s) return out;
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  bool ascii = true;
  for (size_t i = 0; i < n && ascii; ++i) ascii = u[i] < 0x80;
  if (!ascii && decode_utf8(u, n, out)) return out;
  out.clear();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = u[i];
    out.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
  }
  return out;
}

size_t text_length(const char* s, int count) {
  if (!s) return 0;
  if (count >= 0) return static_cast<size_t>(count);
  return std::strlen(s);
}

}  // namespace w32::gdi
