/*
 * The main frame; see main_frame.h.
 */
#include "app/main_frame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/install_sequence.h"
#include "app/product.h"
#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "group/uninstall_pages.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"

// Gathers the folders and the copy count, puts up the backdrop window and hands control to one of
// two long sequences. The constructor fills its fields before it calls Create, which runs OnCreate
// before returning. OnCreate builds the title and starts a timer, whose message then starts the
// install or the uninstall sequence from the message loop.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  ::GetWindowsDirectoryA(m_szWinDir, sizeof m_szWinDir);
  ::GetSystemDirectoryA(m_szSysDir, sizeof m_szSysDir);
  const std::string inf = std::string(m_szWinDir) + "\\INF";
  // The last byte is never written, so the zero from the member's initializer ends even a
  // truncated path.
  std::strncpy(m_szInfDir, inf.c_str(), sizeof m_szInfDir - 1);
  m_nCopyCount = static_cast<int>(setup::CopyList().size());

  HBRUSH background = ::CreateSolidBrush(RGB(0, 0, 96));
  LPCSTR cls =
      AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                          background, AfxGetApp()->LoadIcon(IDR_MAINFRAME));
  // With a border of 1 and a screen 1024 wide, the window runs from -1 to 1026, so its side edges
  // fall outside the screen.
  const int b = ::GetSystemMetrics(SM_CXBORDER);
  RECT r{-b, -b, -b + ::GetSystemMetrics(SM_CXSCREEN) + 3 * b,
         -b + ::GetSystemMetrics(SM_CYSCREEN) + 3 * b};
  Create(cls, setup::kBoxCaption, WS_POPUP, r);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  m_font.CreateFont(36, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN, "Times New Roman");
  const std::string inf = std::string(SetupApp()->m_szSourceDir) + "\\ROVEREP.INF";
  ::GetPrivateProfileStringA("Version", "Software", "", m_szVersion, sizeof m_szVersion,
                             inf.c_str());
  std::snprintf(m_szTitle, sizeof m_szTitle, "%s %s Setup.", setup::kProductName, m_szVersion);
  SetTimer(SetupApp()->m_bUninstall ? 102 : 101, 50);
  return 0;
}

void CMainFrame::OnDestroy() {
  CFrameWnd::OnDestroy();
  m_font.DeleteObject();
}

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  HGDIOBJ old = ::SelectObject(dc, m_font);
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::SetBkMode(dc, TRANSPARENT);
  ::TextOutA(dc, 12, 8, m_szTitle, static_cast<int>(std::strlen(m_szTitle)));
  ::SelectObject(dc, old);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  // The sequences run to their end in here; the session's end may have destroyed (and so
  // deleted) this frame by then.
  const HWND own = m_hWnd;
  if (id == 101) {
    // Stopped first: the sequence's modal loops keep dispatching messages, and another tick would
    // start a second sequence inside this one.
    KillTimer(101);
    setup::RunInstallSequence(this);
  } else if (id == 102) {
    KillTimer(102);
    setup::RunUninstallSheet(this);
  }
  if (::IsWindow(own)) CFrameWnd::OnTimer(id);
}
