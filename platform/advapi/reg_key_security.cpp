/*
 * RegSetKeySecurity and RegGetKeySecurity.
 *
 * Only 2000 has key security; on 98 and Me both calls fail with ERROR_CALL_NOT_IMPLEMENTED as
 * they do there. A key keeps the access list last set on it (the owner and group parts are
 * checked but not kept); RegDeleteKeyA consults that list.
 */
#include <cstring>

#include "advapi/registry_security.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"
#include "w32/advapi.h"
#include "w32/machine.h"

using namespace w32::advapi;

namespace {

bool has_key_security() {
  return w32::machine::version() == w32::machine::Version::Win2000;
}

// Maps the requested descriptor parts to the access the handle must have. Writing the owner and
// the access list needs WRITE_OWNER and WRITE_DAC, while reading the same two needs only
// READ_CONTROL. The audit list needs ACCESS_SYSTEM_SECURITY in both directions.
DWORD rights_for(SECURITY_INFORMATION info, bool writing) {
  DWORD rights = 0;
  if (info & SACL_SECURITY_INFORMATION) rights |= ACCESS_SYSTEM_SECURITY;
  if (writing) {
    if (info & DACL_SECURITY_INFORMATION) rights |= WRITE_DAC;
    if (info & (OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION)) rights |= WRITE_OWNER;
  } else if (info & (OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                     DACL_SECURITY_INFORMATION)) {
    rights |= READ_CONTROL;
  }
  return rights;
}

}  // namespace

LONG WINAPI RegSetKeySecurity(HKEY hKey, SECURITY_INFORMATION SecurityInformation,
                              PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  if (!has_key_security()) return ERROR_CALL_NOT_IMPLEMENTED;
  if (!pSecurityDescriptor) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, rights_for(SecurityInformation, true));
    DescriptorParts parts;
    // The descriptor is parsed before the write transaction opens, so a malformed one is refused
    // without taking the write lock.
    if (LONG rc = read_descriptor(pSecurityDescriptor, SecurityInformation, parts)) return rc;
    Db& db = s.db();
    write_transaction(db, [&] {
      require_alive(db, key);
      // With no access list to store, the call still succeeds, but only after require_alive has
      // accepted the key.
      if (!parts.has_dacl) return;
      // Only the list changes; this statement leaves the key's last write time alone.
      Query q(db, "UPDATE keys SET dacl = ?2 WHERE id = ?1");
      q.bind(1, key.key).bind_bytes(2, parts.dacl);
      q.run();
    });
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegGetKeySecurity(HKEY hKey, SECURITY_INFORMATION SecurityInformation,
                              PSECURITY_DESCRIPTOR pSecurityDescriptor,
                              LPDWORD lpcbSecurityDescriptor) {
  if (!has_key_security()) return ERROR_CALL_NOT_IMPLEMENTED;
  if (!lpcbSecurityDescriptor) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey handle = s.resolve(hKey);
    require(handle, rights_for(SecurityInformation, false));
    // A handle holds just the key's id, so a missing row means that the key was deleted after the
    // handle was opened.
    std::optional<KeyInfo> key = key_info(s.db(), handle.key);
    if (!key) return ERROR_KEY_DELETED;
    std::string bytes = key_descriptor(*key, SecurityInformation);
    // A null buffer is treated like a short one, so asking for the size also ends in
    // ERROR_INSUFFICIENT_BUFFER. If 100 bytes are needed and 64 offered, the count becomes 100 and
    // nothing is copied.
    if (!pSecurityDescriptor || *lpcbSecurityDescriptor < bytes.size()) {
      *lpcbSecurityDescriptor = static_cast<DWORD>(bytes.size());
      return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(pSecurityDescriptor, bytes.data(), bytes.size());
    *lpcbSecurityDescriptor = static_cast<DWORD>(bytes.size());
    return ERROR_SUCCESS;
  });
}
