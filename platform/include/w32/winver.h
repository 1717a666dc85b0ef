/*
 * version: installing files the platform's version-aware way (VerInstallFileA, which expands
 * "SZDD"-compressed sources) and reading the version information that files carry.
 *
 * A file's version information is the platform's VS_VERSIONINFO block. Our ELF programs and
 * libraries carry it in a section of their own (see w32_version_info in CMake), the machine's
 * USER.EXE carries it too; the reader finds the block in any file that holds one.
 */
#ifndef W32_WINVER_H
#define W32_WINVER_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VOS__WINDOWS32 0x00000004u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

/* VerInstallFileA flags and result bits. */
#define VIFF_FORCEINSTALL 0x0001
#define VIFF_DONTDELETEOLD 0x0002
#define VIF_TEMPFILE 0x00000001L
#define VIF_MISMATCH 0x00000002L
#define VIF_SRCOLD 0x00000004L
#define VIF_DIFFLANG 0x00000008L
#define VIF_DIFFCODEPG 0x00000010L
#define VIF_DIFFTYPE 0x00000020L
#define VIF_WRITEPROT 0x00000040L
#define VIF_FILEINUSE 0x00000080L
#define VIF_OUTOFSPACE 0x00000100L
#define VIF_ACCESSVIOLATION 0x00000200L
#define VIF_SHARINGVIOLATION 0x00000400L
#define VIF_CANNOTCREATE 0x00000800L
#define VIF_CANNOTDELETE 0x00001000L
#define VIF_CANNOTRENAME 0x00002000L
#define VIF_CANNOTDELETECUR 0x00004000L
#define VIF_OUTOFMEMORY 0x00008000L
#define VIF_CANNOTREADSRC 0x00010000L
#define VIF_CANNOTREADDST 0x00020000L
#define VIF_BUFFTOOSMALL 0x00040000L
#define VIF_CANNOTLOADLZ32 0x00080000L
#define VIF_CANNOTLOADCABINET 0x00100000L

W32_API DWORD VerInstallFileA(DWORD uFlags, LPCSTR szSrcFileName, LPCSTR szDestFileName,
                              LPCSTR szSrcDir, LPCSTR szDestDir, LPCSTR szCurDir, LPSTR szTmpFile,
                              PUINT puTmpFileLen);
W32_API DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
W32_API BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
W32_API BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);

W32_END_C

#ifdef __cplusplus
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace w32::version {

// What a version block says: the numbers, one language and code page, and its strings
// ("CompanyName", "FileDescription", "FileVersion", "ProductName", ...).
struct Description {
  WORD file_version[4] = {1, 0, 0, 0};
  WORD product_version[4] = {1, 0, 0, 0};
  DWORD file_type = VFT_APP;
  WORD language = 0x0409;
  WORD code_page = 1252;
  std::vector<std::pair<std::string, std::string>> strings;  // UTF-8 texts
};

// The platform's VS_VERSIONINFO block (UTF-16 keys and strings) for a description.
std::vector<uint8_t> build_block(const Description& d);

// The version block a file holds, or empty.
std::vector<uint8_t> find_block(const std::filesystem::path& host_file);
// A string of the block's first translation ("ProductName", "InternalName", ...), or empty.
std::string block_string(const std::vector<uint8_t>& block, const char* key);

// The result bits VerInstallFileA reports for a host errno met while writing the target.
DWORD install_failure_bits(int err);

// Expands an "SZDD" file into another (0 or an errno; EINVAL for a damaged source). A file
// without the SZDD header is copied as it is.
int expand_file(const std::filesystem::path& from, const std::filesystem::path& to);
bool is_szdd(const std::filesystem::path& file);

}  // namespace w32::version
#endif

#pragma GCC visibility pop

#endif
