/*
 * advapi: the registry and the few security-descriptor services that go with it.
 *
 * The registry lives in the machine directory (registry.db) and is shared by every process of
 * the machine. Key names are case-insensitive and keep the case they were created with. Key
 * deletion follows the emulated platform: on 98 and Me RegDeleteKeyA removes a whole tree, on
 * 2000 it removes only a key without subkeys, and only when the key's access list lets the
 * administrators delete it (keys owned by the system need RegSetKeySecurity first).
 *
 * The security descriptor functions build the absolute descriptors and access lists that
 * RegSetKeySecurity takes; RegGetKeySecurity answers with a self-relative descriptor.
 */
#ifndef W32_ADVAPI_H
#define W32_ADVAPI_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"
#include "winerror.h"

/* Declares the C interface through which programs read and write registry keys and values and
   build the security data that guards a key. Registry work starts from a predefined key or an
   opened one: an open or create call yields an HKEY, the value and enumeration calls take it, and
   RegCloseKey ends its use. Changing a key's access runs in a fixed order: make a SID, initialize
   an ACL, add entries naming the SID, initialize a descriptor, attach the ACL, then pass it to
   RegSetKeySecurity. Registry calls return an error code directly, whereas the descriptor, ACL and
   SID calls mostly return a BOOL. */
W32_BEGIN_C

/* ---- error codes used only by the registry and security services ---- */
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif
#ifndef ERROR_BADKEY
#define ERROR_BADKEY 1010L
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016L
#endif
#ifndef ERROR_INVALID_ACL
#define ERROR_INVALID_ACL 1336L
#endif
#ifndef ERROR_INVALID_SID
#define ERROR_INVALID_SID 1337L
#endif
#ifndef ERROR_INVALID_SECURITY_DESCR
#define ERROR_INVALID_SECURITY_DESCR 1338L
#endif
#ifndef ERROR_ALLOTTED_SPACE_EXCEEDED
#define ERROR_ALLOTTED_SPACE_EXCEEDED 1344L
#endif
#ifndef ERROR_INVALID_SECURITY_INFO
#define ERROR_INVALID_SECURITY_INFO 1783L
#endif

/* ---- predefined keys (sign-extended, as the platform declares them) ---- */
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000006))

/* ---- value types ---- */
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_FULL_RESOURCE_DESCRIPTOR 9
#define REG_RESOURCE_REQUIREMENTS_LIST 10
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

/* ---- key creation options and results ---- */
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_BACKUP_RESTORE 0x00000004L
#define REG_OPTION_OPEN_LINK 0x00000008L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

/* ---- access rights ---- */
#ifndef DELETE
#define DELETE 0x00010000u
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000u
#endif
#ifndef WRITE_DAC
#define WRITE_DAC 0x00040000u
#endif
#ifndef WRITE_OWNER
#define WRITE_OWNER 0x00080000u
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000u
#endif
#ifndef STANDARD_RIGHTS_REQUIRED
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#endif
#ifndef STANDARD_RIGHTS_READ
#define STANDARD_RIGHTS_READ READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_WRITE
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_EXECUTE
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_ALL
#define STANDARD_RIGHTS_ALL 0x001F0000u
#endif
#ifndef ACCESS_SYSTEM_SECURITY
#define ACCESS_SYSTEM_SECURITY 0x01000000u
#endif
#ifndef MAXIMUM_ALLOWED
#define MAXIMUM_ALLOWED 0x02000000u
#endif
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000u
#endif
#ifndef GENERIC_WRITE
#define GENERIC_WRITE 0x40000000u
#endif
#ifndef GENERIC_EXECUTE
#define GENERIC_EXECUTE 0x20000000u
#endif
#ifndef GENERIC_ALL
#define GENERIC_ALL 0x10000000u
#endif

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ \
  ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & (~SYNCHRONIZE))
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & (~SYNCHRONIZE))
#define KEY_EXECUTE ((KEY_READ) & (~SYNCHRONIZE))
#define KEY_ALL_ACCESS                                                           \
  ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | \
    KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &                     \
   (~SYNCHRONIZE))

typedef DWORD ACCESS_MASK;
/* The same type as ACCESS_MASK, so one KEY_* combination serves both as the access asked for when
   opening a key and as the mask stored in an access list entry. */
typedef ACCESS_MASK REGSAM;
typedef ACCESS_MASK* PACCESS_MASK;

/* ---- security descriptors ---- */
typedef DWORD SECURITY_INFORMATION;
typedef DWORD* PSECURITY_INFORMATION;
/* An untyped pointer, because the absolute and the self-relative form both travel through it. The
   compiler cannot tell them apart; the SE_SELF_RELATIVE bit in Control does. */
typedef PVOID PSECURITY_DESCRIPTOR;
/* Untyped as well, so the compiler accepts any object pointer here. A SID varies in length, so
   copy it by GetLengthSid and not by sizeof(SID). */
typedef PVOID PSID;
/* Must stay 16 bits wide and unsigned: SE_SELF_RELATIVE occupies the top bit. */
typedef WORD SECURITY_DESCRIPTOR_CONTROL;
typedef WORD* PSECURITY_DESCRIPTOR_CONTROL;

/* These bits choose the descriptor parts that a RegGetKeySecurity or RegSetKeySecurity call deals
   with, and they combine: owner plus DACL is 0x1 | 0x4 = 0x5. */
#define OWNER_SECURITY_INFORMATION 0x00000001L
#define GROUP_SECURITY_INFORMATION 0x00000002L
#define DACL_SECURITY_INFORMATION 0x00000004L
#define SACL_SECURITY_INFORMATION 0x00000008L

#define SECURITY_DESCRIPTOR_REVISION 1
#define SECURITY_DESCRIPTOR_REVISION1 1
#define SE_OWNER_DEFAULTED 0x0001
#define SE_GROUP_DEFAULTED 0x0002
/* Separates "no DACL given" from "a DACL given that is null". On the platform a present but null
   DACL lets everyone in, while a present DACL with zero entries lets nobody in. */
#define SE_DACL_PRESENT 0x0004
#define SE_DACL_DEFAULTED 0x0008
#define SE_SACL_PRESENT 0x0010
#define SE_SACL_DEFAULTED 0x0020
/* Set when the part fields hold offsets instead of pointers. Test it before reading anything after
   Control. */
#define SE_SELF_RELATIVE 0x8000

typedef struct _SID_IDENTIFIER_AUTHORITY {
  /* Most significant byte first, so { 0, 0, 0, 0, 0, 5 } is authority 5 on hosts of either byte
     order. */
  BYTE Value[6];
} SID_IDENTIFIER_AUTHORITY, *PSID_IDENTIFIER_AUTHORITY;

typedef struct _SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  /* Declared with one element but really SubAuthorityCount long. The length is 8 + 4 * count
     bytes: two sub-authorities need 16 bytes, although sizeof(SID) is 12. */
  DWORD SubAuthority[1];
} SID;

#define SID_REVISION 1
/* Bounds a SID at 8 + 4 * 15 = 68 bytes, which is enough for a fixed buffer. */
#define SID_MAX_SUB_AUTHORITIES 15
/* The outer braces fill the structure and the inner ones its Value array, so these authority
   macros work only as initializers. Define a SID_IDENTIFIER_AUTHORITY variable first and pass its
   address. */
#define SECURITY_NULL_SID_AUTHORITY \
  {                                 \
    { 0, 0, 0, 0, 0, 0 }            \
  }
#define SECURITY_WORLD_SID_AUTHORITY \
  {                                  \
    { 0, 0, 0, 0, 0, 1 }             \
  }
#define SECURITY_LOCAL_SID_AUTHORITY \
  {                                  \
    { 0, 0, 0, 0, 0, 2 }             \
  }
#define SECURITY_CREATOR_SID_AUTHORITY \
  {                                    \
    { 0, 0, 0, 0, 0, 3 }               \
  }
#define SECURITY_NT_AUTHORITY \
  {                           \
    { 0, 0, 0, 0, 0, 5 }      \
  }
#define SECURITY_WORLD_RID 0x00000000L
/* Hexadecimal 12 is 18, so under the NT authority this gives the SID written S-1-5-18. */
#define SECURITY_LOCAL_SYSTEM_RID 0x00000012L
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020L
/* Needs two sub-authorities under the NT authority, the built-in domain first and then this alias:
   0x20 is 32 and 0x220 is 544, giving S-1-5-32-544. */
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220L
#define DOMAIN_ALIAS_RID_USERS 0x00000221L

typedef struct _ACL {
  BYTE AclRevision;
  BYTE Sbz1;
  /* Counts the whole buffer, header and entries together, and as a WORD it cannot exceed 65535. */
  WORD AclSize;
  WORD AceCount;
  WORD Sbz2;
} ACL, *PACL;

#define ACL_REVISION 2
#define ACL_REVISION2 2
#define ACL_REVISION_DS 4

typedef struct _ACE_HEADER {
  BYTE AceType;
  BYTE AceFlags;
  /* The full length of the entry including its SID. Adding it to the entry's address reaches the
     next one, since entries differ in length. */
  WORD AceSize;
} ACE_HEADER, *PACE_HEADER;

#define ACCESS_ALLOWED_ACE_TYPE 0x0
#define ACCESS_DENIED_ACE_TYPE 0x1
/* The inheritance flags are bits in AceFlags. Registry keys are containers, so
   CONTAINER_INHERIT_ACE is the one that passes an entry on to subkeys. */
#define OBJECT_INHERIT_ACE 0x1
#define CONTAINER_INHERIT_ACE 0x2
#define NO_PROPAGATE_INHERIT_ACE 0x4
#define INHERIT_ONLY_ACE 0x8

typedef struct _ACCESS_ALLOWED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
} ACCESS_ALLOWED_ACE, *PACCESS_ALLOWED_ACE;

/* Laid out exactly like the allowed entry, so Header.AceType is the only thing that tells the two
   apart. */
typedef struct _ACCESS_DENIED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
} ACCESS_DENIED_ACE, *PACCESS_DENIED_ACE;

/* The absolute form that InitializeSecurityDescriptor prepares; it points at its parts. */
typedef struct _SECURITY_DESCRIPTOR {
  BYTE Revision;
  BYTE Sbz1;
  /* Sits at offset 2 in both descriptor forms, so it can be read before the form is known. */
  SECURITY_DESCRIPTOR_CONTROL Control;
  /* Here and in the next three fields the descriptor borrows memory, so the SIDs and ACLs must
     outlive it. */
  PSID Owner;
  PSID Group;
  PACL Sacl;
  PACL Dacl;
} SECURITY_DESCRIPTOR, *PISECURITY_DESCRIPTOR;

/* The self-relative form that RegGetKeySecurity returns: offsets from its own start. */
typedef struct _SECURITY_DESCRIPTOR_RELATIVE {
  BYTE Revision;
  BYTE Sbz1;
  SECURITY_DESCRIPTOR_CONTROL Control;
  /* By the platform's convention an offset of zero means the part is absent. The fixed part is 4 +
     4 * 4 = 20 bytes, whatever the pointer size. */
  DWORD Owner;
  DWORD Group;
  DWORD Sacl;
  DWORD Dacl;
} SECURITY_DESCRIPTOR_RELATIVE, *PISECURITY_DESCRIPTOR_RELATIVE;

/* Measures the absolute form, so it grows with the pointer size: 20 bytes with 4-byte pointers, 40
   with 8-byte ones and their padding. */
#define SECURITY_DESCRIPTOR_MIN_LENGTH (sizeof(SECURITY_DESCRIPTOR))

/* Run this before any Set call on a new descriptor, with SECURITY_DESCRIPTOR_REVISION as the
   revision. */
W32_API BOOL WINAPI InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                                 DWORD dwRevision);
W32_API BOOL WINAPI IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor);
W32_API BOOL WINAPI SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                              BOOL bDaclPresent, PACL pDacl, BOOL bDaclDefaulted);
/* Check lpbDaclPresent before using pDacl, which means nothing when no DACL is present. */
W32_API BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                              LPBOOL lpbDaclPresent, PACL* pDacl,
                                              LPBOOL lpbDaclDefaulted);
W32_API BOOL WINAPI SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                               PSID pOwner, BOOL bOwnerDefaulted);
W32_API BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                               PSID* pOwner, LPBOOL lpbOwnerDefaulted);
/* nAclLength is the full size of the caller's buffer and has to leave room for the entries added
   later. */
W32_API BOOL WINAPI InitializeAcl(PACL pAcl, DWORD nAclLength, DWORD dwAclRevision);
W32_API BOOL WINAPI IsValidAcl(PACL pAcl);
W32_API BOOL WINAPI AddAccessAllowedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask,
                                        PSID pSid);
/* Entries are appended and the platform evaluates them in order, so add denials before the
   allowances they should override. */
W32_API BOOL WINAPI AddAccessDeniedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid);
/* Hands back a pointer into the ACL and not a copy, so it is valid only as long as the ACL's
   memory. Read Header.AceType before casting. */
W32_API BOOL WINAPI GetAce(PACL pAcl, DWORD dwAceIndex, LPVOID* pAce);
/* Takes at most eight sub-authorities, one per parameter, although a SID may hold 15. Pass zero
   for those beyond nSubAuthorityCount, and release the result with FreeSid. */
W32_API BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority,
                                             BYTE nSubAuthorityCount, DWORD nSubAuthority0,
                                             DWORD nSubAuthority1, DWORD nSubAuthority2,
                                             DWORD nSubAuthority3, DWORD nSubAuthority4,
                                             DWORD nSubAuthority5, DWORD nSubAuthority6,
                                             DWORD nSubAuthority7, PSID* pSid);
W32_API PVOID WINAPI FreeSid(PSID pSid);
W32_API BOOL WINAPI IsValidSid(PSID pSid);
W32_API DWORD WINAPI GetLengthSid(PSID pSid);
W32_API BOOL WINAPI EqualSid(PSID pSid1, PSID pSid2);

/* ---- the registry ---- */
W32_API LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
W32_API LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                  PHKEY phkResult);
W32_API LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
W32_API LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                    DWORD dwOptions, REGSAM samDesired,
                                    LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                    LPDWORD lpdwDisposition);
W32_API LONG WINAPI RegCloseKey(HKEY hKey);
W32_API LONG WINAPI RegFlushKey(HKEY hKey);
W32_API LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
W32_API LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
/* lpcchName is both input and output: it enters as the buffer size with the terminator and comes
   back as the length without it. Reset it before every call, or a short name shrinks the room for
   the next. Deleting keys while counting dwIndex upwards skips some, because later keys move down. */
W32_API LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                                  LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                                  PFILETIME lpftLastWriteTime);
/* The maximum name lengths leave out the terminator, so allocate one character more. */
W32_API LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass,
                                     LPDWORD lpReserved, LPDWORD lpcSubKeys,
                                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                     LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                     LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                     PFILETIME lpftLastWriteTime);
/* cbData counts bytes, and for string types it includes the terminator: "abc" is stored with 4. */
W32_API LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                   const BYTE* lpData, DWORD cbData);
/* lpcbData carries the buffer size in and the data size out. A null lpData asks for the size
   alone, so a caller can allocate and then call again. */
W32_API LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
W32_API LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
W32_API LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName,
                                  LPDWORD lpcchValueName, LPDWORD lpReserved, LPDWORD lpType,
                                  LPBYTE lpData, LPDWORD lpcbData);
W32_API LONG WINAPI RegSetKeySecurity(HKEY hKey, SECURITY_INFORMATION SecurityInformation,
                                      PSECURITY_DESCRIPTOR pSecurityDescriptor);
/* lpcbSecurityDescriptor likewise carries the buffer size in and the needed size out. The answer
   is one block, so a single allocation holds the descriptor and its parts. */
W32_API LONG WINAPI RegGetKeySecurity(HKEY hKey, SECURITY_INFORMATION SecurityInformation,
                                      PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                      LPDWORD lpcbSecurityDescriptor);

W32_END_C

#pragma GCC visibility pop

#endif
