/*
 * The back-ends a test process has mapped; see mapped_libraries.h.
 */
#include "w32test/mapped_libraries.h"

#include <fstream>

namespace w32test {

// Scans the process's memory map for file names that match a fixed list of library prefixes; the
// FFmpeg check filters that result, so each call reads the map afresh.
std::vector<std::string> mapped_backends() {
  static const char* const kBackends[] = {
      "libSDL2",   "libavformat", "libavcodec",    "libavutil",     "libswscale",  "libswresample",
      "libasound", "libv4l2",     "libv4lconvert", "libfontconfig", "libfreetype", "libpng16"};
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash + 1);
    // The prefix must be followed by ".so" or "-": libSDL2.so and libSDL2-2.0.so.0 match,
    // libSDL2_image.so does not.
    for (const char* b : kBackends)
      if (file.rfind(std::string(b) + ".so", 0) == 0 || file.rfind(std::string(b) + "-", 0) == 0)
        if (found.empty() || found.back() != file) found.push_back(file);
  }
  return found;
}

bool ffmpeg_mapped() {
  for (const std::string& file : mapped_backends())
    if (file.rfind("libav", 0) == 0 || file.rfind("libsw", 0) == 0) return true;
  return false;
}

}  // namespace w32test
