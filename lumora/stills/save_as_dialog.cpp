/*
 * The viewer's Save As dialog; see save_as_dialog.h.
 */
#include "stills/save_as_dialog.h"

#include "stills/still_files.h"

// Rebuilds the name box from the picture's starting name whenever the file type changes.
IMPLEMENT_DYNAMIC(CSaveAsDialog, CFileDialog)

CSaveAsDialog::CSaveAsDialog(BOOL open, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                             CWnd* parent)
    : CFileDialog(open, defExt, fileName, flags, filter, parent),
      m_strInitialName(fileName ? fileName : "") {}

void CSaveAsDialog::OnTypeChange() {
  // Filter indexes count from 1: entry 1 is BMP, entry 2 turns PIC0.BMP into PIC0.JPG.
  const char* ext = m_ofn.nFilterIndex <= 1 ? ".BMP" : ".JPG";
  const std::string name = ReplaceExtension(FileNamePart(m_strInitialName), ext);
  SetControlText(edt1, name.c_str());
}
