/*
 * CSaveAsDialog: the file dialog of the viewer's Save As. Picking another file type puts the
 * picture's own name with that type's extension into the name box, so a BMP name never goes
 * out with the JPEG type or the other way round.
 */
#ifndef LUMORA_STILLS_SAVE_AS_DIALOG_H
#define LUMORA_STILLS_SAVE_AS_DIALOG_H

#include <string>

#include "afx/afxdlgs.h"

class CSaveAsDialog : public CFileDialog {
  DECLARE_DYNAMIC(CSaveAsDialog)

 public:
  CSaveAsDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

  void OnTypeChange() override;

 private:
  std::string m_strInitialName;  // the dialog's buffer holds what the user types
};

#endif
