/*
 * What the other modules of the platform may use of video for the platform, and all they include
 * of it: the FFmpeg table, the compressors and the AVI writer.
 */
#ifndef W32_VFW_INTERNAL_H
#define W32_VFW_INTERNAL_H

#include "vfw/avi/avi_writer.h"
#include "vfw/compressors.h"
#include "vfw/ffmpeg_library.h"

#endif
