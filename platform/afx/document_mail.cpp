/*
 * CDocument's send-mail command over Simple MAPI, loaded from MAPI32.DLL on first use.
 *
 * The mail call may run the mail system's own dialogs, so while it runs the program's other
 * top-level windows are disabled: nothing can close the document or start another command
 * under it.
 */
#include <cstring>
#include <vector>

#include "afx/afxwin.h"
#include "w32/machine.h"
#include "w32/mapi.h"

namespace {

// Sends the document as a mail attachment. The send command gets the library's entry point from a
// cached record, picks the document's own file or a temporary copy, and blocks in the mail call
// with the thread's windows disabled. Afterwards it enables those windows again, reports a failure
// and deletes the copy. The cache is emptied when the machine is reopened, so the next send loads
// the library afresh.
struct MailLibrary {
  HMODULE module = nullptr;
  LPMAPISENDMAIL send = nullptr;
  bool tried = false;
};

MailLibrary& mail_library() {
  static MailLibrary lib;
  static bool listening = false;
  if (!listening) {
    // Set before registering, so the listener is added once; its own call to mail_library only
    // fetches the record.
    listening = true;
    // Another machine may have another mail system.
    w32::machine::add_reopen_listener([] {
      MailLibrary& l = mail_library();
      // Freed before the record is reset, which would lose the handle.
      if (l.module) FreeLibrary(l.module);
      l = MailLibrary{};
    });
  }
  return lib;
}

void prompt(UINT id, const char* english) {
  std::string text = AfxLoadString(id);
  AfxMessageBox(text.empty() ? english : text.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

BOOL CALLBACK collect_enabled(HWND h, LPARAM l) {
  // Windows already disabled are left out, so that they are not wrongly enabled after the call.
  if (IsWindowVisible(h) && IsWindowEnabled(h))
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
  return TRUE;
}

}  // namespace

// Creates an empty file, or empties an existing one, and marks the document unmodified.
BOOL CDocument::OnSaveDocument(LPCSTR path) {
  if (!path) return FALSE;
  HANDLE f =
      ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return FALSE;
  ::CloseHandle(f);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnFileSendMail() {
  CWaitCursor wait;
  MailLibrary& lib = mail_library();
  if (!lib.tried) {
    lib.tried = true;
    lib.module = ::LoadLibraryA("MAPI32.DLL");
    if (lib.module)
      if (FARPROC p = ::GetProcAddress(lib.module, "MAPISendMail"))
        std::memcpy(&lib.send, &p, sizeof p);
  }
  if (!lib.module) {
    lib.tried = false;  // the mail system may be installed later
    prompt(AFX_IDP_FAILED_MAPI_LOAD, "Unable to load mail system support.");
    return;
  }
  if (!lib.send) {
    prompt(AFX_IDP_INVALID_MAPI_DLL, "Mail system DLL is invalid.");
    return;
  }

  std::string attach = m_strPathName;
  std::string temp;
  // A saved, unchanged document is attached from its own path; otherwise its present state goes
  // into a temporary file.
  if (attach.empty() || IsModified()) {
    char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
    if (!::GetTempPathA(sizeof folder, folder) || !::GetTempFileNameA(folder, "afx", 0, name) ||
        !OnSaveDocument(name)) {
      // GetTempFileNameA creates the file itself, so a non-empty name means there is one to
      // remove.
      if (*name) ::DeleteFileA(name);
      prompt(AFX_IDP_FAILED_TO_SEND_MAIL, "Send Mail failed to send message.");
      return;
    }
    temp = attach = name;
  }
  // "C:\docs\a.txt" gives "a.txt"; without a separator, npos + 1 is 0 and the whole name is kept.
  std::string display = attach.substr(attach.find_last_of("\\/:") + 1);
  if (!temp.empty() && !m_strTitle.empty()) display = m_strTitle;

  MapiFileDesc file{};
  // This position means the attachment has no place within the message text.
  file.nPosition = static_cast<ULONG>(-1);
  file.lpszPathName = attach.data();
  file.lpszFileName = display.data();
  MapiMessage message{};
  message.nFileCount = 1;
  message.lpFiles = &file;

  CWnd* main = AfxGetMainWnd();
  std::vector<HWND> disabled;
  ::EnumThreadWindows(::GetCurrentThreadId(), collect_enabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND h : disabled) ::EnableWindow(h, FALSE);
  ULONG r = lib.send(0, reinterpret_cast<ULONG_PTR>(main ? main->m_hWnd : nullptr), &message,
                     MAPI_LOGON_UI | MAPI_DIALOG, 0);
  // A window may have been destroyed while the mail dialogs ran.
  for (HWND h : disabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  if (main && ::IsWindow(main->m_hWnd)) ::SetActiveWindow(main->m_hWnd);

  // Cancelling or failing to log on is not reported here.
  if (r != SUCCESS_SUCCESS && r != MAPI_USER_ABORT && r != MAPI_E_LOGON_FAILURE)
    prompt(AFX_IDP_FAILED_TO_SEND_MAIL, "Send Mail failed to send message.");
  if (!temp.empty()) ::DeleteFileA(temp.c_str());
}
