/*
 * The compression progress dialog; see compress_progress_dlg.h.
 */
#include "mail/compress_progress_dlg.h"

#include <cstring>

#include "w32/user_dialogs.h"
#include "w32/user.h"

// Registers the progress dialog's template in eight languages and runs the dialog without a modal
// loop. Two globals tie it to the running save: the save's progress function writes the percentage
// through the window handle and returns the abort flag, which ends the save once Stop has raised
// it.
HWND g_hCompressDlg = nullptr;
int g_bAbortCompress = 0;

void RegisterCompressProgressTemplate() {
  // The dialog in each language of the product: its label and its button.
  struct Language {
    LANGID id;
    const char* completed;
    const char* stop;
  };
  static const Language kLanguages[] = {
      {0x0409, "Completed:", "Stop"},     {0x0404, "已完成:", "停止"},
      {0x0407, "Fertig:", "Stopp"},       {0x040C, "Terminé :", "Arrêter"},
      {0x0411, "完了:", "停止"},          {0x0416, "Concluído:", "Parar"},
      {0x080A, "Completado:", "Detener"}, {0x0816, "Concluído:", "Parar"},
  };
  for (const Language& l : kLanguages) {
    w32::dlg::Template t;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_BORDER | WS_VISIBLE;
    t.x = 30;
    t.y = 60;
    t.cx = 111;
    t.cy = 45;
    t.items = {
        w32::dlg::ltext("", IDC_PROGRESS_TEXT, 7, 4, 97, 18),
        w32::dlg::ltext(l.completed, 0xFFFF, 7, 26, 44, 8),
        w32::dlg::ltext("0%", IDC_PROGRESS_PERCENT, 52, 26, 22, 8),
        w32::dlg::push_button(l.stop, IDCANCEL, 76, 24, 28, 14),
    };
    // The languages share one template id, so the language id is what tells the entries apart.
    w32::dlg::register_template(nullptr, IDD_COMPRESS_PROGRESS, t, l.id);
  }
}

BOOL CCompressProgressDlg::Show(const std::string& source_name) {
  std::strncpy(m_szSourceName, source_name.c_str(), sizeof m_szSourceName - 1);
  // strncpy leaves no terminator when the name fills the space: a name of 300 characters is cut to
  // 259, and this byte ends it.
  m_szSourceName[sizeof m_szSourceName - 1] = 0;
  m_lpszTemplateName = MAKEINTRESOURCEA(IDD_COMPRESS_PROGRESS);
  HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), m_lpszTemplateName, nullptr, AfxDlgProc,
                                reinterpret_cast<LPARAM>(this));
  if (!h) return FALSE;
  g_hCompressDlg = h;
  return TRUE;
}

BOOL CCompressProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Set here as well as in Show because this runs while CreateDialogParamA is still at work.
  g_hCompressDlg = m_hWnd;
  std::string text = std::string("Now compress the ") + m_szSourceName + " to VMail.AVI.";
  ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_TEXT, text.c_str());
  return TRUE;
}

// A modeless dialog has to be destroyed, not ended, so the base class's handler is not called. The
// save stops only when its progress function next returns the flag; clearing the handle keeps that
// function from addressing the destroyed window.
void CCompressProgressDlg::OnCancel() {
  g_bAbortCompress = 1;
  g_hCompressDlg = nullptr;
  DestroyWindow();
}
