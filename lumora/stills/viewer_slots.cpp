/*
 * The viewer table; see viewer_slots.h.
 */
#include "stills/viewer_slots.h"

#include "shell/main_frame.h"
#include "stills/bitmap_browser.h"

// Scans the frame's viewer table from slot 0 and gives the first null entry to a newly built
// viewer.
int FreeViewerSlot(const CMainFrame& frame) {
  for (int i = 0; i < kBrowserSlots; ++i)
    if (!frame.pBrowser[i]) return i;
  return -1;
}

CBitmapBrowser* OpenViewerInFreeSlot(CMainFrame& frame, const std::string& file) {
  const int slot = FreeViewerSlot(frame);
  if (slot < 0) return nullptr;
  auto* browser = new CBitmapBrowser(file.c_str(), slot);
  // The table and the count are still untouched here, so only the object needs deleting.
  if (!browser->m_hWnd) {
    delete browser;
    return nullptr;
  }
  frame.pBrowser[slot] = browser;
  ++frame.nBrowserCount;
  return browser;
}
