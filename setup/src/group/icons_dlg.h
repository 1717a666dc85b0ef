/*
 * The "Setup is creating icons" note, shown while the group is made.
 */
#ifndef SETUP_GROUP_ICONS_DLG_H
#define SETUP_GROUP_ICONS_DLG_H

#include "afx/afxwin.h"

class CIconsDlg : public CDialog {
 public:
  CIconsDlg() = default;
  // Created modeless and centred.
  void Show();
};

#endif
