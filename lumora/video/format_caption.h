/*
 * The status bar's caption of a video format, "352x288x24 (RGB)": width, height, bits per
 * pixel and the name of the compression, which lumora knows only for the two it asks for.
 */
#ifndef LUMORA_VIDEO_FORMAT_CAPTION_H
#define LUMORA_VIDEO_FORMAT_CAPTION_H

#include <string>

#include "w32/types.h"

// "RGB" for uncompressed, "I420" for that FOURCC, empty for anything else.
std::string CompressionName(DWORD compression);
std::string FormatCaption(long width, long height, int bitCount, DWORD compression);

#endif
