/*
 * The install sequence; see install_sequence.h. Every sheet and dialog is modal, so the whole
 * sequence runs inside the timer message and ends by closing the frame.
 */
#include "app/install_sequence.h"

#include "afx/afxdlgs.h"
#include "app/main_frame.h"
#include "app/product.h"
#include "copy/copy_dlg.h"
#include "group/icons_dlg.h"
#include "group/program_group.h"
#include "registration/still_image_registration.h"
#include "removal/removal.h"
#include "wizard/wizard_pages.h"

namespace setup {

void RunInstallSequence(CMainFrame* frame) {
  // The end of the session (a log-off, or the host's SIGTERM) destroys every window while a
  // step runs, the frame with them, and the frame object deletes itself: after each step only
  // its handle is asked, and a frame that is gone ends the sequence there.
  const HWND own = frame->m_hWnd;
  auto alive = [own] { return ::IsWindow(own) != FALSE; };
  CWelcomeDlg welcome;
  CLicenseDlg license;
  CDestinationDlg destination;
  CPropertySheet sheet(kProductName);
  sheet.SetWizardMode();
  sheet.AddPage(&welcome);
  sheet.AddPage(&license);
  sheet.AddPage(&destination);
  if (sheet.DoModal() == IDOK && alive()) {
    RemoveOlderDriversAtInstall();
    CCopyDlg copy(destination.m_strDestination);
    if (copy.DoModal() == IDOK && alive()) {
      CIconsDlg icons;
      icons.Show();
      const bool grouped = CreateProgramGroup(destination.m_strDestination);
      icons.DestroyWindow();

      // A write the user gave up on ends the install as an aborted copy does: setup never
      // says it has finished when it has not.
      if (grouped && alive()) {
        CCompleteDlg complete;
        CPropertySheet closing(kProductName);
        closing.SetWizardMode();
        if (RegisterStillImageDevice() && alive()) {
          closing.AddPage(&complete);
          closing.DoModal();
        }
      }
    }
  }
  if (alive()) ::PostMessageA(own, WM_CLOSE, 0, 0);
}

}  // namespace setup
