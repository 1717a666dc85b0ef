/*
 * Start-up of the common controls. Every class of this library is defined in each process the
 * first time any window class is looked up, so the start-up calls only report success.
 */
#include "w32/commctrl.h"

void InitCommonControls(void) {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
