/*
 * Dialogs of the framework: CDialog (modal and modeless, on the platform's dialog manager)
 * and dialog data exchange between controls and members, with the platform's standard prompts
 * when a value does not parse or is out of range. Included by afxwin.h.
 */
#ifndef AFX_AFXDLG_H
#define AFX_AFXDLG_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <string>

#include "w32/user_dialogs.h"

// The framework's standard prompts (string ids of the platform's framework resources).
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_STRING_SIZE 0xF116

class CDataExchange;

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // A modal dialog from an in-memory template (the bytes stay the caller's until it ends).
  INT_PTR DoModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate);
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);
  // Moves the controls' values into the members (TRUE) or back (FALSE); FALSE when a value
  // was refused (the user has been told and the control has the focus).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp = 0;
  LPCSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;
  bool m_bModal = false;

  static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  HWND parent_hwnd() const;
};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;
  // The control the next exchange or validation speaks of.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange: the last control gets the focus (and its text is selected).
  [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);

#pragma GCC visibility pop

#endif
