/*
 * Security identifiers and access lists as byte layouts: checking, building and reading them.
 *
 * Shared by the descriptor functions callers build their access lists with and by the
 * registry, which stores a key's access list as the bytes of its ACL. Reads go through memcpy:
 * an ACL read back from the database need not be aligned.
 */
#ifndef W32_ADVAPI_SECURITY_PARTS_H
#define W32_ADVAPI_SECURITY_PARTS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "w32/advapi.h"

namespace w32::advapi {

// Bytes of a well-formed SID at p, at most `limit` long; 0 when it is not one.
size_t sid_length(const void* p, size_t limit = SIZE_MAX);
// Bytes of a well-formed ACL at p (its AclSize), at most `limit` long; 0 when it is not one.
size_t acl_length(const void* p, size_t limit = SIZE_MAX);

// The built-in identities of the machine, as SID bytes.
std::string administrators_sid();  // S-1-5-32-544
std::string system_sid();          // S-1-5-18
std::string everyone_sid();        // S-1-1-0

struct Ace {
  BYTE type = ACCESS_ALLOWED_ACE_TYPE;
  BYTE flags = 0;
  DWORD mask = 0;
  std::string sid;
};

std::string build_acl(const std::vector<Ace>& aces);
// The ACEs of a well-formed ACL, in order; ACE types other than allow and deny are skipped.
std::vector<Ace> read_acl(std::string_view acl);

}  // namespace w32::advapi

#endif
