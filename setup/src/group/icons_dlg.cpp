/*
 * The icons note; see icons_dlg.h.
 */
#include "group/icons_dlg.h"

#include "res/resource_ids.h"

void CIconsDlg::Show() {
  Create(IDD_ICONS, nullptr);
  CenterWindow();
  ShowWindow(SW_SHOW);
  UpdateWindow();
}
