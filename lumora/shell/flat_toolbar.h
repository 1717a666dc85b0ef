/*
 * CFlatToolBar: the main frame's toolbar. A flat, transparent toolbar shows its parent through
 * its background, so when it moves, the part of the parent it now covers is repainted and its
 * own border is drawn again; a pure resize leaves both as they are.
 */
#ifndef LUMORA_SHELL_FLAT_TOOLBAR_H
#define LUMORA_SHELL_FLAT_TOOLBAR_H

#include "afx/afxext.h"
#include "afx/afxwin.h"

class CFlatToolBar : public CToolBar {
 public:
  void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  DECLARE_MESSAGE_MAP()
};

#endif
