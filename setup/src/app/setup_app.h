/*
 * The installer's application object: the platform mode, the install or uninstall role chosen
 * by the program's name and command line, and the folder the program was started from (the
 * distribution medium, or the installation folder for the uninstaller).
 */
#ifndef SETUP_APP_SETUP_APP_H
#define SETUP_APP_SETUP_APP_H

#include <string>

#include "afx/afxwin.h"

class CMainFrame;

class CSetupApp : public CWinApp {
 public:
  CSetupApp();
  BOOL InitInstance() override;

  int m_bWin2000 = 0;
  int m_bUninstall = 0;
  char m_szSourceDir[260] = {};

  CMainFrame* Frame() const;

  // 0 = Windows 98 mode, 1 = Windows 2000 mode, from the platform's version word.
  static int ModeOfVersion(DWORD version);
  // The folder of an executable's full path, without a trailing backslash; a drive's root
  // becomes the drive alone ("A:").
  static std::string SourceDirOf(const std::string& exe_path);

 protected:
  // The first uninstall stage: asks, copies the uninstaller into the Windows folder and starts
  // the copy as the second stage. Always ends this process.
  void RunFirstUninstallStage();
};

CSetupApp* SetupApp();

#endif
