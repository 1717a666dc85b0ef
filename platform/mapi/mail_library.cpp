/*
 * MAPI32.DLL as a library of the platform: LoadLibraryA finds it while the machine has a mail
 * system, and fails as for a missing file when the "mail" setting is "none".
 */
#include "kernel/internal.h"
#include "w32/mapi.h"

namespace {

bool has_mail() {
  return w32::mapi::delivery() != "none";
}

[[maybe_unused]] const bool g_registered =
    (w32::kernel::add_builtin_library("MAPI32.DLL", &has_mail), true);

}  // namespace
