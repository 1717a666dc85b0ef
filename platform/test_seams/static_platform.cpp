// Compiled into each program linked with the platform's archive (w32_internal).
#include "w32/static_platform.h"

namespace {

const bool named = [] {
  w32::machine::set_platform_library(W32_SHARED_LIBRARY);
  return true;
}();

}  // namespace
