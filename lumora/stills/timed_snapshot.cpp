/*
 * The main frame's side of timed snapshots: command 1038, which opens the dialog, and one
 * picture of a series, grabbed under its series name and shown in a viewer that stores it
 * under its final name four seconds later.
 *
 * With all 20 viewer slots taken a series picture is stored at once without a viewer, so a
 * series never loses a picture nor takes a slot from a picture the user still has to decide
 * on. A picture the capture service could not write stops the series with a message.
 */
#include <string>

#include "shell/main_frame.h"
#include "stills/bitmap_browser.h"
#include "stills/enhance_snapshot_dlg.h"
#include "stills/picture_not_written.h"
#include "stills/viewer_slots.h"
#include "video/capture_state.h"
#include "w32/avicap.h"

void CMainFrame::OnEnhanceSnapshot() {
  SetWindowPos(nullptr, 0, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  CEnhanceSnapshotDlg dlg(this);
  dlg.DoModal();
}

void CMainFrame::TimedSnapshot(const std::string& base, int format) {
  m_bTimedPending = 1;
  m_nTimedFormat = format;
  m_strTimedTarget = base + (format == 0 ? ".jpg" : ".bmp");
  if (CaptureWindowExists() && !capFileSaveDIB(g_hCapWnd, base.c_str())) {
    // The disk is full: the series ends here, told once, rather than going on without
    // pictures.
    m_bTimedPending = 0;
    const bool running = m_bSeriesRunning != 0;
    HWND owner = m_hWnd;
    if (g_pEnhanceSnapshotDlg && g_pEnhanceSnapshotDlg->m_hWnd) {
      g_pEnhanceSnapshotDlg->OnStopSeries();
      owner = g_pEnhanceSnapshotDlg->m_hWnd;
    }
    TellPictureNotWritten(*this, owner, base, running);
    return;
  }
  if (FreeViewerSlot(*this) >= 0) {
    OpenViewerInFreeSlot(*this, base);
    return;
  }
  m_bTimedPending = 0;
  StoreTimedPicture(base, m_strTimedTarget, format);
}
