/*
 * Loading fontconfig and FreeType on first use; see font_library.h.
 */
#include "gdi/font_library.h"

namespace w32::gdi::fonts {
namespace {

std::string fill(Library& table) {
  {
    kernel::HostLibrary library({"libfreetype.so.6"}, "FreeType");
    W32_FREETYPE_FUNCTIONS(W32_HOST_RESOLVE)
    if (!library.ok()) return library.error();
  }
  kernel::HostLibrary library({"libfontconfig.so.1"}, "fontconfig");
  W32_FONTCONFIG_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Library* library(std::string* error) {
  return kernel::load_host_table(fill, error);
}

}  // namespace w32::gdi::fonts
