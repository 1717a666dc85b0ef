/*
 * Loading libpng on first use; see png_library.h. The soname is that of the header's version.
 */
#include "gdi/png_library.h"

namespace w32::gdi::png {
namespace {

std::string fill(Library& table) {
  kernel::HostLibrary library(
      {W32_HOST_SONAME("png" W32_HOST_STRING(PNG_LIBPNG_VER_DLLNUM), PNG_LIBPNG_VER_SONUM)},
      "libpng");
  W32_PNG_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Library* library() {
  return kernel::load_host_table(fill, nullptr);
}

}  // namespace w32::gdi::png
