/*
 * Loading libmspack on first use; see mspack_library.h.
 */
#include "version/mspack_library.h"

namespace w32::version::mspack {
namespace {

std::string fill(Library& table) {
  kernel::HostLibrary library({"libmspack.so.0"}, "libmspack");
  W32_MSPACK_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Library* library() {
  return kernel::load_host_table(fill, nullptr);
}

}  // namespace w32::version::mspack
