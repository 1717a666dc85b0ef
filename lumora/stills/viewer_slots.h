/*
 * The main frame's table of snapshot viewers: a viewer opens in the lowest free of its 20
 * slots and is counted there; the end of a viewer (WM_USER+10) frees both again.
 *
 * A viewer whose file could not be opened never shows a window and would never report its
 * end, so its slot and its count are given back at once.
 */
#ifndef LUMORA_STILLS_VIEWER_SLOTS_H
#define LUMORA_STILLS_VIEWER_SLOTS_H

#include <string>

class CBitmapBrowser;
class CMainFrame;

// The lowest free slot, or -1 when all are taken.
int FreeViewerSlot(const CMainFrame& frame);

// Opens a viewer on the file in the lowest free slot and counts it; null when no slot is
// free or the viewer has no window.
CBitmapBrowser* OpenViewerInFreeSlot(CMainFrame& frame, const std::string& file);

#endif
