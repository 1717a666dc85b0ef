/*
 * CPelionApp: lumora's application object. It decides which platform family it runs on (the
 * capture driver's description and the still-image formats depend on it), sets up the
 * per-user profile and the single-document template, and lets the framework's default command
 * line processing create the empty document, the main frame and the view.
 */
#ifndef LUMORA_SHELL_PELION_APP_H
#define LUMORA_SHELL_PELION_APP_H

#include "afx/afxwin.h"

class CPelionApp : public CWinApp {
 public:
  CPelionApp();

  // 1 on the NT family, 0 on the Windows 98 and Me platforms.
  int m_bNtPlatform = 1;

  BOOL InitInstance() override;
  void OnAppAbout();

  // Whether a version word of GetVersion belongs to the NT family.
  static int IsNtPlatform(DWORD dwVersion);

  DECLARE_MESSAGE_MAP()
};

// The running program's application object.
CPelionApp* GetPelionApp();

#endif
