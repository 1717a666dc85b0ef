/*
 * The percentage bar of the copy and uninstall dialogs: a grey frame filled from the left in
 * the dialog's colour, the percentage written at its top.
 */
#ifndef SETUP_COPY_PROGRESS_BAR_H
#define SETUP_COPY_PROGRESS_BAR_H

#include "w32/gdi.h"
#include "w32/user.h"

namespace setup {

// The bar's rectangle: the frame control's rectangle in the dialog's client coordinates,
// shrunk by one pixel on every side.
RECT ProgressBarRect(HWND dialog, int frame_id);
void PaintProgressBar(HDC dc, const RECT& bar, int percent, COLORREF fill);

}  // namespace setup

#endif
