/*
 * CFileDialog over the platform's Open and Save As dialogs. Its hook binds the object to the
 * dialog's window (in the Explorer style, the child window that the hook and a custom
 * template live in), so the dialog's notifications reach the object's virtual functions:
 * OnTypeChange when the user picks another file type, OnFileNameOK before a name is
 * accepted, and the others. A program may bring a hook of its own instead.
 */
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace {
// The dialog object being run on this thread, for the hook to find.
thread_local CFileDialog* t_running = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CFileDialog, CCommonDialog)
END_MESSAGE_MAP()

CFileDialog::CFileDialog(BOOL open, LPCSTR def_ext, LPCSTR file_name, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(open) {
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = AfxFileDlgHook;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  if (def_ext) m_strDefExt = def_ext;
  if (file_name) std::strncpy(m_szFileName, file_name, sizeof m_szFileName - 1);
  if (filter) {
    // "name|pattern|...||" becomes the platform's zero-separated pairs.
    m_strFilter = filter;
    for (char& c : m_strFilter)
      if (c == '|') c = '\0';
    m_strFilter.push_back('\0');
  }
}

UINT_PTR CALLBACK CFileDialog::AfxFileDlgHook(HWND h, UINT message, WPARAM, LPARAM l) {
  if (message != WM_INITDIALOG) return 0;
  auto* ofn = reinterpret_cast<OPENFILENAMEA*>(l);
  CFileDialog* dlg = t_running;
  if (!dlg && ofn) dlg = reinterpret_cast<CFileDialog*>(ofn->lCustData);
  if (!dlg) return TRUE;
  if (!dlg->m_hWnd) dlg->SubclassWindow(h);
  try {
    return dlg->OnInitDialog();
  } catch (...) {
    return static_cast<UINT_PTR>(afx::report_exception(WM_INITDIALOG));
  }
}

INT_PTR CFileDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_ofn.hInstance = m_ofn.hInstance ? m_ofn.hInstance : AfxGetResourceHandle();
  // A caller may point the dialog at a buffer of its own, which then holds both the initial
  // name and the chosen path.
  if (!m_ofn.lpstrFile || m_ofn.nMaxFile == 0) {
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
  }
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  if (!m_strFilter.empty()) m_ofn.lpstrFilter = m_strFilter.c_str();
  if (!m_strDefExt.empty()) m_ofn.lpstrDefExt = m_strDefExt.c_str();
  if (m_ofn.lpfnHook == AfxFileDlgHook) m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  CFileDialog* outer = t_running;
  t_running = m_ofn.lpfnHook == AfxFileDlgHook ? this : nullptr;
  m_bModal = true;
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  m_bModal = false;
  t_running = outer;
  if (m_hWnd) Detach();
  return ok ? IDOK : IDCANCEL;
}

std::string CFileDialog::GetPathName() const {
  return m_ofn.lpstrFile ? m_ofn.lpstrFile : m_szFileName;
}

std::string CFileDialog::GetFileName() const {
  std::string path = GetPathName();
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const {
  std::string name = GetFileName();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
  std::string name = GetFileName();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

HWND CFileDialog::dialog_window() const {
  if (!m_hWnd) return nullptr;
  return (m_ofn.Flags & OFN_EXPLORER) ? ::GetParent(m_hWnd) : m_hWnd;
}

std::string CFileDialog::GetFolderPath() const {
  HWND dlg = dialog_window();
  if (!dlg) return {};
  if (m_ofn.Flags & OFN_EXPLORER) {
    char buf[MAX_PATH] = {};
    ::SendMessageA(dlg, CDM_GETFOLDERPATH, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  char buf[MAX_PATH] = {};
  ::GetDlgItemTextA(dlg, stc1, buf, sizeof buf);
  return buf;
}

void CFileDialog::SetControlText(int id, LPCSTR text) {
  HWND dlg = dialog_window();
  if (!dlg) return;
  if (m_ofn.Flags & OFN_EXPLORER)
    ::SendMessageA(dlg, CDM_SETCONTROLTEXT, static_cast<WPARAM>(id),
                   reinterpret_cast<LPARAM>(text));
  else
    ::SetDlgItemTextA(dlg, id, text);
}

void CFileDialog::HideControl(int id) {
  HWND dlg = dialog_window();
  if (!dlg) return;
  if (m_ofn.Flags & OFN_EXPLORER)
    ::SendMessageA(dlg, CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
  else
    ::ShowWindow(::GetDlgItem(dlg, id), SW_HIDE);
}

void CFileDialog::SetDefExt(LPCSTR ext) {
  m_strDefExt = ext ? ext : "";
  HWND dlg = dialog_window();
  if (dlg && (m_ofn.Flags & OFN_EXPLORER))
    ::SendMessageA(dlg, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_strDefExt.c_str()));
}

BOOL CFileDialog::OnFileNameOK() {
  return FALSE;
}
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}
UINT CFileDialog::OnShareViolation(LPCSTR) {
  return 0; /* OFN_SHAREWARN */
}

BOOL CFileDialog::OnNotify(WPARAM w, LPARAM l, LRESULT* result) {
  auto* nm = reinterpret_cast<OFNOTIFYA*>(l);
  if (!nm || nm->hdr.code > CDN_FIRST || nm->hdr.code < CDN_LAST)
    return CCommonDialog::OnNotify(w, l, result);
  // The dialog may speak of its own copy of the structure; what it says holds for ours.
  if (nm->lpOFN && nm->lpOFN != &m_ofn) m_ofn.nFilterIndex = nm->lpOFN->nFilterIndex;
  LRESULT r = 0;
  switch (nm->hdr.code) {
    case CDN_INITDONE:
      OnInitDone();
      break;
    case CDN_SELCHANGE:
      OnFileNameChange();
      break;
    case CDN_FOLDERCHANGE:
      OnFolderChange();
      break;
    case CDN_TYPECHANGE:
      OnTypeChange();
      break;
    case CDN_SHAREVIOLATION:
      r = OnShareViolation(nm->pszFile);
      break;
    case CDN_FILEOK:
      r = OnFileNameOK() ? 1 : 0;
      break;
    default:
      return CCommonDialog::OnNotify(w, l, result);
  }
  *result = r;
  if (m_hWnd) ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, r);
  return TRUE;
}

BOOL CFileDialog::OnCommand(WPARAM w, LPARAM l) {
  // The old-style dialog tells of a new file type only by its combo box.
  if (!(m_ofn.Flags & OFN_EXPLORER) && LOWORD(w) == cmb1 && HIWORD(w) == CBN_SELCHANGE) {
    LRESULT sel = ::SendMessageA(reinterpret_cast<HWND>(l), CB_GETCURSEL, 0, 0);
    if (sel >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(sel + 1);
    OnTypeChange();
  }
  return CCommonDialog::OnCommand(w, l);
}
