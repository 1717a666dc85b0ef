/*
 * Resources: string tables, and any other resource data a module carries, looked up by module,
 * type, id and language. Our programs keep their resources as C++ data (one file per language
 * for strings and dialogs) that registers itself here when the module loads; the lookup picks
 * the machine's language and falls back to English, as the platform's resource loader does.
 */
#ifndef W32_RESOURCES_H
#define W32_RESOURCES_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define LANG_JAPANESE 0x11
#define LANG_CHINESE 0x04
#define LANG_PORTUGUESE 0x16
#define LANG_SPANISH 0x0a
#define SUBLANG_DEFAULT 0x01

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

W32_API int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
W32_API LANGID GetUserDefaultLangID(void);
W32_API LANGID GetSystemDefaultLangID(void);
W32_API LCID GetUserDefaultLCID(void);
W32_API LCID GetThreadLocale(void);
W32_API HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
W32_API HRSRC FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
W32_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
W32_API LPVOID LockResource(HGLOBAL hResData);
W32_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

W32_END_C

#ifdef __cplusplus
#include <initializer_list>
#include <string>
#include <utility>

namespace w32::res {

// The module a resource table belongs to: null means the running program.
// A string table of one language: registered once, from a static initialiser of the module.
struct StringEntry {
  UINT id;
  const char* text;
};
void register_strings(HINSTANCE module, LANGID lang, std::initializer_list<StringEntry> table);
void register_strings(HINSTANCE module, LANGID lang, const StringEntry* table, size_t count);

// Raw resource data (dialog templates, menus, accelerators, bitmaps, version blocks) by type and
// id; the bytes stay owned by the caller (static data).
void register_data(HINSTANCE module, LPCSTR type, UINT id, LANGID lang, const void* data,
                   size_t size);

// The string, or null when no table of the module has it in the chosen language or English.
const char* find_string(HINSTANCE module, UINT id);

// The machine's language as a LANGID (machine.ini "language": "en", "de", "zh-TW", ... or a
// number; "auto" follows the host's LC_ALL, LC_MESSAGES or LANG). Another region of one of the
// platform's languages takes that language; any other language is English, said once on
// standard error.
LANGID machine_language();
// The tag of a language the platform has ("en", "de", "zh-TW", "pt-BR" ...).
std::string language_tag(LANGID id);
// The LANGID of a language tag as machine.ini takes it ("auto" follows the host's locale);
// report: whether an unknown language is said on standard error (once per process).
LANGID language_of_tag(const std::string& tag, bool report = true);

}  // namespace w32::res
#endif

#pragma GCC visibility pop

#endif
