/*
 * The security descriptor, ACL and SID functions that a caller builds RegSetKeySecurity's
 * argument with: InitializeSecurityDescriptor, SetSecurityDescriptorDacl, InitializeAcl,
 * AddAccessAllowedAce, AllocateAndInitializeSid and their companions.
 *
 * They only arrange memory the caller owns (FreeSid's SIDs excepted), so they behave the same
 * in every platform mode. Failures set the thread's last error.
 */
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "advapi/security_parts.h"
#include "w32/advapi.h"
#include "w32/kernel.h"

using namespace w32::advapi;

namespace {

// Fills in and reads descriptors, ACLs and SIDs in place. A caller initializes a descriptor and an
// ACL, appends entries through add_ace, and then attaches the ACL to the descriptor, which keeps
// only the pointer, so the ACL must outlive it. The setters accept only the absolute form, which
// absolute checks; the getters use part to read either form. The ACE functions run acl_length
// before they step through a list, because their own loops do not check entry sizes.
constexpr DWORD kUnknownRevision = 1305;  // ERROR_UNKNOWN_REVISION

// Returns FALSE so that a caller can set the error and leave in one statement. Success leaves the
// last error as it was, except in EqualSid.
BOOL fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// The revision and control of a descriptor of either form, read bytewise: a self-relative
// descriptor may sit in a byte buffer with no particular alignment.
bool read_header(PSECURITY_DESCRIPTOR sd, WORD& control) {
  if (!sd) return false;
  BYTE revision;
  std::memcpy(&revision, sd, 1);
  // Control sits at byte 2 in both forms, so it can be read before the form is known. It is filled
  // in even when the revision is wrong, and callers use it only after a true result.
  std::memcpy(&control, static_cast<char*>(sd) + 2, sizeof control);
  return revision == SECURITY_DESCRIPTOR_REVISION;
}

// The descriptor as the absolute record that the setters change; null for a self-relative one.
PISECURITY_DESCRIPTOR absolute(PSECURITY_DESCRIPTOR sd) {
  WORD control;
  // The self-relative form has 4-byte offsets where the absolute one has pointers, so a setter
  // storing a pointer there would overwrite neighbouring fields.
  if (!read_header(sd, control) || (control & SE_SELF_RELATIVE)) return nullptr;
  return static_cast<PISECURITY_DESCRIPTOR>(sd);
}

// A part of a descriptor in either form: a pointer member of the absolute form, an offset of
// the self-relative one (whose 20 bytes must not be read as the longer absolute record).
void* part(PSECURITY_DESCRIPTOR sd, size_t absolute_offset, size_t relative_offset) {
  WORD control;
  std::memcpy(&control, static_cast<char*>(sd) + 2, sizeof control);
  if (!(control & SE_SELF_RELATIVE)) {
    void* pointer;
    std::memcpy(&pointer, static_cast<char*>(sd) + absolute_offset, sizeof pointer);
    return pointer;
  }
  DWORD offset;
  std::memcpy(&offset, static_cast<char*>(sd) + relative_offset, sizeof offset);
  // Offset 0 means that the part is absent; an offset of 20 means that it starts right after the
  // 20-byte header.
  return offset ? static_cast<char*>(sd) + offset : nullptr;
}

BOOL add_ace(PACL acl, DWORD revision, BYTE type, DWORD mask, PSID sid) {
  // acl_length has checked each entry against AclSize, which the loop below relies on.
  if (!acl || acl_length(acl) == 0) return fail(ERROR_INVALID_ACL);
  if (revision < ACL_REVISION || revision > ACL_REVISION_DS) return fail(kUnknownRevision);
  size_t sid_size = sid_length(sid);
  if (sid_size == 0) return fail(ERROR_INVALID_SID);
  size_t used = sizeof(ACL);
  char* base = reinterpret_cast<char*>(acl);
  // The ACL has no field for its used bytes, so the end is found by adding up the entries: two of
  // 20 bytes give 8 + 40 = 48.
  for (WORD i = 0; i < acl->AceCount; ++i) {
    ACE_HEADER h;
    std::memcpy(&h, base + used, sizeof h);
    used += h.AceSize;
  }
  size_t ace_size = sizeof(ACE_HEADER) + sizeof(DWORD) + sid_size;
  // Tested before any write, so a full ACL stays unchanged. With a 12-byte SID the entry takes 4 +
  // 4 + 12 = 20 bytes, and an ACL of 28 bytes holds exactly one.
  if (used + ace_size > acl->AclSize) return fail(ERROR_ALLOTTED_SPACE_EXCEEDED);
  ACE_HEADER h{type, 0, static_cast<WORD>(ace_size)};
  std::memcpy(base + used, &h, sizeof h);
  std::memcpy(base + used + sizeof h, &mask, sizeof mask);
  std::memcpy(base + used + sizeof h + sizeof mask, sid, sid_size);
  // Counted only once its bytes are in place.
  ++acl->AceCount;
  // The revision only ever rises, to the highest one asked for.
  if (revision > acl->AclRevision) acl->AclRevision = static_cast<BYTE>(revision);
  return TRUE;
}

}  // namespace

BOOL WINAPI InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                         DWORD dwRevision) {
  if (!pSecurityDescriptor) return fail(ERROR_INVALID_PARAMETER);
  if (dwRevision != SECURITY_DESCRIPTOR_REVISION) return fail(kUnknownRevision);
  // Zeroing also clears SE_SELF_RELATIVE, which makes this an absolute descriptor that the setters
  // accept.
  std::memset(pSecurityDescriptor, 0, sizeof(SECURITY_DESCRIPTOR));
  static_cast<PISECURITY_DESCRIPTOR>(pSecurityDescriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
  return TRUE;
}

// Only the revision is checked; the owner and the lists are not looked at.
BOOL WINAPI IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  WORD control;
  return read_header(pSecurityDescriptor, control) ? TRUE : fail(ERROR_INVALID_SECURITY_DESCR);
}

BOOL WINAPI SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, BOOL bDaclPresent,
                                      PACL pDacl, BOOL bDaclDefaulted) {
  PISECURITY_DESCRIPTOR d = absolute(pSecurityDescriptor);
  if (!d) return fail(ERROR_INVALID_SECURITY_DESCR);
  // Here pDacl and bDaclDefaulted are ignored, and no old pointer stays behind.
  if (!bDaclPresent) {
    d->Control &= static_cast<WORD>(~(SE_DACL_PRESENT | SE_DACL_DEFAULTED));
    d->Dacl = nullptr;
    return TRUE;
  }
  d->Control |= SE_DACL_PRESENT;
  if (bDaclDefaulted)
    d->Control |= SE_DACL_DEFAULTED;
  else
    d->Control &= static_cast<WORD>(~SE_DACL_DEFAULTED);
  // A null pDacl is stored with SE_DACL_PRESENT set: a null access list, which is not the same as
  // no list at all.
  d->Dacl = pDacl;
  return TRUE;
}

BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                      LPBOOL lpbDaclPresent, PACL* pDacl, LPBOOL lpbDaclDefaulted) {
  WORD control;
  // Checked before anything is written, so a failed call leaves the outputs alone; read_header
  // catches a null descriptor.
  if (!read_header(pSecurityDescriptor, control) || !lpbDaclPresent || !pDacl)
    return fail(ERROR_INVALID_PARAMETER);
  *lpbDaclPresent = (control & SE_DACL_PRESENT) ? TRUE : FALSE;
  *pDacl =
      *lpbDaclPresent
          ? static_cast<PACL>(part(pSecurityDescriptor, offsetof(SECURITY_DESCRIPTOR, Dacl), 16))
          : nullptr;
  if (lpbDaclDefaulted) *lpbDaclDefaulted = (control & SE_DACL_DEFAULTED) ? TRUE : FALSE;
  return TRUE;
}

BOOL WINAPI SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID pOwner,
                                       BOOL bOwnerDefaulted) {
  PISECURITY_DESCRIPTOR d = absolute(pSecurityDescriptor);
  if (!d) return fail(ERROR_INVALID_SECURITY_DESCR);
  d->Owner = pOwner;
  if (bOwnerDefaulted)
    d->Control |= SE_OWNER_DEFAULTED;
  else
    d->Control &= static_cast<WORD>(~SE_OWNER_DEFAULTED);
  return TRUE;
}

// A descriptor without an owner is no failure: the result is TRUE with a null *pOwner.
BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pOwner,
                                       LPBOOL lpbOwnerDefaulted) {
  WORD control;
  if (!read_header(pSecurityDescriptor, control) || !pOwner) return fail(ERROR_INVALID_PARAMETER);
  *pOwner = part(pSecurityDescriptor, offsetof(SECURITY_DESCRIPTOR, Owner), 4);
  if (lpbOwnerDefaulted) *lpbOwnerDefaulted = (control & SE_OWNER_DEFAULTED) ? TRUE : FALSE;
  return TRUE;
}

BOOL WINAPI InitializeAcl(PACL pAcl, DWORD nAclLength, DWORD dwAclRevision) {
  if (!pAcl) return fail(ERROR_INVALID_PARAMETER);
  if (nAclLength < sizeof(ACL)) return fail(ERROR_INSUFFICIENT_BUFFER);
  // AclSize is a WORD and could not hold more.
  if (nAclLength > 0xffff) return fail(ERROR_INVALID_PARAMETER);
  if (dwAclRevision < ACL_REVISION || dwAclRevision > ACL_REVISION_DS)
    return fail(kUnknownRevision);
  pAcl->AclRevision = static_cast<BYTE>(dwAclRevision);
  pAcl->Sbz1 = 0;
  // Rounded down because acl_length rejects sizes that are not a multiple of 4: 30 becomes 28.
  pAcl->AclSize = static_cast<WORD>(nAclLength & ~3u);
  pAcl->AceCount = 0;
  pAcl->Sbz2 = 0;
  return TRUE;
}

BOOL WINAPI IsValidAcl(PACL pAcl) {
  return acl_length(pAcl) ? TRUE : fail(ERROR_INVALID_ACL);
}

BOOL WINAPI AddAccessAllowedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return add_ace(pAcl, dwAceRevision, ACCESS_ALLOWED_ACE_TYPE, AccessMask, pSid);
}

// Entries are appended in call order; a deny entry is not moved ahead of allow entries already
// there.
BOOL WINAPI AddAccessDeniedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return add_ace(pAcl, dwAceRevision, ACCESS_DENIED_ACE_TYPE, AccessMask, pSid);
}

// The pointer handed out leads into the caller's ACL, not to a copy, so changes through it change
// the ACL.
BOOL WINAPI GetAce(PACL pAcl, DWORD dwAceIndex, LPVOID* pAce) {
  if (!pAce || acl_length(pAcl) == 0) return fail(ERROR_INVALID_PARAMETER);
  if (dwAceIndex >= pAcl->AceCount) return fail(ERROR_INVALID_PARAMETER);
  char* at = reinterpret_cast<char*>(pAcl) + sizeof(ACL);
  // Entries vary in size, so reaching one means stepping over those before it.
  for (DWORD i = 0; i < dwAceIndex; ++i) {
    ACE_HEADER h;
    std::memcpy(&h, at, sizeof h);
    at += h.AceSize;
  }
  *pAce = at;
  return TRUE;
}

BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority,
                                     BYTE nSubAuthorityCount, DWORD nSubAuthority0,
                                     DWORD nSubAuthority1, DWORD nSubAuthority2,
                                     DWORD nSubAuthority3, DWORD nSubAuthority4,
                                     DWORD nSubAuthority5, DWORD nSubAuthority6,
                                     DWORD nSubAuthority7, PSID* pSid) {
  if (!pIdentifierAuthority || !pSid || nSubAuthorityCount > 8)
    return fail(ERROR_INVALID_PARAMETER);
  const DWORD subs[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                         nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
  // Revision, count and authority take 8 bytes and each subauthority 4, so two make 16. Arguments
  // beyond the count are ignored.
  size_t size = 8 + 4 * size_t{nSubAuthorityCount};
  auto* sid = static_cast<BYTE*>(std::malloc(size));
  if (!sid) return fail(ERROR_NOT_ENOUGH_MEMORY);
  sid[0] = SID_REVISION;
  sid[1] = nSubAuthorityCount;
  std::memcpy(sid + 2, pIdentifierAuthority->Value, 6);
  std::memcpy(sid + 8, subs, 4 * size_t{nSubAuthorityCount});
  *pSid = sid;
  return TRUE;
}

// Must be paired with AllocateAndInitializeSid, whose memory comes from malloc. Null is accepted.
PVOID WINAPI FreeSid(PSID pSid) {
  std::free(pSid);
  return nullptr;
}

// Unlike IsValidAcl, a FALSE here does not set the last error.
BOOL WINAPI IsValidSid(PSID pSid) {
  return sid_length(pSid) ? TRUE : FALSE;
}

// Returns 0 for an invalid SID.
DWORD WINAPI GetLengthSid(PSID pSid) {
  return static_cast<DWORD>(sid_length(pSid));
}

BOOL WINAPI EqualSid(PSID pSid1, PSID pSid2) {
  size_t a = sid_length(pSid1), b = sid_length(pSid2);
  if (!a || !b) return fail(ERROR_INVALID_SID);
  // FALSE can mean different or invalid, so the last error is cleared to let a caller tell them
  // apart.
  SetLastError(ERROR_SUCCESS);
  // Comparing lengths first keeps memcmp within the shorter SID.
  return a == b && std::memcmp(pSid1, pSid2, a) == 0 ? TRUE : FALSE;
}
