/*
 * Loading FFmpeg on first use; see ffmpeg_library.h. The sonames follow the major versions of
 * the headers: a build against another FFmpeg opens the libraries it was compiled for, never
 * ones whose structures differ.
 */
#include "vfw/ffmpeg_library.h"

namespace w32::vfw::ffmpeg {
namespace {

constexpr const char* kAvformat = W32_HOST_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kAvcodec = W32_HOST_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvutil = W32_HOST_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kSwscale = W32_HOST_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR);

std::string fill(Library& table) {
  {
    kernel::HostLibrary library({kAvutil}, "FFmpeg's libavutil");
    W32_AVUTIL_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  {
    kernel::HostLibrary library({kAvcodec}, "FFmpeg's libavcodec");
    W32_AVCODEC_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  {
    kernel::HostLibrary library({kAvformat}, "FFmpeg's libavformat");
    W32_AVFORMAT_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  {
    kernel::HostLibrary library({kSwscale}, "FFmpeg's libswscale");
    W32_SWSCALE_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  return {};
}

}  // namespace

const Library* library(std::string* error) {
  return kernel::load_host_table(fill, error);
}

}  // namespace w32::vfw::ffmpeg
