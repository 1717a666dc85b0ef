/*
 * Loading libv4l2 and libv4lconvert on first use; see v4l_library.h.
 */
#include "avicap/v4l2/v4l_library.h"

namespace w32::avicap::v4l {
namespace {

// Each accessor passes its own fill function to kernel::load_host_table; a fill function names one
// library, resolves the functions listed in the header's macro into that library's table and
// returns the library's error text, so failing to load one does not involve the other.
constexpr const char* kLibv4l2 = "libv4l2.so.0";
constexpr const char* kLibv4lconvert = "libv4lconvert.so.0";

std::string fill_libv4l2(Libv4l2& table) {
  kernel::HostLibrary library({kLibv4l2}, "libv4l2");
  W32_LIBV4L2_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

std::string fill_libv4lconvert(Libv4lconvert& table) {
  kernel::HostLibrary library({kLibv4lconvert}, "libv4lconvert");
  W32_LIBV4LCONVERT_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Libv4l2* libv4l2(std::string* error) {
  return kernel::load_host_table(fill_libv4l2, error);
}

const Libv4lconvert* libv4lconvert(std::string* error) {
  return kernel::load_host_table(fill_libv4lconvert, error);
}

}  // namespace w32::avicap::v4l
