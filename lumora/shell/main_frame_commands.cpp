/*
 * The main frame's commands: the two pop-up menus at their places under the toolbar, exit,
 * help, the enable rules the idle update asks for, and the entry points of the camera
 * commands.
 */
#include <string>

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/restart_preview.h"
#include "w32/winhelp.h"

void CMainFrame::OnOptions() {
  // Just inside the client area's left edge, 2 pixels below the rebar.
  CRect client, rebar;
  GetClientRect(&client);
  ClientToScreen(&client);
  m_wndReBar.GetWindowRect(&rebar);
  m_menuOptions.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, client.left + 2,
                               client.top + rebar.Height() + 2, this);
}

void CMainFrame::OnHelpAbout() {
  // Right-aligned under the end of the button row.
  CRect client, button;
  GetClientRect(&client);
  ClientToScreen(&client);
  m_wndToolBar.GetItemRect(0, &button);
  const int buttons = m_wndToolBar.GetToolBarCtrl().GetButtonCount();
  m_menuHelp.TrackPopupMenu(TPM_RIGHTALIGN | TPM_LEFTBUTTON, client.left + buttons * button.Width(),
                            client.top + button.Height() + 2, this);
}

void CMainFrame::OnExit() {
  ReleaseCaptureWindow();
  OnClose();
}

void CMainFrame::OnHelpContents() {
  // The help file is the program's own path with the extension .HLP.
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, sizeof path);
  std::string help = path;
  const size_t dot = help.rfind('.');
  const size_t slash = help.rfind('\\');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) help.resize(dot);
  help += ".HLP";
  m_strHelpFile = help;
  ::WinHelpA(m_hWnd, m_strHelpFile.c_str(), HELP_CONTENTS, 0);
}

void CMainFrame::OnAbout() {
  SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
}

void CMainFrame::OnPreviewMode() {
  RestartPreview();
}

// ---- enable rules ----
void CMainFrame::OnUpdateOptions(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableOptions);
}
void CMainFrame::OnUpdateFormat(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableFormat);
}
void CMainFrame::OnUpdateCapture(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableCapture);
}
void CMainFrame::OnUpdateSnapshot(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableSnapshot);
}
void CMainFrame::OnUpdatePlayback(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnablePlayback);
}
void CMainFrame::OnUpdateDecrease(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableDecrease);
}
void CMainFrame::OnUpdateIncrease(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableIncrease);
}
void CMainFrame::OnUpdateOthers(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEnableOthers);
}
