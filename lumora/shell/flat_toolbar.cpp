/*
 * The flat toolbar; see flat_toolbar.h.
 */
#include "shell/flat_toolbar.h"

// Repaints what lies behind the toolbar after a move. The screen rectangle is converted to the
// parent's client coordinates first, because InvalidateRect expects those.
BEGIN_MESSAGE_MAP(CFlatToolBar, CToolBar)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CFlatToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CToolBar::OnWindowPosChanged(lpwndpos);
  if (lpwndpos->flags & SWP_NOMOVE) return;
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  parent->InvalidateRect(&r, TRUE);
  PostMessage(WM_NCPAINT);
}
