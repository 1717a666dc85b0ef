/*
 * What the media window tells about itself beyond its messages: how much of the file's sound
 * it has handed to wave output, which its position bar does not show (the pictures play on
 * when a file's sound cannot be decoded or the output cannot be opened).
 */
#ifndef W32_VFW_MEDIA_WINDOW_H
#define W32_VFW_MEDIA_WINDOW_H

#include <cstdint>

#include "w32/types.h"

namespace w32::vfw {

// Milliseconds of the file's sound written to wave output since playback last started or
// moved; 0 for a window without sound or that is not a media window.
uint64_t media_window_sound_ms(HWND media_window);

}  // namespace w32::vfw

#endif
