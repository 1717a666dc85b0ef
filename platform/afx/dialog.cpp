/*
 * CDialog on the platform's dialog manager. The dialog's window gets the framework's window
 * procedure at WM_INITDIALOG, so its messages reach the object's message map; what the map
 * leaves goes to the dialog class's own procedure (navigation, default button, Enter, Esc).
 */
#include <cstdio>
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"

// Runs a dialog from a template and moves values between its controls and the object's members.
// Every way of starting one passes the object as the init parameter, and AfxDlgProc binds it to
// the window before OnInitDialog loads the controls through UpdateData(FALSE). OK runs the same
// DoDataExchange in the other direction and closes the dialog only if no field fails. A failing
// field shows its message and throws, and UpdateData turns that into FALSE. The message box
// functions these prompts use come last.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT id, CWnd* parent)
    : m_nIDHelp(id), m_lpszTemplateName(MAKEINTRESOURCEA(id)), m_pParentWnd(parent) {}
// Keeps the pointer, not a copy, so the name must stay valid until the dialog is created.
CDialog::CDialog(LPCSTR name, CWnd* parent) : m_lpszTemplateName(name), m_pParentWnd(parent) {}
CDialog::~CDialog() {
  // Only a modeless window is destroyed here; a modal one belongs to the DialogBox call still
  // running.
  if (m_hWnd && !m_bModal) ::DestroyWindow(m_hWnd);
}

HWND CDialog::parent_hwnd() const {
  // A parent given explicitly is used even if it has no window yet; the main window stands in only
  // when none was given.
  if (m_pParentWnd) return m_pParentWnd->m_hWnd;
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : nullptr;
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND h, UINT message, WPARAM, LPARAM l) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dlg = reinterpret_cast<CDialog*>(l);
  if (!dlg) return TRUE;
  // Binding comes before OnInitDialog, which needs m_hWnd to reach the controls.
  if (!dlg->m_hWnd) dlg->SubclassWindow(h);
  try {
    return dlg->OnInitDialog();
  } catch (...) {
    return afx::report_exception(WM_INITDIALOG);
  }
}

INT_PTR CDialog::DoModal() {
  // Set before the call, because OnInitDialog runs inside it and may already call EndDialog, which
  // chooses its way of closing by this flag.
  m_bModal = true;
  INT_PTR r = ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, parent_hwnd(),
                                AfxDlgProc, reinterpret_cast<LPARAM>(this));
  m_bModal = false;
  // The window is gone once the call returns, so a handle still held is dropped and the object can
  // be run again.
  if (m_hWnd) Detach();
  return r;
}

INT_PTR CDialog::DoModalIndirect(LPCDLGTEMPLATEA t) {
  m_bModal = true;
  INT_PTR r = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), t, parent_hwnd(), AfxDlgProc,
                                        reinterpret_cast<LPARAM>(this));
  m_bModal = false;
  if (m_hWnd) Detach();
  return r;
}

BOOL CDialog::Create(UINT id, CWnd* parent) {
  m_lpszTemplateName = MAKEINTRESOURCEA(id);
  m_pParentWnd = parent;
  HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), m_lpszTemplateName, parent_hwnd(),
                                AfxDlgProc, reinterpret_cast<LPARAM>(this));
  // A window alone is not success: the object must also be bound to it, which fails if it already
  // held another handle or lost this one during initialization.
  return h != nullptr && m_hWnd == h;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA t, CWnd* parent) {
  m_pParentWnd = parent;
  HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), t, parent_hwnd(), AfxDlgProc,
                                        reinterpret_cast<LPARAM>(this));
  return h != nullptr && m_hWnd == h;
}

// A modeless dialog has no waiting caller, so its result is dropped and the window is destroyed at
// once.
void CDialog::EndDialog(int result) {
  if (m_bModal)
    ::EndDialog(m_hWnd, result);
  else
    ::DestroyWindow(m_hWnd);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // On a failed exchange the user has already been told and the dialog stays open for correction.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra) {
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  // OK and Cancel, from a button or from Enter and Esc, end the dialog unless a map took them.
  if ((code == CN_COMMAND || code == 0 /* BN_CLICKED */) && extra == nullptr) {
    if (id == IDOK) {
      OnOK();
      return TRUE;
    }
    if (id == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  // A query only asks whether the command has a handler, so it is answered without ending the
  // dialog.
  if (extra == afx::kQueryHandler && (id == IDOK || id == IDCANCEL)) return TRUE;
  return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM w, LPARAM l) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, w, l);
  return ::DefDlgProcA(m_hWnd, message, w, l);
}

namespace {
// Thrown by CDataExchange::Fail to leave DoDataExchange at the first bad field, and caught in
// UpdateData. Fields after it are not exchanged; those before it keep their new values.
struct DataExchangeFailure {};

// Takes the program's string resource, or the fallback if that is empty, and fills in the first %1
// and %2. With "1" and "10" the range text ends "between 1 and 10."
std::string format_prompt(UINT id, const char* fallback, const std::string& a1 = "",
                          const std::string& a2 = "") {
  std::string s = AfxLoadString(id);
  if (s.empty()) s = fallback;
  auto put = [&](const char* mark, const std::string& v) {
    size_t p = s.find(mark);
    if (p != std::string::npos) s.replace(p, 2, v);
  };
  put("%1", a1);
  put("%2", a2);
  return s;
}

// Does not return, since Fail throws; the callers rely on this and have no return of their own
// after it. The box comes first so that the focus moves to the field after it has closed.
void prompt(CDataExchange* dx, const std::string& text) {
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
  dx->Fail();
}
}  // namespace

BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

HWND CDataExchange::PrepareCtrl(int id) {
  // Remembered for Fail and DDV_MaxChars, so a check must directly follow the exchange of its own
  // control.
  m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_bEditLastControl = false;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastControl = true;
  return h;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    // Selects the whole text, so that typing replaces the bad entry.
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailure{};
}

static std::string control_text(HWND h) {
  int n = ::GetWindowTextLengthA(h);
  // One byte more than the length, for the closing zero. The string is then cut to the count
  // really copied, as the reported length may be too large.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = ::GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// The platform's integer parsing for dialog fields: optional blanks and sign, digits, blanks.
static bool parse_int(const std::string& s, long long& out) {
  // " -42 " gives -42. "12a" stops at index 2 of 3 and fails, and so do an empty field, a lone
  // sign and "- 5". The output is written only on success.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  size_t digits = 0;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i++] - '0');
    // Checked at each digit, so v stays far below the long long limit however many digits are
    // typed.
    if (v > 0xFFFFFFFFLL) return false;
    ++digits;
  }
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (!digits || i != s.size()) return false;
  out = neg ? -v : v;
  return true;
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    long long v;
    // The parser accepts magnitudes up to 4294967295, so the signed range is checked here:
    // 3000000000 parses but is refused.
    if (!parse_int(control_text(h), v) || v < INT32_MIN || v > INT32_MAX)
      prompt(dx, format_prompt(AFX_IDP_PARSE_INT, "Please enter an integer."));
    value = static_cast<int>(v);
  } else {
    ::SetWindowTextA(h, std::to_string(value).c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    long long v;
    // The upper end needs no check, as parse_int refuses anything above 0xFFFFFFFF.
    if (!parse_int(control_text(h), v) || v < 0)
      prompt(dx, format_prompt(AFX_IDP_PARSE_INT, "Please enter an integer."));
    value = static_cast<UINT>(v);
  } else {
    ::SetWindowTextA(h, std::to_string(value).c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = control_text(h);
  else
    ::SetWindowTextA(h, value.c_str());
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
  else
    ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The id names the first button of the group, and value is the zero-based place of the checked
// one: with the second of three checked, it is 1. Loading -1 leaves all of them unchecked.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  int index = 0;
  // Stays -1 if no button is checked.
  if (dx->m_bSaveAndValidate) value = -1;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
    // The next window with WS_GROUP starts another group; the first is exempt because it normally
    // carries that style itself.
    if (h != first && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageA(h, BM_GETCHECK, 0, 0)) value = index;
    } else {
      ::SendMessageA(h, BM_SETCHECK, index == value, 0);
    }
  }
}

// Loading selects the first list entry that begins with the value, ignoring case; if there is
// none, the text is set directly.
void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = control_text(h);
  } else if (::SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR) {
    ::SetWindowTextA(h, value.c_str());
  }
}

// An index of -1 means no selection, in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Both ends are allowed. The member already holds the new value when this runs after DDX_Text, so
// a refused number stays in it.
void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) {
  if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
  prompt(dx, format_prompt(AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2.",
                           std::to_string(lo), std::to_string(hi)));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT lo, UINT hi) {
  if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
  prompt(dx, format_prompt(AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2.",
                           std::to_string(lo), std::to_string(hi)));
}

// Loading limits what can be typed; saving checks the length again, in bytes.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int n) {
  if (dx->m_bSaveAndValidate) {
    if (static_cast<int>(value.size()) > n)
      prompt(dx, format_prompt(AFX_IDP_PARSE_STRING_SIZE,
                               "Please enter no more than %1 characters.", std::to_string(n)));
  } else if (dx->m_hWndLastControl) {
    ::SendMessageA(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
  }
}

// ---- message boxes ----
int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  // With a null caption the platform supplies its own error title.
  const char* caption = app && !app->m_strAppName.empty() ? app->m_strAppName.c_str() : nullptr;
  HWND owner = ::GetActiveWindow();
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    owner = main ? main->m_hWnd : nullptr;
  }
  // An icon chosen by the caller is kept.
  if ((type & MB_ICONMASK) == 0) {
    // The framework's defaults: a question for Yes/No boxes, a warning for the rest.
    switch (type & MB_TYPEMASK) {
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONQUESTION;
        break;
      default:
        type |= MB_ICONEXCLAMATION;
        break;
    }
  }
  return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(UINT id, UINT type, UINT) {
  std::string s = AfxLoadString(id);
  return AfxMessageBox(s.c_str(), type);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) {
    CWinApp* app = AfxGetApp();
    // Unlike AfxMessageBox, this adds no icon and is owned by this window.
    caption = app && !app->m_strAppName.empty() ? app->m_strAppName.c_str() : "Error";
  }
  return ::MessageBoxA(m_hWnd, text, caption, type);
}
