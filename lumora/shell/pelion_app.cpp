/*
 * lumora's start-up; see pelion_app.h.
 */
#include "shell/pelion_app.h"

#include "res/register_resources.h"
#include "shell/main_frame.h"
#include "shell/pelion_doc.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"

BEGIN_MESSAGE_MAP(CPelionApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CPelionApp::CPelionApp() {
  // The application title names the profile, and the framework may ask for it before
  // InitInstance runs.
  RegisterLumoraResources();
}

CPelionApp* GetPelionApp() {
  return dynamic_cast<CPelionApp*>(AfxGetApp());
}

int CPelionApp::IsNtPlatform(DWORD v) {
  const DWORD minor = (v >> 8) & 0xFF;
  const DWORD top = v >> 24;
  // Windows 98 reports 4.10 and Windows Me 4.90, both with the high bits of the Windows family.
  if (minor == 10 && top != 5) return 0;
  if (minor == 90 && top == 0xC0) return 0;
  return 1;
}

BOOL CPelionApp::InitInstance() {
  RegisterLumoraResources();
  ResetCaptureState();
  g_nPollCount = 0;
  if (m_strAppName.empty()) {
    m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    m_pszAppName = m_strAppName.c_str();
  }

  m_bNtPlatform = IsNtPlatform(::GetVersion());
  EnableContainment();
  Enable3dControls();

  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPelionDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CPelionView)));

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}
