/*
 * Loading ALSA on first use; see alsa_library.h.
 */
#include "winmm/alsa_library.h"

namespace w32::winmm::alsa {
namespace {

constexpr const char* kSoname = "libasound.so.2";

std::string fill(Library& table) {
  kernel::HostLibrary library({kSoname}, "ALSA");
  W32_ALSA_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Library* library(std::string* error) {
  return kernel::load_host_table(fill, error);
}

}  // namespace w32::winmm::alsa
