/*
 * Registry administration: what the machine itself does to its registry, outside the
 * platform's API.
 *
 * A real machine's device tree belongs to the system account, so an administrator's installer
 * on 2000 must rewrite a device key's access list before it may delete it. A test or a machine
 * image reproduces that state with mark_system_owned(). The rest lets tests look at the
 * registry without going through handles.
 */
#ifndef W32_REGISTRY_ADMIN_H
#define W32_REGISTRY_ADMIN_H

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <cstddef>

#include "w32/advapi.h"

namespace w32::registry {

// Creates root\subkey if needed (with its intermediate keys) and gives it to the system account:
// its access list goes back to the system default, which on 2000 refuses deletion to the
// administrators until RegSetKeySecurity grants it. Has no effect on what 98 and Me allow.
// Returns ERROR_SUCCESS or the platform's error.
LONG mark_system_owned(HKEY root, const char* subkey);

// Whether root\subkey exists.
bool key_exists(HKEY root, const char* subkey);
// Whether root\subkey exists and was marked as the system's.
bool is_system_owned(HKEY root, const char* subkey);
// Whether root\subkey exists and its access list lets the administrators delete it (what
// RegDeleteKeyA checks in 2000 mode).
bool administrators_may_delete(HKEY root, const char* subkey);

// Handles this process has open (RegCloseKey forgotten somewhere shows up here).
std::size_t open_handle_count();

// Removes every key and value of the current machine's registry (the predefined roots stay)
// and invalidates this process's open handles.
void reset();

}  // namespace w32::registry

#endif
#pragma GCC visibility pop

#endif
