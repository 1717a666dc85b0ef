/*
 * Loading FFmpeg's libraries on first use; see avformat_calls.h. The sonames follow the major
 * versions of the headers the multiplexer was built with.
 */
#include "avformat_calls.h"

namespace plexer {
namespace {

std::string fill(Avformat& table) {
  {
    w32::kernel::HostLibrary library({W32_HOST_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)},
                                     "FFmpeg's libavutil");
    PLEXER_AVUTIL_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  {
    w32::kernel::HostLibrary library({W32_HOST_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)},
                                     "FFmpeg's libavcodec");
    PLEXER_AVCODEC_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  w32::kernel::HostLibrary library({W32_HOST_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)},
                                   "FFmpeg's libavformat");
  PLEXER_AVFORMAT_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Avformat* avformat() {
  return w32::kernel::load_host_table(fill, nullptr);
}

}  // namespace plexer
