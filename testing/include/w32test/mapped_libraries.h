/*
 * The heavy back-ends (SDL2, FFmpeg, ALSA, libv4l2, the font and PNG libraries) this test
 * process has mapped, read from /proc/self/maps: for tests that a program maps a back-end only
 * once it needs it.
 */
#ifndef W32TEST_MAPPED_LIBRARIES_H
#define W32TEST_MAPPED_LIBRARIES_H

#include <string>
#include <vector>

namespace w32test {

// The file names of the mapped back-end libraries, each once.
std::vector<std::string> mapped_backends();

// Whether one of FFmpeg's libraries is mapped.
bool ffmpeg_mapped();

}  // namespace w32test

#endif
