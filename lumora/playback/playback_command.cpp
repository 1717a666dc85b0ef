/*
 * Command 1007: an AVI file chosen in the Open dialog, which starts with the last capture's
 * path and leaves the chosen path in the same buffer, played in a new playback window in the
 * first free slot. "All Files" lets the program's own MPEG recordings and the files of other
 * programs be chosen too: the media window plays whatever the installed decoders read.
 */
#include "afx/afxdlgs.h"
#include "mail/mail_copy.h"
#include "playback/playback_wnd.h"
#include "shell/main_frame.h"

void CMainFrame::OnPlayback() {
  if (m_bCapturing || MailCompressionRunning()) return;
  CFileDialog dlg(TRUE, "AVI", nullptr, OFN_HIDEREADONLY,
                  "AVI Files (*.AVI)|*.AVI|All Files (*.*)|*.*||", this);
  dlg.m_ofn.lpstrFile = m_szLastCaptureFile;
  dlg.m_ofn.nMaxFile = sizeof m_szLastCaptureFile;
  if (dlg.DoModal() != IDOK) return;
  for (int slot = 0; slot < kPlaybackSlots; ++slot) {
    if (m_pPlaybackWnd[slot]) continue;
    m_pPlaybackWnd[slot] = new CPlaybackWnd(dlg.GetPathName(), slot, this);
    ++m_nPlaybackCount;
    return;
  }
}
