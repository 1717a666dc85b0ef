/*
 * The snapshot command: the current frame grabbed into a temporary BMP file in the
 * application folder, under the first number whose temporary and final names are both free,
 * and opened in a viewer, where the user decides what becomes of it. A frame the service
 * could not write (a full disk) is told instead.
 */
#include <string>

#include "shell/file_places.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "stills/bitmap_browser.h"
#include "stills/picture_not_written.h"
#include "stills/still_files.h"
#include "stills/viewer_slots.h"
#include "video/capture_state.h"
#include "w32/avicap.h"

namespace {

// The temporary file of snapshot number n: only the prefix's file-name part counts, in the
// pictures' folder.
std::string TemporaryName(const std::string& folder, const std::string& prefix, int n) {
  return folder + "\\" + FileNamePart(prefix + std::to_string(n)) + ".TMP";
}

}  // namespace

void CMainFrame::OnSnapshot() {
  if (!CaptureWindowExists() || m_bCapturing) return;
  if (nBrowserCount >= kBrowserSlots) {
    MessageBox(AfxLoadString(IDS_TOO_MANY_VIEWERS).c_str(), ProductCaption().c_str(),
               MB_ICONWARNING);
    return;
  }
  const std::string& prefix = m_settings.szBmpName;
  // A folder that takes no file would leave the button doing nothing: the user is told instead.
  const std::string folder = PicturesFolder();
  if (!FolderIsWritable(m_hWnd, folder)) return;
  int n = 0;
  std::string temporary;
  for (;; ++n) {
    temporary = TemporaryName(folder, prefix, n);
    if (!StillFileExists(temporary) && !StillFileExists(ReplaceExtension(temporary, ".BMP"))) break;
  }
  if (CaptureWindowExists() && !capFileSaveDIB(g_hCapWnd, temporary.c_str())) {
    // A picture that never reached its file opens no viewer, but the user hears of it.
    TellPictureNotWritten(*this, m_hWnd, temporary, false);
    return;
  }

  if (CBitmapBrowser* browser = OpenViewerInFreeSlot(*this, temporary)) {
    const std::string initial = browser->GetWindowText().substr(0, 31);
    browser->SetWindowText((prefix + std::to_string(n) + ".BMP - by " + initial).c_str());
  }
  SetPaneTextById(ID_INDICATOR_VIEWERS, std::to_string(nBrowserCount));
}
