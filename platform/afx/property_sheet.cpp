/*
 * CPropertySheet and CPropertyPage over the platform's property sheet. The sheet object binds
 * itself to the sheet's window as soon as the window exists (before any page is made), and
 * each page object to its page's window at WM_INITDIALOG, so a page may reach the sheet
 * through its parent from OnInitDialog on. The pages hear the sheet's notifications as the
 * virtual functions of their class.
 */
#include "afx/afxwin.h"
#include "afx/internal.h"

namespace {
// The sheet whose window is being made on this thread.
thread_local CPropertySheet* t_creating_sheet = nullptr;
}  // namespace

// ---- pages ----
BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() {
  // The cast selects the UINT overload; a plain 0 would fit the LPCSTR one equally well and not
  // compile.
  Construct(static_cast<UINT>(0));
}
CPropertyPage::CPropertyPage(UINT id, UINT caption) {
  Construct(id, caption);
}
CPropertyPage::CPropertyPage(LPCSTR name, UINT caption) {
  Construct(name, caption);
}

void CPropertyPage::Construct(UINT id, UINT caption) {
  Construct(MAKEINTRESOURCEA(id), caption);
}

void CPropertyPage::Construct(LPCSTR name, UINT caption) {
  m_lpszTemplateName = name;
  // A resource number travels as a pointer with a value below 65536, and it doubles as the page's
  // help id. A template named by a string leaves the help id alone.
  if (IS_INTRESOURCE(name)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  m_psp = PROPSHEETPAGEA{};
  m_psp.dwSize = sizeof m_psp;
  m_psp.pszTemplate = name;
  m_psp.pfnDlgProc = AfxPropPageDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  // Caption 0 leaves the string empty, and BuildPropPageArray then lets the title come from the
  // dialog template.
  if (caption) m_strCaption = AfxLoadString(caption);
}

// Binds the page object to its window at WM_INITDIALOG, finding it through the lParam that
// BuildPropPageArray stored. Other messages get FALSE here, which leaves them to the default
// dialog handling; the page sees them through its subclassed window.
INT_PTR CALLBACK CPropertyPage::AfxPropPageDlgProc(HWND h, UINT message, WPARAM, LPARAM l) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(l);
  auto* page = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
  if (!page) return TRUE;
  if (!page->m_hWnd) page->SubclassWindow(h);
  try {
    return page->OnInitDialog();
  } catch (...) {
    // The caller is the system's dialog code, which a C++ exception must not unwind through.
    return afx::report_exception(WM_INITDIALOG);
  }
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows OnInitDialog, which has filled the controls already.
  if (m_bFirstSetActive)
    m_bFirstSetActive = FALSE;
  else
    UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
  // FALSE, when the controls' contents fail the exchange, becomes a refusal in OnNotify and keeps
  // the user on this page.
  return UpdateData(TRUE);
}
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() {
  OnCancel();
}
BOOL CPropertyPage::OnQueryCancel() {
  return TRUE;
}
LRESULT CPropertyPage::OnWizardBack() {
  return 0;
}
LRESULT CPropertyPage::OnWizardNext() {
  return 0;
}
BOOL CPropertyPage::OnWizardFinish() {
  return TRUE;
}
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CPropertySheet* CPropertyPage::GetSheet() const {
  // Gives null unless the parent window is bound to a CPropertySheet, which AfxPropSheetCallback
  // does before the pages are made.
  return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::SetModified(BOOL changed) {
  if (HWND sheet = ::GetParent(m_hWnd))
    ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd),
                   0);
}

void CPropertyPage::CancelToClose() {
  if (HWND sheet = ::GetParent(m_hWnd)) ::PostMessageA(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

// Translates each sheet notification into a virtual call and its answer into the value the sheet
// expects. Several answers are inverted: for PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH a
// nonzero result means "refuse", while the virtual functions return TRUE to agree.
BOOL CPropertyPage::OnNotify(WPARAM w, LPARAM l, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(l);
  if (!nm) return FALSE;
  LRESULT r = 0;
  switch (nm->code) {
    case PSN_SETACTIVE:
      r = OnSetActive() ? 0 : -1;
      break;
    case PSN_KILLACTIVE:
      r = OnKillActive() ? FALSE : TRUE;
      break;
    case PSN_APPLY:
      // The refusing value keeps the sheet open with this page in front.
      r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      break;
    case PSN_RESET:
      OnReset();
      break;
    case PSN_QUERYCANCEL:
      r = OnQueryCancel() ? FALSE : TRUE;
      break;
    case PSN_WIZNEXT:
      // Passed on unchanged: 0 moves to the neighbouring page, -1 stays, and another value names
      // the page to go to by its dialog resource.
      r = OnWizardNext();
      break;
    case PSN_WIZBACK:
      r = OnWizardBack();
      break;
    case PSN_WIZFINISH:
      r = OnWizardFinish() ? FALSE : TRUE;
      break;
    case PSN_HELP:
      SendMessage(WM_COMMAND, IDHELP);
      break;
    default:
      return CDialog::OnNotify(w, l, result);
  }
  *result = r;
  // A dialog's answer to WM_NOTIFY is read from DWLP_MSGRESULT, so filling *result alone would not
  // reach the sheet. The test covers a handler that left the page without a window.
  if (m_hWnd) ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, r);
  return TRUE;
}

// ---- sheets ----
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() {
  Construct(static_cast<LPCSTR>(nullptr));
}
CPropertySheet::CPropertySheet(UINT caption, CWnd* parent, UINT select) {
  Construct(caption, parent, select);
}
CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT select) {
  Construct(caption, parent, select);
}
CPropertySheet::~CPropertySheet() {
  // Only a modeless sheet can outlive its creating call with a window; DoModal lets go of its own
  // before returning.
  if (m_hWnd && m_bModeless) DestroyWindow();
}

void CPropertySheet::Construct(UINT caption, CWnd* parent, UINT select) {
  // Must come before the caption is loaded, because this overload resets m_strCaption to empty.
  Construct(static_cast<LPCSTR>(nullptr), parent, select);
  m_strCaption = AfxLoadString(caption);
}

void CPropertySheet::Construct(LPCSTR caption, CWnd* parent, UINT select) {
  m_psh = PROPSHEETHEADERA{};
  m_psh.dwSize = sizeof m_psh;
  m_psh.nStartPage = select;
  m_strCaption = caption ? caption : "";
  m_pParentWnd = parent;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  m_pages.push_back(page);
  if (m_hWnd) {
    BuildPropPageArray();
    // The array was just rebuilt in the order of m_pages, so its last entry describes the page
    // pushed above.
    HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&m_pageDescs.back());
    if (h) SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(h));
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
  int i = GetPageIndex(page);
  if (i >= 0) RemovePage(i);
}

void CPropertySheet::RemovePage(int i) {
  if (i < 0 || i >= GetPageCount()) return;
  // The window's page goes before the vector's, while index i still means the same page in both.
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(i));
  m_pages.erase(m_pages.begin() + i);
}

CPropertyPage* CPropertySheet::GetPage(int i) const {
  return i >= 0 && i < GetPageCount() ? m_pages[static_cast<size_t>(i)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return static_cast<int>(i);
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  // Before the window exists, the start page stands for the active one; SetActivePage writes the
  // same field.
  if (!m_hWnd) return GetPage(static_cast<int>(m_psh.nStartPage));
  HWND page = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  return dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(page));
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  HWND page = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  return static_cast<int>(SendMessage(PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page)));
}

BOOL CPropertySheet::SetActivePage(int i) {
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(i);
    return TRUE;
  }
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(i)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(LPCSTR text, UINT style) {
  m_strCaption = text ? text : "";
  if (style & PSH_PROPTITLE) m_psh.dwFlags |= PSH_PROPTITLE;
  if (m_hWnd) SendMessage(PSM_SETTITLEA, style, reinterpret_cast<LPARAM>(m_strCaption.c_str()));
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  // Posted rather than sent, so a page may call this from OnSetActive and the buttons change once
  // that notification is over.
  if (m_hWnd) PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CPropertySheet::SetFinishText(LPCSTR text) {
  if (m_hWnd) SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CPropertySheet::PressButton(int button) {
  if (!m_hWnd) return FALSE;
  PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
  return TRUE;
}

void CPropertySheet::EndDialog(int id) {
  // Recorded before the window closes, since DoModal prefers m_nEndID to the platform's result.
  // EndDialog(IDOK) on a wizard therefore returns IDOK, where the Finish button would give
  // ID_WIZFINISH.
  m_bEnded = true;
  m_nEndID = id;
  if (!m_hWnd) return;
  if (m_bModeless)
    DestroyWindow();
  else
    ::EndDialog(m_hWnd, id);
}

void CPropertySheet::BuildPropPageArray() {
  m_pageDescs.clear();
  for (CPropertyPage* p : m_pages) {
    // Works on a copy, so the page's own m_psp keeps no instance or title from this run.
    PROPSHEETPAGEA psp = p->m_psp;
    psp.hInstance = AfxGetResourceHandle();
    psp.lParam = reinterpret_cast<LPARAM>(p);
    if (!p->m_strCaption.empty()) {
      psp.dwFlags |= PSP_USETITLE;
      // Points into the page's string, so the page must live and its caption stay unchanged while
      // the descriptions are in use.
      psp.pszTitle = p->m_strCaption.c_str();
    }
    m_pageDescs.push_back(psp);
  }
}

// The platform passes only the window here, so the sheet object is found through t_creating_sheet,
// set just before PropertySheetA on the same thread.
int CALLBACK CPropertySheet::AfxPropSheetCallback(HWND h, UINT message, LPARAM) {
  if (message != PSCB_INITIALIZED) return 0;
  CPropertySheet* sheet = t_creating_sheet;
  // Cleared before OnInitDialog runs, so that a second sheet opened from there can set the
  // variable for itself.
  t_creating_sheet = nullptr;
  if (!sheet || sheet->m_hWnd) return 0;
  sheet->SubclassWindow(h);
  try {
    sheet->OnInitDialog();
  } catch (...) {
    afx::report_exception(WM_INITDIALOG);
  }
  return 0;
}

BOOL CPropertySheet::OnInitDialog() {
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  if (m_hWnd || m_pages.empty()) return -1;
  BuildPropPageArray();
  m_psh.dwSize = sizeof m_psh;
  // An earlier Create may have left PSH_MODELESS in the flags, which would make PropertySheetA
  // return at once.
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_MODELESS) | PSH_PROPSHEETPAGE | PSH_USECALLBACK;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_psh.hwndParent = parent ? parent->m_hWnd : nullptr;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption.c_str();
  m_psh.nPages = static_cast<UINT>(m_pageDescs.size());
  // Taken only when the array is complete, as push_back may move its storage. The vector is a
  // member and so outlasts the call.
  m_psh.ppsp = m_pageDescs.data();
  m_psh.pfnCallback = AfxPropSheetCallback;
  m_bEnded = false;
  m_bModeless = false;
  t_creating_sheet = this;
  INT_PTR r = ::PropertySheetA(&m_psh);
  // Covers a call that failed before the callback could clear the pointer.
  t_creating_sheet = nullptr;
  if (m_hWnd) Detach();
  // The order decides the result: an explicit EndDialog wins, then a failure gives -1, then a
  // positive value becomes ID_WIZFINISH or IDOK, and 0 becomes IDCANCEL.
  if (m_bEnded) return m_nEndID;
  if (r < 0) return -1;
  if (m_psh.dwFlags & PSH_WIZARD) return r > 0 ? ID_WIZFINISH : IDCANCEL;
  return r > 0 ? IDOK : IDCANCEL;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  if (m_hWnd || m_pages.empty()) return FALSE;
  BuildPropPageArray();
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags |= PSH_MODELESS | PSH_PROPSHEETPAGE | PSH_USECALLBACK;
  if (parent) m_pParentWnd = parent;
  m_psh.hwndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption.c_str();
  m_psh.nPages = static_cast<UINT>(m_pageDescs.size());
  m_psh.ppsp = m_pageDescs.data();
  m_psh.pfnCallback = AfxPropSheetCallback;
  m_bEnded = false;
  m_bModeless = true;
  t_creating_sheet = this;
  HWND h = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
  t_creating_sheet = nullptr;
  // A failed call returns -1, which is not null, so the comparison with m_hWnd is what rejects it.
  // It also proves that the callback bound this object to the window.
  return h != nullptr && m_hWnd == h;
}

// TRUE means the sheet has consumed the message, and the caller must not translate or dispatch it
// again.
BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  // A modeless sheet's keyboard goes through the sheet; a modal one has its own loop.
  if (m_bModeless && m_hWnd)
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
  return FALSE;
}
