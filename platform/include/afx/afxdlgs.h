/*
 * The framework's property sheets and pages (wizard mode) and its common file dialog, over
 * the platform's PropertySheetA and GetOpenFileNameA/GetSaveFileNameA. The objects are bound
 * to their windows while they run, so pages and file dialogs handle their messages in message
 * maps and virtual functions like any dialog. Included by afxext.h.
 */
#ifndef AFX_AFXDLGS_H
#define AFX_AFXDLGS_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

// Either header may come first; afxwin.h brings the rest in order.
#include "afxwin.h"

#include <string>
#include <vector>

#include "w32/commctrl.h"
#include "w32/commdlg.h"
#include "w32/dlgs.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

  PROPSHEETPAGEA m_psp{};

  // What the sheet asks. Next and Back answer 0 to go on, -1 to stay, or a page's template
  // id to go there; the BOOL ones answer TRUE to let the sheet go on.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  // A page is not a dialog of its own: OK and Cancel belong to the sheet.
  void OnOK() override;
  void OnCancel() override;
  INT_PTR DoModal() override { return -1; }

  void SetModified(BOOL bChanged = TRUE);
  void CancelToClose();
  // The sheet this page is on while it runs.
  CPropertySheet* GetSheet() const;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  static INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::string m_strCaption;
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bFirstSetActive = TRUE;
};

class CPropertySheet : public CWnd {
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  PROPSHEETHEADERA m_psh{};

  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  // Posts the button set (PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH) to the running sheet.
  void SetWizardButtons(DWORD dwFlags);
  void SetFinishText(LPCSTR lpszText);
  BOOL PressButton(int nButton);
  // Ends the running sheet with this result, without asking the pages.
  void EndDialog(int nEndID);

  // Runs the sheet; a wizard returns ID_WIZFINISH or IDCANCEL, or what EndDialog was given.
  virtual INT_PTR DoModal();
  BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1),
              DWORD dwExStyle = 0);
  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  static int CALLBACK AfxPropSheetCallback(HWND hWnd, UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGEA> m_pageDescs;
  std::string m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  bool m_bEnded = false;
  int m_nEndID = 0;
  bool m_bModeless = false;
  void BuildPropPageArray();
};

// The base of the framework's common dialogs.
class CCommonDialog : public CDialog {
 public:
  explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  // The common dialog's own buttons end it; its object only watches, so OK and Cancel go on
  // to the dialog unless a message map takes them.
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
    return CWnd::OnCmdMsg(nID, nCode, pExtra);
  }
};

class CFileDialog : public CCommonDialog {
 public:
  // lpszFilter is "name|pattern|name|pattern||", as the framework takes it.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                       LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

  OPENFILENAMEA m_ofn{};

  INT_PTR DoModal() override;
  std::string GetPathName() const;
  std::string GetFileName() const;
  std::string GetFileExt() const;
  std::string GetFileTitle() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  // While the dialog runs: its current folder, a control's text, a hidden control.
  std::string GetFolderPath() const;
  void SetControlText(int nID, LPCSTR lpsz);
  void HideControl(int nID);
  void SetDefExt(LPCSTR lpsz);

  // Calls from the running dialog. OnFileNameOK answers TRUE to refuse the name.
  virtual BOOL OnFileNameOK();
  virtual void OnInitDone();
  virtual void OnFileNameChange();
  virtual void OnFolderChange();
  virtual void OnTypeChange();
  virtual UINT OnShareViolation(LPCSTR lpszPathName);

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  static UINT_PTR CALLBACK AfxFileDlgHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bOpenFileDialog;
  char m_szFileName[MAX_PATH * 2] = {};
  char m_szFileTitle[MAX_PATH] = {};
  std::string m_strFilter;
  std::string m_strDefExt;
  // The window that holds the standard controls: the dialog itself, or the Explorer-style
  // dialog whose child this object's window is.
  HWND dialog_window() const;
};

#pragma GCC visibility pop

#endif
