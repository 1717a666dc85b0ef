/*
 * Command 1009: a file chosen by the user, an AVI recompressed into "VMail.AVI" in the
 * recordings' folder first, opened as the program's document and sent by the document's
 * send-mail command.
 */
#include <string>

#include "afx/afxdlgs.h"
#include "mail/compress_progress_dlg.h"
#include "mail/mail_copy.h"
#include "shell/file_places.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/kernel.h"

namespace {

// Cuts after the last backslash, slash or colon, so "C:clip.avi" gives "clip.avi"; a path ending
// in a separator gives an empty string.
std::string NameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Searches the bare name, so a dot in a folder name does not count. Case is ignored and the last
// dot decides: "a.avi.bmp" is not an AVI.
bool IsAviName(const std::string& path) {
  std::string name = NameOf(path);
  size_t dot = name.rfind('.');
  return dot != std::string::npos && ::lstrcmpiA(name.c_str() + dot, ".AVI") == 0;
}

}  // namespace

void CMainFrame::OnSendMail() {
  // A nested run would reset the abort flag and the dialog handle that the running save still
  // uses.
  if (MailCompressionRunning()) return;
  const std::string initial = NameOf(m_szLastCaptureFile);
  CFileDialog dlg(TRUE, nullptr, initial.c_str(), OFN_HIDEREADONLY,
                  "AVI Files (*.AVI)|*.AVI|Bitmap Files (*.BMP)|*.BMP|All Files (*.*)|*.*||", this);
  if (dlg.DoModal() != IDOK) return;
  const std::string chosen = dlg.GetPathName();
  const std::string mail = InFolder(VideosFolder(), "VMail.AVI");
  std::string attach = chosen;
  if (IsAviName(chosen)) {
    const MailCopy copy =
        CompressToMailFile(chosen, mail, static_cast<CCompressProgressDlg*>(m_pProgressDlg));
    if (copy == MailCopy::Failed)
      MessageBox(AfxLoadString(IDS_COMPRESS_FAILED).c_str(), ProductCaption().c_str(), MB_OK);
    // Told ends here without a message; only a written copy replaces the chosen file as the
    // attachment.
    if (copy != MailCopy::Written) return;
    attach = mail;
  }
  const std::string caption = ProductCaption();
  if (CDocument* doc = AfxGetApp()->OpenDocumentFile(attach.c_str())) {
    SetWindowText(caption.c_str());
    doc->OnFileSendMail();
  }
  // Reached even when the document did not open, so both paths end with the product caption.
  SetWindowText(caption.c_str());
}
