/*
 * The viewer's Save As: the offered types (BMP only where the platform's large live pictures
 * cannot be converted), the overwrite question, and the picture moved as BMP or converted to
 * JPEG under the chosen name.
 *
 * Saving the picture onto its own file keeps it: there is nothing to overwrite, and a JPEG
 * written under the source's own name is converted from a moved-aside copy, so the
 * converter's removal of its source never removes the new picture.
 *
 * An existing file that the user agreed to overwrite is moved aside, not deleted, until the
 * new picture is complete under its name: a save that fails (a full disk) puts the old file
 * back and keeps the viewer, its picture still unsaved.
 */
#include "lumora/image/jpeg_writer.h"
#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "stills/bitmap_browser.h"
#include "stills/save_as_dialog.h"
#include "stills/still_files.h"

namespace {

constexpr char kBmpOnly[] = "Bitmap Files (*.BMP) |*.BMP|";
constexpr char kBmpAndJpeg[] = "Bitmap Files (*.BMP) |*.BMP|JPEG Files (*.JPG) |*.JPG||";

bool OffersJpeg() {
  CPelionApp* app = GetPelionApp();
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CView* view = frame ? frame->GetActiveView() : nullptr;
  if (!app || !app->m_bNtPlatform || !view) return true;
  CRect client;
  view->GetClientRect(&client);
  return client.Width() < 640;
}

// Converts the picture onto its own name from a copy moved aside.
void ConvertOntoItself(const std::string& file) {
  const std::string aside = file + ".~";
  ::DeleteFileA(aside.c_str());
  CFile::Rename(file.c_str(), aside.c_str());
  ConvertBmpToJpeg(file.c_str(), aside.c_str());
  // A refused conversion keeps its source: the picture goes back where it was.
  if (StillFileExists(aside)) ::MoveFileA(aside.c_str(), file.c_str());
}

}  // namespace

void CBitmapBrowser::OnSaveAs() {
  const std::string initial = BrowserBmpName(*this);
  CSaveAsDialog dlg(FALSE, "BMP", initial.c_str(), OFN_HIDEREADONLY,
                    OffersJpeg() ? kBmpAndJpeg : kBmpOnly, this);
  if (dlg.DoModal() != IDOK) return;
  const std::string chosen = dlg.GetPathName();
  const bool onto_itself = SameFile(chosen, m_szFileName);
  std::string aside;  // the old file while the new one is written
  if (!onto_itself && StillFileExists(chosen)) {
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    const std::string caption = frame ? frame->ProductCaption() : "";
    if (::MessageBoxA(m_hWnd, AfxLoadString(IDS_OVERWRITE).c_str(), caption.c_str(),
                      MB_ICONWARNING | MB_YESNO) != IDYES)
      return;
    aside = chosen + ".~old";
    ::DeleteFileA(aside.c_str());  // what a save that died left
    // A file the platform will not move is reported by the framework; nothing has changed.
    CFile::Rename(chosen.c_str(), aside.c_str());
  }
  auto put_back = [&] {
    if (!aside.empty()) ::MoveFileA(aside.c_str(), chosen.c_str());
  };
  const bool bmp = dlg.m_ofn.nFilterIndex <= 1;
  if (onto_itself) {
    if (!bmp) ConvertOntoItself(m_szFileName);
  } else if (bmp) {
    if (!::MoveFileA(m_szFileName, chosen.c_str())) {
      const LONG error = static_cast<LONG>(::GetLastError());
      put_back();
      CFileException::ThrowOsError(error, chosen.c_str());
    }
  } else {
    ConvertBmpToJpeg(chosen.c_str(), m_szFileName);
    // The converter keeps the picture when it could not write the JPEG, and has said why.
    if (StillFileExists(m_szFileName)) {
      put_back();
      return;
    }
  }
  if (!aside.empty()) ::DeleteFileA(aside.c_str());
  DestroyWindow();
  ReportEnd();
}
