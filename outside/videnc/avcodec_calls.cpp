/*
 * Loading libavcodec and libavutil on first use; see avcodec_calls.h. The sonames follow the
 * major versions of the headers the encoder was built with.
 */
#include "avcodec_calls.h"

namespace videnc {
namespace {

std::string fill(Avcodec& table) {
  {
    w32::kernel::HostLibrary library({W32_HOST_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)},
                                     "FFmpeg's libavutil");
    VIDENC_AVUTIL_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  w32::kernel::HostLibrary library({W32_HOST_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)},
                                   "FFmpeg's libavcodec");
  VIDENC_AVCODEC_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Avcodec* avcodec() {
  return w32::kernel::load_host_table(fill, nullptr);
}

}  // namespace videnc
