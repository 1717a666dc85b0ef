/*
 * Deleting registry trees and opening device keys up for deletion; see removal.h.
 *
 * Deletion takes the first subkey again and again until none is left. When a subkey resists
 * (the platform refuses it), taking the first one again would find the same key forever, so
 * the tree is given up instead and its parent is left standing.
 */
#include <cstdlib>

#include "removal/removal.h"

namespace setup {

void OpenUpForDeletion(HKEY root, const std::string& path) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &k) != ERROR_SUCCESS) return;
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
    ::RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, &sd);
  }
  if (admins) ::FreeSid(admins);
  if (system) ::FreeSid(system);
  ::RegCloseKey(k);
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
  if (win2000) OpenUpForDeletion(root, path);
  return ::RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace setup
