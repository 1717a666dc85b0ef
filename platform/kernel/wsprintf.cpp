/*
 * wsprintfA and wvsprintfA: the platform's own small printf.
 *
 * It knows %d %i %u %x %X %c %s (and %p), with the flags "-", "0" and "#", a width and a
 * precision, and the size prefixes "l" and "h"; no floating point and no "*". Integers are the
 * platform's 32-bit ones, whether or not "l" is given. The output is cut at 1024 characters,
 * terminator included, as on the platform; callers size their buffers by that.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "w32/kernel.h"

namespace {

constexpr size_t kLimit = 1024;

struct Spec {
  bool left = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;
  char size = 0;  // 'l', 'h' or 0
  char conv = 0;
};

void pad_to(std::string& out, const std::string& body, const Spec& s, size_t prefix_len = 0) {
  size_t w = s.width > 0 ? static_cast<size_t>(s.width) : 0;
  if (body.size() >= w) {
    out += body;
  } else if (s.left) {
    out += body;
    out.append(w - body.size(), ' ');
  } else if (s.zero) {
    // Zeros go after a sign or "0x".
    out.append(body, 0, prefix_len);
    out.append(w - body.size(), '0');
    out.append(body, prefix_len, std::string::npos);
  } else {
    out.append(w - body.size(), ' ');
    out += body;
  }
}

std::string digits(uint64_t v, unsigned base, bool upper, int precision) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string d;
  while (v) {
    d.insert(d.begin(), set[v % base]);
    v /= base;
  }
  if (d.empty() && precision != 0) d = "0";
  if (precision > 0 && d.size() < static_cast<size_t>(precision))
    d.insert(0, static_cast<size_t>(precision) - d.size(), '0');
  return d;
}

}  // namespace

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  if (!buffer) return 0;
  std::string out;
  const char* f = format ? format : "";
  while (*f && out.size() < kLimit) {
    if (*f != '%') {
      out += *f++;
      continue;
    }
    ++f;
    Spec s;
    for (;; ++f) {
      if (*f == '-') {
        s.left = true;
      } else if (*f == '0') {
        s.zero = true;
      } else if (*f == '#') {
        s.alt = true;
      } else {
        break;
      }
    }
    // Widths beyond the output limit change nothing, and capping them keeps the count in range.
    while (*f >= '0' && *f <= '9') s.width = std::min(s.width * 10 + (*f++ - '0'), 4096);
    if (*f == '.') {
      ++f;
      s.precision = 0;
      while (*f >= '0' && *f <= '9') s.precision = std::min(s.precision * 10 + (*f++ - '0'), 4096);
    }
    if (*f == 'l' || *f == 'h') s.size = *f++;
    s.conv = *f;
    if (!*f) break;
    ++f;
    switch (s.conv) {
      case 'd':
      case 'i': {
        int32_t v = va_arg(args, int32_t);
        if (s.size == 'h') v = static_cast<int16_t>(v);
        bool neg = v < 0;
        uint64_t mag =
            neg ? static_cast<uint64_t>(-static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
        std::string body = (neg ? "-" : "") + digits(mag, 10, false, s.precision);
        if (s.precision >= 0) s.zero = false;
        pad_to(out, body, s, neg ? 1 : 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t v = va_arg(args, uint32_t);
        if (s.size == 'h') v = static_cast<uint16_t>(v);
        unsigned base = s.conv == 'u' ? 10 : 16;
        std::string prefix = (s.alt && base == 16 && v) ? (s.conv == 'X' ? "0X" : "0x") : "";
        if (s.precision >= 0) s.zero = false;
        pad_to(out, prefix + digits(v, base, s.conv == 'X', s.precision), s, prefix.size());
        break;
      }
      case 'p': {
        uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        pad_to(out, digits(v, 16, true, static_cast<int>(2 * sizeof(void*))), s);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        pad_to(out, std::string(1, c), s);
        break;
      }
      case 's': {
        const char* str = va_arg(args, const char*);
        if (!str) str = "(null)";
        size_t n = std::strlen(str);
        if (s.precision >= 0 && static_cast<size_t>(s.precision) < n)
          n = static_cast<size_t>(s.precision);
        s.zero = false;
        pad_to(out, std::string(str, n), s);
        break;
      }
      default:
        // "%%" and anything unknown: the character itself.
        out += s.conv;
        break;
    }
  }
  if (out.size() > kLimit - 1) out.resize(kLimit - 1);
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = 0;
  return static_cast<int>(out.size());
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  return n;
}
