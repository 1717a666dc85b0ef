/*
 * dde: the dynamic data exchange management library, client side. The one server a machine
 * has is built in: the program manager ("PROGMAN" service and topic), whose execute commands
 * [CreateGroup], [AddItem] and [DeleteGroup] make program groups of the machine (folders of
 * freedesktop desktop entries under the machine's Start Menu, and with machine.ini's
 * `desktop_menu = export` also in the user's application menu).
 */
#ifndef W32_DDEML_H
#define W32_DDEML_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

typedef struct HCONV__* HCONV;
typedef struct HSZ__* HSZ;
typedef struct HDDEDATA__* HDDEDATA;
typedef struct tagCONVCONTEXT {
  UINT cb;
  UINT wFlags;
  UINT wCountryID;
  int iCodePage;
  DWORD dwLangID;
  DWORD dwSecurity;
} CONVCONTEXT, *PCONVCONTEXT;
typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                        HDDEDATA hData, ULONG_PTR dwData1, ULONG_PTR dwData2);

#define CP_WINANSI 1004
#define APPCMD_CLIENTONLY 0x00000010L
#define XCLASS_FLAGS 0x4000
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define DMLERR_NO_ERROR 0
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_NO_CONV_ESTABLISHED 0x400a
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_UNADVACKTIMEOUT 0x4010

W32_API UINT DdeInitializeA(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
W32_API BOOL DdeUninitialize(DWORD idInst);
W32_API HSZ DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage);
W32_API BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);
W32_API HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
W32_API BOOL DdeDisconnect(HCONV hConv);
W32_API HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem,
                                      UINT wFmt, UINT wType, DWORD dwTimeout, LPDWORD pdwResult);
W32_API UINT DdeGetLastError(DWORD idInst);

W32_END_C

#ifdef __cplusplus
#include <string>
#include <vector>

namespace w32::dde {

// The program manager's answer to one execute string: false when a command is malformed or
// fails; the commands before it have run.
bool progman_execute(const std::string& commands);

// One argument list of a command, split the program manager's way: commas separate,
// double quotes group (and are kept), blanks around an argument go.
std::vector<std::string> split_arguments(const std::string& list);

// The Exec value of a desktop entry that runs `argv` as given: each argument quoted and
// escaped by the desktop entry rules, so blanks, quotes, commas, parentheses, backslashes and
// % survive.
std::string desktop_exec(const std::vector<std::string>& argv);

// Whether program manager groups also go into the user's application menu (machine.ini
// `desktop_menu = export`).
bool exports_to_desktop_menu();

}  // namespace w32::dde
#endif

#pragma GCC visibility pop

#endif
