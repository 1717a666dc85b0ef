/*
 * Deleting registry trees and opening device keys up for deletion; see removal.h.
 *
 * Deletion takes the first subkey again and again until none is left. When a subkey resists
 * (the platform refuses it), taking the first one again would find the same key forever, so
 * the tree is given up instead and its parent is left standing.
 *
 * A key is opened up only right before its own deletion, and a key that then stays (it still
 * has a subkey, or the platform refuses it) gets its access list back: what it granted others
 * (Everyone's reading, say) is theirs, not the uninstaller's.
 */
#include <cstdlib>

#include "removal/removal.h"

namespace setup {

SavedAccess OpenUpForDeletion(HKEY root, const std::string& path) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC | READ_CONTROL, &k) != ERROR_SUCCESS)
    return {};
  SavedAccess saved;
  DWORD size = 0;
  if (::RegGetKeySecurity(k, DACL_SECURITY_INFORMATION, nullptr, &size) ==
          ERROR_INSUFFICIENT_BUFFER &&
      size > 0) {
    saved.resize(size);
    if (::RegGetKeySecurity(k, DACL_SECURITY_INFORMATION, saved.data(), &size) != ERROR_SUCCESS)
      saved.clear();
  }
  if (saved.empty()) {
    // Without the list of before there would be nothing to give back.
    ::RegCloseKey(k);
    return {};
  }
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID admins = nullptr, system = nullptr;
  ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                             0, 0, 0, &admins);
  ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
  if (admins && system) {
    alignas(8) BYTE acl_bytes[256] = {};
    PACL acl = reinterpret_cast<PACL>(acl_bytes);
    ::InitializeAcl(acl, sizeof acl_bytes, ACL_REVISION);
    ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, admins);
    ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, system);
    SECURITY_DESCRIPTOR sd{};
    ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    if (::RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, &sd) != ERROR_SUCCESS) saved.clear();
  } else {
    saved.clear();
  }
  if (admins) ::FreeSid(admins);
  if (system) ::FreeSid(system);
  ::RegCloseKey(k);
  return saved;
}

void RestoreAccess(HKEY root, const std::string& path, const SavedAccess& saved) {
  if (saved.empty()) return;
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &k) != ERROR_SUCCESS) return;
  std::string copy = saved;
  ::RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, copy.data());
  ::RegCloseKey(k);
}

bool DeleteOpenedUp(HKEY root, const std::string& path, const SavedAccess& saved) {
  if (::RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS) return true;
  RestoreAccess(root, path, saved);
  return false;
}

bool DeleteTree(HKEY root, const std::string& path, bool win2000) {
  while (true) {
    HKEY k = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    char name[256] = {};
    DWORD size = 255;
    LONG r = ::RegEnumKeyExA(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    ::RegCloseKey(k);
    if (r != ERROR_SUCCESS) break;
    if (!DeleteTree(root, path + "\\" + name, win2000)) return false;
  }
  const SavedAccess saved = win2000 ? OpenUpForDeletion(root, path) : SavedAccess();
  return DeleteOpenedUp(root, path, saved);
}

}  // namespace setup
