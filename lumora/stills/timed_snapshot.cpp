/*
 * The main frame's side of timed snapshots: command 1038, which opens the dialog, and one
 * picture of a series, grabbed under its series name and shown in a viewer that stores it
 * under its final name four seconds later.
 *
 * With all 20 viewer slots taken a series picture is stored at once without a viewer, so a
 * series never loses a picture nor takes a slot from a picture the user still has to decide
 * on.
 */
#include <string>

#include "shell/main_frame.h"
#include "stills/bitmap_browser.h"
#include "stills/enhance_snapshot_dlg.h"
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
  if (CaptureWindowExists()) capFileSaveDIB(g_hCapWnd, base.c_str());
  if (FreeViewerSlot(*this) >= 0) {
    OpenViewerInFreeSlot(*this, base);
    return;
  }
  m_bTimedPending = 0;
  StoreTimedPicture(base, m_strTimedTarget, format);
}
