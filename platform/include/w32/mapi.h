/*
 * mapi: Simple MAPI, the platform's mail interface. Programs load "MAPI32.DLL" with
 * LoadLibraryA and find MAPISendMail with GetProcAddress; the library is built into the
 * platform and delivers where the machine's "mail" setting says:
 *   auto    the desktop's mail composer opens with the attachments (xdg-email);
 *   outbox  a complete MIME message (.eml, attachments in base64) is written into the
 *           machine's outbox folder C:\Outbox, where mail programs can open it;
 *   none    there is no mail system: MAPI32.DLL cannot be loaded.
 */
#ifndef W32_MAPI_H
#define W32_MAPI_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

typedef ULONG_PTR LHANDLE, *LPLHANDLE;
typedef ULONG FLAGS;

typedef struct {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  LPSTR lpszPathName;
  LPSTR lpszFileName; /* the name the recipient sees; null: the path's own name */
  LPVOID lpFileType;
} MapiFileDesc, *lpMapiFileDesc;

typedef struct {
  ULONG ulReserved;
  ULONG ulRecipClass;
  LPSTR lpszName;
  LPSTR lpszAddress;
  ULONG ulEIDSize;
  LPVOID lpEntryID;
} MapiRecipDesc, *lpMapiRecipDesc;

#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2
#define MAPI_BCC 3

typedef struct {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
} MapiMessage, *lpMapiMessage;

#define MAPI_LOGON_UI 0x00000001
#define MAPI_NEW_SESSION 0x00000002
#define MAPI_DIALOG 0x00000008

#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_USER_ABORT MAPI_USER_ABORT
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGON_FAILURE 3
#define MAPI_E_LOGIN_FAILURE MAPI_E_LOGON_FAILURE
#define MAPI_E_DISK_FULL 4
#define MAPI_E_INSUFFICIENT_MEMORY 5
#define MAPI_E_ACCESS_DENIED 6
#define MAPI_E_TOO_MANY_FILES 9
#define MAPI_E_TOO_MANY_RECIPIENTS 10
#define MAPI_E_ATTACHMENT_NOT_FOUND 11
#define MAPI_E_ATTACHMENT_OPEN_FAILURE 12
#define MAPI_E_UNKNOWN_RECIPIENT 14
#define MAPI_E_BAD_RECIPTYPE 15
#define MAPI_E_INVALID_MESSAGE 17

typedef ULONG(WINAPI* LPMAPISENDMAIL)(LHANDLE lhSession, ULONG_PTR ulUIParam,
                                      lpMapiMessage lpMessage, FLAGS flFlags, ULONG ulReserved);

W32_API ULONG WINAPI MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage,
                                  FLAGS flFlags, ULONG ulReserved);

W32_END_C

#ifdef __cplusplus
#include <string>
namespace w32::mapi {
// The machine's "mail" setting: "auto", "outbox" or "none".
std::string delivery();
// The outbox folder, a platform path.
constexpr const char* kOutbox = "C:\\Outbox";
}  // namespace w32::mapi
#endif

#pragma GCC visibility pop

#endif
