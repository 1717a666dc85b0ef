/*
 * The access lists of registry keys: the defaults a key starts with, the test RegDeleteKeyA
 * makes in 2000 mode, and the descriptors RegSetKeySecurity takes and RegGetKeySecurity gives.
 *
 * Only the administrators' side is modelled: the programs run as an administrator, so what
 * matters is what the Administrators group and Everyone are granted. Opening a key never
 * consults the list (an administrator may always take a key over); deleting one does.
 */
#ifndef W32_ADVAPI_REGISTRY_SECURITY_H
#define W32_ADVAPI_REGISTRY_SECURITY_H

#include <string>

#include "advapi/registry_tree.h"
#include "w32/advapi.h"

namespace w32::advapi {

// The list a key has when none was set on it. A key of the system grants the system full
// control and the administrators only reading; any other key grants them full control.
std::string default_dacl(bool system_owned);

// The key's list as it applies now; an empty string is a null list (everyone, everything).
std::string effective_dacl(const KeyInfo& key);

// Whether the administrators hold all of `rights` on the key (generic rights in the list are
// mapped to the key's rights; a deny entry met first wins, as in the platform's check).
bool administrators_granted(const KeyInfo& key, DWORD rights);

struct DescriptorParts {
  bool has_dacl = false;
  std::string dacl;  // empty: a null list
};
// Reads the parts `info` selects from a caller's descriptor (absolute or self-relative).
// ERROR_INVALID_SECURITY_DESCR, ERROR_INVALID_ACL or ERROR_INVALID_SID when malformed.
LONG read_descriptor(const void* descriptor, SECURITY_INFORMATION info, DescriptorParts& out);

// The key's self-relative descriptor with the parts `info` selects.
std::string key_descriptor(const KeyInfo& key, SECURITY_INFORMATION info);

}  // namespace w32::advapi

#endif
