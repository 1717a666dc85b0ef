/*
 * The kernel's string functions (lstrlenA, lstrcpyA, lstrcpynA, lstrcatA, lstrcmpA,
 * lstrcmpiA) and the C library's case-insensitive comparisons (_stricmp, _strnicmp).
 *
 * The lstr functions accept null pointers where the platform survives them (a null source
 * copies nothing, lstrlenA of null is 0). lstrcmpA and lstrcmpiA compare in the platform's
 * word order rather than byte order: letters compare by their letter first, so "apple" sorts
 * before "Banana"; for lstrcmpA, when two strings differ only in case, lower case comes first.
 */
#include <cctype>
#include <cstring>
#include <string_view>

#include "kernel/whole_characters.h"

#include "w32/kernel.h"

namespace {

int fold(unsigned char c) {
  return std::tolower(c);
}

int sign(int v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

int compare_folded(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (; *x && fold(*x) == fold(*y); ++x, ++y) {
  }
  return sign(fold(*x) - fold(*y));
}

}  // namespace

int lstrlenA(LPCSTR s) {
  return s ? static_cast<int>(std::strlen(s)) : 0;
}

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) src = "";
  std::memmove(dst, src, std::strlen(src) + 1);
  return dst;
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max) {
  if (!dst || max <= 0) return dst;
  if (!src) src = "";
  // Never read further than the platform would: max bytes at most.
  const size_t len = strnlen(src, static_cast<size_t>(max));
  const size_t n =
      w32::text::whole_characters(std::string_view(src, len), static_cast<size_t>(max - 1));
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) return dst;
  std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
  return dst;
}

int lstrcmpA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  if (int r = compare_folded(a, b)) return r;
  // Same letters: the first difference in case decides, lower case first.
  for (; *a; ++a, ++b) {
    if (*a != *b) return std::islower(static_cast<unsigned char>(*a)) ? -1 : 1;
  }
  return 0;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  return compare_folded(a, b);
}

int _stricmp(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (; *x && fold(*x) == fold(*y); ++x, ++y) {
  }
  return fold(*x) - fold(*y);
}

int _strnicmp(const char* a, const char* b, size_t n) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (; n && *x && fold(*x) == fold(*y); ++x, ++y, --n) {
  }
  return n ? fold(*x) - fold(*y) : 0;
}
