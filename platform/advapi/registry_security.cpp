/*
 * The access lists of registry keys; see registry_security.h.
 */
#include "advapi/registry_security.h"

#include <cstring>

#include "advapi/security_parts.h"

namespace w32::advapi {
namespace {

// Decides which access list governs a key, tests rights against it, and converts lists to and from
// binary descriptors. effective_dacl makes the choice for both administrators_granted and
// key_descriptor, while read_descriptor takes a caller's descriptor apart. Throughout, an empty
// string stands for a null list.
constexpr BYTE kInherit = CONTAINER_INHERIT_ACE;

DWORD map_generic(DWORD mask) {
  // Other bits pass through unchanged: GENERIC_READ | DELETE becomes KEY_READ | DELETE.
  DWORD out = mask & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
  if (mask & GENERIC_READ) out |= KEY_READ;
  if (mask & GENERIC_WRITE) out |= KEY_WRITE;
  if (mask & GENERIC_EXECUTE) out |= KEY_EXECUTE;
  if (mask & GENERIC_ALL) out |= KEY_ALL_ACCESS;
  return out;
}

template <class T>
void put(std::string& out, size_t offset, T v) {
  std::memcpy(out.data() + offset, &v, sizeof v);
}

}  // namespace

std::string default_dacl(bool system_owned) {
  if (system_owned) {
    return build_acl({{ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_ALL_ACCESS, system_sid()},
                      {ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_READ, administrators_sid()},
                      {ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_READ, everyone_sid()}});
  }
  return build_acl({{ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_ALL_ACCESS, administrators_sid()},
                    {ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_ALL_ACCESS, system_sid()},
                    {ACCESS_ALLOWED_ACE_TYPE, kInherit, KEY_READ, everyone_sid()}});
}

std::string effective_dacl(const KeyInfo& key) {
  // A null list that was set is returned as it is; only a key with no list set gets the default.
  if (key.dacl) return *key.dacl;
  return default_dacl((key.flags & kKeySystemOwned) != 0);
}

bool administrators_granted(const KeyInfo& key, DWORD rights) {
  std::string dacl = effective_dacl(key);
  if (dacl.empty()) return true;
  const std::string admins = administrators_sid();
  const std::string everyone = everyone_sid();
  DWORD granted = 0;
  for (const Ace& ace : read_acl(dacl)) {
    // Inherit-only entries apply to subkeys, not to this key.
    if (ace.flags & INHERIT_ONLY_ACE) continue;
    if (ace.sid != admins && ace.sid != everyone) continue;
    DWORD mask = map_generic(ace.mask);
    // A denial cannot take back what an earlier entry granted. With rights KEY_READ | DELETE,
    // after an allow of KEY_READ, a deny of KEY_READ is passed over but a deny of DELETE returns
    // false.
    if (ace.type == ACCESS_DENIED_ACE_TYPE && (mask & rights & ~granted)) return false;
    if (ace.type == ACCESS_ALLOWED_ACE_TYPE) granted |= mask;
    if ((granted & rights) == rights) return true;
  }
  // Rights that no entry grants are refused: DELETE on a system key's default list ends here, as
  // both matching entries give only KEY_READ.
  return false;
}

LONG read_descriptor(const void* descriptor, SECURITY_INFORMATION info, DescriptorParts& out) {
  out = DescriptorParts{};
  if (!descriptor) return ERROR_INVALID_PARAMETER;
  BYTE revision;
  WORD control;
  // Revision and control have the same offsets in both layouts, so they can be read before the
  // layout is known.
  std::memcpy(&revision, descriptor, 1);
  std::memcpy(&control, static_cast<const char*>(descriptor) + 2, 2);
  if (revision != SECURITY_DESCRIPTOR_REVISION) return ERROR_INVALID_SECURITY_DESCR;

  const void* owner = nullptr;
  const void* dacl = nullptr;
  if (control & SE_SELF_RELATIVE) {
    SECURITY_DESCRIPTOR_RELATIVE rel;
    std::memcpy(&rel, descriptor, sizeof rel);
    const char* base = static_cast<const char*>(descriptor);
    if (rel.Owner) owner = base + rel.Owner;
    if (rel.Dacl) dacl = base + rel.Dacl;
  } else {
    SECURITY_DESCRIPTOR abs;
    std::memcpy(&abs, descriptor, sizeof abs);
    owner = abs.Owner;
    dacl = abs.Dacl;
  }
  if ((info & OWNER_SECURITY_INFORMATION) && owner && sid_length(owner) == 0)
    return ERROR_INVALID_SID;
  if (info & DACL_SECURITY_INFORMATION) {
    // Set before the list is checked, so out is meaningful only with ERROR_SUCCESS.
    out.has_dacl = true;
    // A descriptor without a list, or with a present but null one, grants everyone everything.
    if ((control & SE_DACL_PRESENT) && dacl) {
      size_t n = acl_length(dacl);
      if (n == 0) return ERROR_INVALID_ACL;
      out.dacl.assign(static_cast<const char*>(dacl), n);
    }
  }
  return ERROR_SUCCESS;
}

std::string key_descriptor(const KeyInfo& key, SECURITY_INFORMATION info) {
  bool system_owned = (key.flags & kKeySystemOwned) != 0;
  std::string owner = (info & OWNER_SECURITY_INFORMATION)
                          ? (system_owned ? system_sid() : administrators_sid())
                          : std::string();
  std::string group = (info & GROUP_SECURITY_INFORMATION) ? system_sid() : std::string();
  std::string dacl;
  WORD control = SE_SELF_RELATIVE;
  DWORD dacl_offset = 0;
  std::string out(sizeof(SECURITY_DESCRIPTOR_RELATIVE), '\0');
  if (info & DACL_SECURITY_INFORMATION) {
    control |= SE_DACL_PRESENT;
    dacl = effective_dacl(key);
    // A null list keeps offset 0 with SE_DACL_PRESENT set, which read_descriptor takes as null
    // again. The offset is read before appending, so a real list starts at 20, right after the
    // header.
    if (!dacl.empty()) dacl_offset = static_cast<DWORD>(out.size());
    out += dacl;
  }
  DWORD owner_offset = owner.empty() ? 0 : static_cast<DWORD>(out.size());
  out += owner;
  DWORD group_offset = group.empty() ? 0 : static_cast<DWORD>(out.size());
  out += group;
  put(out, 0, BYTE{SECURITY_DESCRIPTOR_REVISION});
  put(out, 2, control);
  put(out, 4, owner_offset);
  put(out, 8, group_offset);
  put(out, 16, dacl_offset);
  return out;
}

}  // namespace w32::advapi
