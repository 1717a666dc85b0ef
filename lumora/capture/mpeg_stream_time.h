/*
 * How much time an MPEG-1 system stream file holds: the distance between the system clock
 * references of its first and its last pack. It tells how far a recording got when its file
 * was cut short.
 */
#ifndef LUMORA_CAPTURE_MPEG_STREAM_TIME_H
#define LUMORA_CAPTURE_MPEG_STREAM_TIME_H

#include <string>

// Whole seconds, or 0 when the file holds no pack.
unsigned MpegStreamSeconds(const std::string& path);

#endif
