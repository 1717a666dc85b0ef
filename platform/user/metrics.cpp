/*
 * System metrics of the classic look the programs were laid out for: a 1-pixel border,
 * 3-pixel dialog frame, 4-pixel sizing frame, 19-pixel caption and menu bar. The screen size is
 * the machine's (or the display mode the full-screen code switched to).
 */
#include "user/screen.h"
#include "user/window_manager.h"

// Answers size and setting queries with fixed numbers, apart from the screen's width and height,
// which are read afresh on each call. Frame painting and hit testing in nonclient.cpp take their
// widths and heights from here, so a changed value moves both together.
int GetSystemMetrics(int index) {
  int sw = w32::user::screen::width(), sh = w32::user::screen::height();
  switch (index) {
    case SM_CXSCREEN:
      return sw;
    case SM_CYSCREEN:
      return sh;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 19;
    case SM_CXFULLSCREEN:
      return sw;
    case SM_CYFULLSCREEN:
      // The screen's height less one caption: a 600-pixel screen gives 581.
      return sh - 19;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION:
      return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
      return 12;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 18;
    case SM_CXMAXTRACK:
      return sw + 12;
    case SM_CYMAXTRACK:
      return sh + 12;
    case SM_CXMAXIMIZED:
      // As much as a 4-pixel sizing frame on both sides adds to the screen: 800 gives 808.
      return sw + 8;
    case SM_CYMAXIMIZED:
      return sh + 8;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    default:
      // An index not listed gets 0, which a caller can't tell from a real size of zero.
      return 0;
  }
}

UINT GetDoubleClickTime(void) {
  return 500;
}

BOOL SystemParametersInfoA(UINT action, UINT, PVOID param, UINT) {
  // The work area is the whole screen, with nothing taken off for a taskbar. Another action, or a
  // null param, returns FALSE and writes nothing.
  if (action == SPI_GETWORKAREA && param) {
    *static_cast<RECT*>(param) =
        RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  return FALSE;
}

BOOL MessageBeep(UINT) {
  return TRUE;
}
BOOL FlashWindow(HWND hwnd, BOOL) {
  // Nothing is drawn; the result only says whether the handle is a window.
  return IsWindow(hwnd);
}
