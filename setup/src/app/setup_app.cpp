/*
 * Start-up of the installer: platform mode, source folder, role, main frame.
 */
#include "app/setup_app.h"

#include <cstring>

#include "app/main_frame.h"
#include "app/product.h"
#include "group/uninstall_stages.h"
#include "res/register_resources.h"
#include "w32/kernel.h"

// Starts the program and decides which role it plays. InitInstance finds the platform mode and
// source folder, then looks at the executable's name: UNINSTAL without an argument runs the first
// uninstall stage and ends, UNINSTAL with one becomes the hidden uninstaller, and other names
// install. The frame is created last, since its OnCreate reads the source folder and the role.
CSetupApp::CSetupApp() : CWinApp(nullptr) {}

CSetupApp* SetupApp() {
  return static_cast<CSetupApp*>(AfxGetApp());
}

CMainFrame* CSetupApp::Frame() const {
  return static_cast<CMainFrame*>(m_pMainWnd);
}

int CSetupApp::ModeOfVersion(DWORD version) {
  const DWORD minor = (version >> 8) & 0xFF;
  const DWORD top = version >> 24;
  // The minor version is the second-lowest byte. 0xC0000A04 has minor 10 and top byte 0xC0, which
  // gives 0; 0x08930005 has minor 0, which gives 1.
  return (minor == 10 && top != 5) ? 0 : 1;
}

std::string CSetupApp::SourceDirOf(const std::string& exe_path) {
  // Drive and folder, as the C library's path splitting gives them.
  std::string drive, folder;
  std::string rest = exe_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  size_t cut = rest.find_last_of("\\/");
  folder = cut == std::string::npos ? std::string() : rest.substr(0, cut + 1);
  // A lone backslash is kept here and dropped below: "A:\SETUP.EXE" gives "A:\" and then "A:",
  // while "C:\KT\SETUP.EXE" gives "C:\KT" at once.
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::string dir = drive + folder;
  if (dir.size() == 3 && dir[1] == ':' && (dir[2] == '\\' || dir[2] == '/')) dir.resize(2);
  return dir;
}

BOOL CSetupApp::InitInstance() {
  RegisterSetupResources();
  m_bWin2000 = ModeOfVersion(::GetVersion());
  Enable3dControls();

  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir = SourceDirOf(path);
  std::strncpy(m_szSourceDir, dir.c_str(), sizeof m_szSourceDir - 1);

  std::string name = m_pszExeName ? m_pszExeName : "";
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "UNINSTAL") {
    if (!m_lpCmdLine || !*m_lpCmdLine) {
      RunFirstUninstallStage();
      // FALSE ends the program without entering the message loop.
      return FALSE;
    }
    m_bUninstall = 1;
  }

  CMainFrame* frame = new CMainFrame;
  m_pMainWnd = frame;
  frame->ShowWindow(m_bUninstall ? SW_HIDE : SW_SHOWNORMAL);
  frame->UpdateWindow();
  return TRUE;
}

void CSetupApp::RunFirstUninstallStage() {
  char own[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, own, sizeof own);
  setup::FirstUninstallStage(m_szSourceDir, own);
}
