/*
 * Security identifiers and access lists as byte layouts; see security_parts.h.
 */
#include "advapi/security_parts.h"

#include <cstring>

namespace w32::advapi {
namespace {

// Measures, builds and takes apart SIDs and ACLs held as raw bytes. sid_length and acl_length
// return a size or 0, and read_acl follows the stored sizes only after acl_length has accepted the
// whole list. make_sid and build_acl work the other way, appending fields in layout order, so the
// order of their append calls is the format.
template <class T>
T load(const void* p, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

template <class T>
void append(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string make_sid(BYTE authority, std::initializer_list<DWORD> subs) {
  std::string s;
  s.push_back(SID_REVISION);
  s.push_back(static_cast<char>(subs.size()));
  // The authority is a 6-byte big-endian number, so a small value goes in the last byte.
  const char auth[6] = {0, 0, 0, 0, 0, static_cast<char>(authority)};
  s.append(auth, 6);
  for (DWORD sub : subs) append(s, sub);
  return s;
}

constexpr size_t kAclHeader = 8;
constexpr size_t kAceFixed = 8;  // header and mask, before the SID

}  // namespace

size_t sid_length(const void* p, size_t limit) {
  if (!p || limit < 8) return 0;
  BYTE revision = load<BYTE>(p, 0);
  BYTE count = load<BYTE>(p, 1);
  if (revision != SID_REVISION || count > SID_MAX_SUB_AUTHORITIES) return 0;
  size_t size = 8 + 4 * size_t{count};
  // Two subauthorities need 16 bytes, so a limit of 12 gives 0.
  return size <= limit ? size : 0;
}

size_t acl_length(const void* p, size_t limit) {
  if (!p || limit < kAclHeader) return 0;
  BYTE revision = load<BYTE>(p, 0);
  WORD size = load<WORD>(p, 2);
  WORD count = load<WORD>(p, 4);
  if (revision < ACL_REVISION || revision > ACL_REVISION_DS) return 0;
  if (size < kAclHeader || size > limit || size % 4 != 0) return 0;
  size_t at = kAclHeader;
  for (WORD i = 0; i < count; ++i) {
    // The 4-byte entry header must fit before its size can be read.
    if (at + 4 > size) return 0;
    WORD ace_size = load<WORD>(p, at + 2);
    // The minimum of 4 also keeps the loop moving; a size of 0 would stay on the same entry.
    if (ace_size < 4 || at + ace_size > size) return 0;
    BYTE type = load<BYTE>(p, at);
    if (type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_DENIED_ACE_TYPE) {
      // The smallest SID has 8 bytes, so these types need at least 16.
      if (ace_size < kAceFixed + 8) return 0;
      const char* sid = static_cast<const char*>(p) + at + kAceFixed;
      if (sid_length(sid, ace_size - kAceFixed) == 0) return 0;
    }
    at += ace_size;
  }
  // The declared size, including free space after the last entry.
  return size;
}

std::string administrators_sid() {
  return make_sid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
}
std::string system_sid() {
  return make_sid(5, {SECURITY_LOCAL_SYSTEM_RID});
}
std::string everyone_sid() {
  return make_sid(1, {SECURITY_WORLD_RID});
}

// The result has no spare room: one entry with a 12-byte SID gives 8 + 20 = 28 bytes. The SIDs are
// taken as given.
std::string build_acl(const std::vector<Ace>& aces) {
  std::string body;
  for (const Ace& ace : aces) {
    append(body, ace.type);
    append(body, ace.flags);
    append(body, static_cast<WORD>(kAceFixed + ace.sid.size()));
    append(body, ace.mask);
    body += ace.sid;
  }
  std::string acl;
  append(acl, BYTE{ACL_REVISION});
  append(acl, BYTE{0});
  append(acl, static_cast<WORD>(kAclHeader + body.size()));
  append(acl, static_cast<WORD>(aces.size()));
  append(acl, WORD{0});
  return acl + body;
}

std::vector<Ace> read_acl(std::string_view acl) {
  std::vector<Ace> out;
  // A malformed ACL gives the same empty list as one without entries.
  if (acl_length(acl.data(), acl.size()) == 0) return out;
  WORD count = load<WORD>(acl.data(), 4);
  size_t at = kAclHeader;
  for (WORD i = 0; i < count; ++i) {
    WORD ace_size = load<WORD>(acl.data(), at + 2);
    Ace ace;
    ace.type = load<BYTE>(acl.data(), at);
    ace.flags = load<BYTE>(acl.data(), at + 1);
    if (ace.type == ACCESS_ALLOWED_ACE_TYPE || ace.type == ACCESS_DENIED_ACE_TYPE) {
      ace.mask = load<DWORD>(acl.data(), at + 4);
      const char* sid = acl.data() + at + kAceFixed;
      // Takes only the SID's own length, leaving out any bytes after it in the entry.
      ace.sid.assign(sid, sid_length(sid, ace_size - kAceFixed));
      out.push_back(std::move(ace));
    }
    // Outside the if, so skipped types are stepped over too.
    at += ace_size;
  }
  return out;
}

}  // namespace w32::advapi
