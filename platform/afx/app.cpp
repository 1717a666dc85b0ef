/*
 * CWinApp: the one application object, its message loop with idle processing, the document
 * templates, the command line and the per-user profile.
 *
 * With a registry key set the profile lives under
 * HKEY_CURRENT_USER\Software\<key>\<application name>\<section>; without one it is the
 * application's ini file in the Windows folder, as the framework does.
 */
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"
#include "w32/advapi.h"
#include "w32/session.h"
#include "w32/wm.h"

namespace afx {
// Runs the application around one global pointer, which the CWinApp constructor sets and the Afx
// functions read. AfxWinMain needs that object to exist already; it fills in the instance, command
// line and names, then calls InitInstance and, if that succeeds, Run. Run alternates idle work
// with PumpMessage until the quit message and finishes through ExitInstance, which saves the
// recent files. The profile methods choose between registry and ini file by whether
// m_strRegistryKey is empty, so the key has to be set before the first profile call.
CWinApp*& the_app() {
  static CWinApp* app = nullptr;
  return app;
}
}  // namespace afx

CWinApp* AfxGetApp() {
  return afx::the_app();
}
CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}
HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  return app && app->m_hInstance ? app->m_hInstance : ::GetModuleHandleA(nullptr);
}
HINSTANCE AfxGetResourceHandle() {
  return AfxGetInstanceHandle();
}

// An id with no string gives an empty string, which AfxWinMain uses as the sign to fall back on
// the program's file name.
std::string AfxLoadString(UINT id) {
  const char* s = w32::res::find_string(AfxGetResourceHandle(), id);
  return s ? s : "";
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR name) {
  if (name) m_strAppName = name;
  afx::the_app() = this;
}

CWinApp::~CWinApp() {
  // The application owns the templates given to AddDocTemplate, so each must come from new and be
  // added only once.
  for (CDocTemplate* t : m_templates) delete t;
  if (afx::the_app() == this) afx::the_app() = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return 0;
}

// The application's own message map is asked first, then the templates in the order they were
// added; the first one to handle the command ends the search.
BOOL CWinApp::OnCmdMsg(UINT id, int code, void* extra) {
  if (CCmdTarget::OnCmdMsg(id, code, extra)) return TRUE;
  for (CDocTemplate* t : m_templates)
    if (t->OnCmdMsg(id, code, extra)) return TRUE;
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // Each framework window from the target up to its top-level window may take the message.
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
    // GetParent returns the owner for a top-level popup, so the walk stops at the first window
    // that is not a child; otherwise a dialog's keys would also be offered to the window that owns
    // it.
    if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
  }
  // Keys for a window outside the main frame (a modeless tool window) still reach its
  // accelerators.
  if (m_pMainWnd && m_pMainWnd->m_hWnd && msg->hwnd != m_pMainWnd->m_hWnd &&
      !::IsChild(m_pMainWnd->m_hWnd, msg->hwnd) && m_pMainWnd->PreTranslateMessage(msg))
    return TRUE;
  return FALSE;
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
      // SendMessageToDescendants doesn't reach the main window itself, so it gets its own message
      // first.
      m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
  }
  // Run passes counts from 0 upwards, so this is FALSE on the first pass and there is one idle
  // pass per burst of messages. An override that returns TRUE is called again with 1, 2 and so on
  // while the queue stays empty.
  return count < 0;
}

BOOL CWinApp::PumpMessage() {
  // Cleared before each message, so one taken by PreTranslateMessage and never dispatched still
  // counts as a possible change and leads to an idle update.
  m_bDispatchChangedNothing = false;
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
    m_bDispatchChangedNothing = w32::wm::last_dispatch_changed_nothing();
  }
  return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* msg) {
  // The system repeats a mouse move where the mouse already is when windows under it change.
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    // Both the message and the point must match. Two WM_MOUSEMOVE at (10,10) give TRUE and then
    // FALSE, while a WM_NCMOUSEMOVE at the same point counts as new.
    if (msg->message == m_nMsgLast && msg->pt.x == m_ptCursorLast.x &&
        msg->pt.y == m_ptCursorLast.y)
      return FALSE;
    m_ptCursorLast = msg->pt;
    m_nMsgLast = msg->message;
    return TRUE;
  }
  // Painting shows the states rather than changing them; 0x0118 is the system's own timer
  // (the caret's blink). A capture window's preview tick says itself that it changed nothing.
  return msg->message != WM_PAINT && msg->message != 0x0118 && !m_bDispatchChangedNothing;
}

int CWinApp::Run() {
  bool idle = true;
  LONG count = 0;
  for (;;) {
    MSG m;
    // PM_NOREMOVE only looks at the queue; PumpMessage takes the message out. Once idle is false,
    // the loop goes straight to GetMessageA and sleeps there until something arrives.
    while (idle && !::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(count++)) idle = false;
    }
    if (!PumpMessage()) break;
    if (IsIdleMessage(&m_msgCur)) {
      idle = true;
      count = 0;
    }
  }
  return ExitInstance();
}

// ---- profile ----
void CWinApp::SetRegistryKey(LPCSTR key) {
  m_strRegistryKey = key ? key : "";
  // Points into m_strRegistryKey, so it has to be set again whenever that string changes. A null
  // or empty key switches the profile back to the ini file.
  m_pszRegistryKey = m_strRegistryKey.c_str();
}

// With key "K", application "App" and section "Main" the path is Software\K\App\Main; without a
// section it is the application's own key. Reading opens the key with KEY_READ and so never
// creates one. The caller closes the key, and null means that it could not be opened.
HKEY CWinApp::profile_section_key(LPCSTR section, bool create) {
  std::string path = "Software\\" + m_strRegistryKey + "\\" + m_strAppName;
  if (section && *section) path += std::string("\\") + section;
  HKEY key = nullptr;
  LONG r = create ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr)
                  : ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  return r == ERROR_SUCCESS ? key : nullptr;
}

static std::string ini_name(const CWinApp& app) {
  return app.m_strProfileName.empty() ? app.m_strAppName + ".INI" : app.m_strProfileName;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int deflt) {
  if (m_strRegistryKey.empty())
    return ::GetPrivateProfileIntA(section, entry, deflt, ini_name(*this).c_str());
  HKEY key = profile_section_key(section, false);
  if (!key) return static_cast<UINT>(deflt);
  DWORD value = 0, type = 0, size = sizeof value;
  LONG r = ::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  ::RegCloseKey(key);
  // A missing value, one of another type or one longer than four bytes gives the default. A
  // negative number comes back as its unsigned pattern, so -1 returns as 0xFFFFFFFF until the
  // caller converts it to int.
  return (r == ERROR_SUCCESS && type == REG_DWORD) ? value : static_cast<UINT>(deflt);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (m_strRegistryKey.empty())
    return ::WritePrivateProfileStringA(section, entry, std::to_string(value).c_str(),
                                        ini_name(*this).c_str());
  HKEY key = profile_section_key(section, true);
  if (!key) return FALSE;
  DWORD v = static_cast<DWORD>(value);
  LONG r = ::RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  ::RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR deflt) {
  if (m_strRegistryKey.empty()) {
    char buf[4096];
    ::GetPrivateProfileStringA(section, entry, deflt ? deflt : "", buf, sizeof buf,
                               ini_name(*this).c_str());
    return buf;
  }
  HKEY key = profile_section_key(section, false);
  std::string out = deflt ? deflt : "";
  if (!key) return out;
  DWORD type = 0, size = 0;
  // The first query asks only for the type and size, so the buffer fits text of any length, unlike
  // the fixed 4096 bytes of the ini path.
  if (::RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::string v(size, '\0');
    if (::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(v.data()), &size) ==
        ERROR_SUCCESS) {
      // The stored size normally counts the closing null; cutting at the first null keeps it out
      // of the returned string.
      v.resize(std::strlen(v.c_str()));
      out = v;
    }
  }
  ::RegCloseKey(key);
  return out;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (m_strRegistryKey.empty())
    return ::WritePrivateProfileStringA(section, entry, value, ini_name(*this).c_str());
  if (!entry) {
    // A null entry removes the whole section.
    std::string path = "Software\\" + m_strRegistryKey + "\\" + m_strAppName + "\\" + section;
    return ::RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str()) == ERROR_SUCCESS;
  }
  HKEY key = profile_section_key(section, true);
  if (!key) return FALSE;
  // A null value deletes the entry, as WritePrivateProfileStringA does on the ini path, so callers
  // need not know which store is in use.
  LONG r = value ? ::RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                    static_cast<DWORD>(std::strlen(value) + 1))
                 : ::RegDeleteValueA(key, entry);
  ::RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT max_mru) {
  m_nMaxMRU = max_mru;
  m_recentFiles.clear();
  for (UINT i = 1; i <= max_mru; ++i) {
    std::string v = GetProfileString("Recent File List", ("File" + std::to_string(i)).c_str(), "");
    // Empty entries are skipped, so the list has no gaps: with File1 and File3 set, they become
    // the first and second items.
    if (!v.empty()) m_recentFiles.push_back(v);
  }
}

// Moves the path to the front, comparing without regard to case. With room for four, adding "c" to
// A, B, C, D gives c, A, B, D; a new path E would give E, A, B, C. A limit of 0 turns the list
// off.
void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (!path || !*path || m_nMaxMRU == 0) return;
  std::string p = path;
  for (auto it = m_recentFiles.begin(); it != m_recentFiles.end();)
    it = (::lstrcmpiA(it->c_str(), path) == 0) ? m_recentFiles.erase(it) : it + 1;
  m_recentFiles.insert(m_recentFiles.begin(), p);
  if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_nMaxMRU == 0) return;
  for (UINT i = 0; i < m_nMaxMRU; ++i) {
    std::string entry = "File" + std::to_string(i + 1);
    if (i < m_recentFiles.size())
      WriteProfileString("Recent File List", entry.c_str(), m_recentFiles[i].c_str());
  }
}

// ---- documents and the command line ----
void CWinApp::AddDocTemplate(CDocTemplate* t) {
  m_templates.push_back(t);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  if (m_templates.empty()) return nullptr;
  return m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {}

void CWinApp::OnAppExit() {
  // Sends WM_CLOSE rather than ending the loop, so the main window's own close handling decides
  // whether the program ends.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (flag) {
    if (::lstrcmpiA(param, "p") == 0)
      m_nShellCommand = FilePrint;
    else if (::lstrcmpiA(param, "dde") == 0)
      m_nShellCommand = FileDDE;
    else if (::lstrcmpiA(param, "unregserver") == 0 || ::lstrcmpiA(param, "unregister") == 0)
      m_nShellCommand = AppUnregister;
    return;
  }
  // Only the first plain argument becomes the file name. FileOpen replaces just the initial
  // FileNew, so "/p a.avi" and "a.avi /p" both end as FilePrint with the name a.avi.
  if (m_strFileName.empty()) {
    m_strFileName = param;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // The command line after the program's name, split as the platform's C runtime splits it.
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false, any = false;
  for (const char* p = m_lpCmdLine ? m_lpCmdLine : ""; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      // Marks that an argument has begun even if nothing stands between the quotes, so "" is kept
      // as an empty argument while a run of spaces adds none.
      any = true;
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      if (any) args.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += *p;
      any = true;
    }
  }
  if (any) args.push_back(cur);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool flag = !a.empty() && (a[0] == '-' || a[0] == '/');
    // The flag's first character is dropped before the call, so ParseParam sees "p" for both /p
    // and -p. The last parameter is true for the final argument only.
    info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Sent as a command rather than by calling OnFileNew, so a derived application that maps
      // ID_FILE_NEW to its own handler is the one asked. Success is judged by whether a main
      // window exists afterwards.
      OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr);
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
    default:
      return FALSE;
  }
}

HCURSOR CWinApp::LoadCursor(UINT id) const {
  return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    // Calls nest: only the step from 0 to 1 saves the old cursor and only the step back to 0
    // restores it. A surplus -1 is ignored, and 0 shows the wait cursor again while a wait is
    // still running.
    if (m_nWaitCursorCount++ == 0)
      m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  } else if (code < 0) {
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0) ::SetCursor(m_hcurWaitCursorRestore);
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  }
}

int AfxWinMain(int, char**) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // The Linux session's end (a log-out, kill, Ctrl+C) is the platform's session end.
  w32::session::end_on_signals();
  app->m_hInstance = ::GetModuleHandleA(nullptr);
  // The command line after the program's own name.
  const char* cmd = ::GetCommandLineA();
  if (cmd) {
    bool quoted = false;
    // Skips the program's name, where blanks inside quotes don't end it: "C:\My App\a.exe" /p x
    // leaves /p x.
    while (*cmd && (quoted || (*cmd != ' ' && *cmd != '\t'))) {
      if (*cmd == '"') quoted = !quoted;
      ++cmd;
    }
    while (*cmd == ' ' || *cmd == '\t') ++cmd;
  }
  app->m_lpCmdLine = cmd ? cmd : "";
  if (app->m_strAppName.empty()) {
    app->m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    if (app->m_strAppName.empty()) {
      char path[MAX_PATH];
      ::GetModuleFileNameA(nullptr, path, sizeof path);
      const char* name = std::strrchr(path, '\\');
      std::string n = name ? name + 1 : path;
      app->m_strAppName = n.substr(0, n.rfind('.'));
    }
  }
  // Points into m_strAppName, so it is set only after the name has its final value; changing the
  // string later would leave the pointer stale.
  app->m_pszAppName = app->m_strAppName.c_str();
  {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A result as large as the buffer means that the path was cut off, and the name is then left
    // empty. Otherwise C:\Apps\lumora.exe becomes lumora.
    std::string name(path, n < sizeof path ? n : 0);
    size_t cut = name.find_last_of('\\');
    if (cut != std::string::npos) name.erase(0, cut + 1);
    app->m_strExeName = name.substr(0, name.rfind('.'));
    app->m_pszExeName = app->m_strExeName.c_str();
  }
  int result;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    // Run calls ExitInstance itself, so it is called here only when the loop never started; either
    // way it runs once and gives the exit code.
    result = app->ExitInstance();
  } else {
    result = app->Run();
  }
  return result;
}
