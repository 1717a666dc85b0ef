/*
 * Format captions; see format_caption.h.
 */
#include "video/format_caption.h"

#include <cstdio>

// Builds the format text from numbers and a compression name; an unknown FOURCC leaves the
// parentheses empty, as in "320x240x16 ()".
std::string CompressionName(DWORD compression) {
  if (compression == 0) return "RGB";
  if (compression == mmioFOURCC('I', '4', '2', '0')) return "I420";
  return "";
}

std::string FormatCaption(long width, long height, int bitCount, DWORD compression) {
  char text[96];
  std::snprintf(text, sizeof text, "%ldx%ldx%d (%s)", width, height, bitCount,
                CompressionName(compression).c_str());
  return text;
}
