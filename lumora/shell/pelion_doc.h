/*
 * CPelionDoc: lumora's document. It holds no data; it exists for the framework's document
 * commands and carries the path of a file the send-mail command attaches.
 */
#ifndef LUMORA_SHELL_PELION_DOC_H
#define LUMORA_SHELL_PELION_DOC_H

#include "afx/afxwin.h"

class CPelionDoc : public CDocument {
  DECLARE_DYNCREATE(CPelionDoc)

 protected:
  CPelionDoc() = default;

  DECLARE_MESSAGE_MAP()
};

#endif
