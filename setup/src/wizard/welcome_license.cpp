/*
 * The Welcome and licence pages.
 */
#include "afx/afxwin.h"
#include "app/product.h"
#include "res/resource_ids.h"
#include "wizard/wizard_pages.h"

using setup::Format;
using setup::kBrand;
using setup::kProductName;

namespace {

std::string ControlText(CWnd* page, int id) {
  CWnd* c = page->GetDlgItem(id);
  return c ? c->GetWindowText() : std::string();
}

// The control's own text is the template, so format it once: afterwards the placeholders are gone.
void FormatControl(CWnd* page, int id, const char* a, const char* b = "", const char* c = "",
                   const char* d = "") {
  page->SetDlgItemText(id, Format(ControlText(page, id), a, b, c, d).c_str());
}

// Next and Cancel belong to the sheet's window, so a lookup in the page would not find them.
HWND SheetButton(CPropertyPage* page, int id) {
  CPropertySheet* sheet = page->GetSheet();
  return sheet ? ::GetDlgItem(sheet->m_hWnd, id) : nullptr;
}

std::string TextOf(HWND w) {
  // Zeroed, so a null window gives an empty string; longer captions are cut to 127 characters.
  char buf[128] = {};
  if (w) ::GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

}  // namespace

CWelcomeDlg::CWelcomeDlg() : CPropertyPage(IDD_WELCOME) {}

BOOL CWelcomeDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FormatControl(this, IDC_WELCOME_TEXT, kBrand, kProductName, kBrand, kProductName);
  return TRUE;
}

BOOL CWelcomeDlg::OnSetActive() {
  GetSheet()->PostMessage(setup::kSetWizardButtons, 0, setup::kButtonNext);
  return CPropertyPage::OnSetActive();
}

BOOL CWelcomeDlg::OnKillActive() {
  // The licence page sets no buttons itself, so Back and Next are turned on for it here, as this
  // page is left.
  GetSheet()->PostMessage(setup::kSetWizardButtons, 0, setup::kButtonBack | setup::kButtonNext);
  return CPropertyPage::OnKillActive();
}

BOOL CWelcomeDlg::OnQueryCancel() {
  return ConfirmExitSetup(this) ? TRUE : FALSE;
}

CLicenseDlg::CLicenseDlg() : CPropertyPage(IDD_LICENSE) {}

BOOL CLicenseDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  std::string text;
  // The pieces are joined before formatting because arguments are matched by position across the
  // whole text: the company first, then the tag four times.
  for (UINT id = IDS_LICENSE_FIRST; id <= IDS_LICENSE_LAST; ++id) text += AfxLoadString(id);
  text = Format(text, setup::kCompany, setup::kCompanyTag, setup::kCompanyTag, setup::kCompanyTag,
                setup::kCompanyTag);
  SetDlgItemText(IDC_LICENSE_TEXT, text.c_str());
  FormatControl(this, IDC_LICENSE_QUESTION, kProductName);
  return TRUE;
}

BOOL CLicenseDlg::OnSetActive() {
  HWND next = SheetButton(this, IDC_SHEET_NEXT), cancel = SheetButton(this, IDCANCEL);
  // The captions are saved before they are overwritten. Yes is the sheet's Next and No its Cancel,
  // so No leads to OnQueryCancel and its exit question.
  m_strSavedNext = TextOf(next);
  m_strSavedCancel = TextOf(cancel);
  ::SetWindowTextA(next, AfxLoadString(IDS_YES).c_str());
  ::SetWindowTextA(cancel, AfxLoadString(IDS_NO).c_str());
  return CPropertyPage::OnSetActive();
}

// Puts the captions back, or the neighbouring pages would show Yes and No.
BOOL CLicenseDlg::OnKillActive() {
  ::SetWindowTextA(SheetButton(this, IDC_SHEET_NEXT), m_strSavedNext.c_str());
  ::SetWindowTextA(SheetButton(this, IDCANCEL), m_strSavedCancel.c_str());
  return CPropertyPage::OnKillActive();
}

BOOL CLicenseDlg::OnQueryCancel() {
  return ConfirmExitSetup(this) ? TRUE : FALSE;
}
