/*
 * The document; see pelion_doc.h.
 */
#include "shell/pelion_doc.h"

IMPLEMENT_DYNCREATE(CPelionDoc, CDocument)

BEGIN_MESSAGE_MAP(CPelionDoc, CDocument)
ON_COMMAND(ID_FILE_SEND_MAIL, OnFileSendMail)
END_MESSAGE_MAP()
