/*
 * The dialog manager and message boxes of the user module: dialog templates in dialog units,
 * modal and modeless dialogs of the class "#32770", dialog navigation (Tab order, groups,
 * default button, Enter and Esc), the dialog-item helpers, and MessageBoxA.
 *
 * The C part is the platform's interface. The C++ part at the end is our own: a builder that
 * writes the platform's in-memory template from C++ data, and the table that makes templates
 * findable by resource id, which the programs' resources use.
 */
#ifndef W32_USER_DIALOGS_H
#define W32_USER_DIALOGS_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

/* ---- dialog styles ---- */
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

/* Window extra bytes a dialog class reserves: message result, dialog procedure, user value. */
#define DLGWINDOWEXTRA 30

/* ---- dialog messages and codes ---- */
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* ---- templates (the platform's in-memory form) ---- */
#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATEA;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATEA;
#pragma pack(pop)

/* ---- dialogs ---- */
W32_API INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
W32_API INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                        HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define DialogBoxA(inst, tmpl, parent, proc) DialogBoxParamA(inst, tmpl, parent, proc, 0L)
#define DialogBoxIndirectA(inst, tmpl, parent, proc) \
  DialogBoxIndirectParamA(inst, tmpl, parent, proc, 0L)
W32_API HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
W32_API HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate,
                                        HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogA(inst, name, parent, proc) CreateDialogParamA(inst, name, parent, proc, 0L)
#define CreateDialogIndirectA(inst, tmpl, parent, proc) \
  CreateDialogIndirectParamA(inst, tmpl, parent, proc, 0L)
W32_API BOOL EndDialog(HWND hDlg, INT_PTR nResult);
W32_API LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
W32_API BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
#define IsDialogMessage IsDialogMessageA

W32_API UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
W32_API BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
W32_API UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
W32_API BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
W32_API BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
W32_API UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
W32_API BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
W32_API LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                    LPARAM lParam);
W32_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
W32_API LONG GetDialogBaseUnits(void);
W32_API HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
W32_API HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

/* ---- message boxes ---- */
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

W32_API int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
W32_API int MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD wLanguageId);
#define MessageBox MessageBoxA

W32_END_C

#ifdef __cplusplus
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace w32::dlg {

// One control of a template. Texts are the A functions' bytes; `text_id` >= 0 stands for an
// ordinal instead of a text (the resource id of an icon or bitmap of a static control).
struct Item {
  std::string cls;  // "Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar" or any
  std::string text;
  int text_id = -1;
  WORD id = 0;
  DWORD style = 0;  // WS_CHILD is always added, WS_VISIBLE unless `hidden`
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  bool hidden = false;
};

struct Template {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string caption;
  std::string font_face = "MS Sans Serif";  // used with DS_SETFONT
  WORD font_size = 8;
  std::string cls;   // empty: "#32770"
  int menu_id = -1;  // a menu resource of the dialog's module, or none
  std::vector<Item> items;

  // The platform's in-memory form (DLGTEMPLATE and its items), ready for the *Indirect*
  // functions. Keep the vector alive while a dialog is being created from it.
  std::vector<uint8_t> build() const;
};

// Controls as the resource compiler's statements make them, with its default styles.
Item push_button(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item def_push_button(std::string text, WORD id, short x, short y, short cx, short cy,
                     DWORD style = 0);
Item check_box(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item auto_check_box(std::string text, WORD id, short x, short y, short cx, short cy,
                    DWORD style = 0);
Item radio_button(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item auto_radio_button(std::string text, WORD id, short x, short y, short cx, short cy,
                       DWORD style = 0);
Item group_box(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item ltext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item ctext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item rtext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item edit_text(WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item combo_box(WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item list_box(WORD id, short x, short y, short cx, short cy, DWORD style = 0);
Item icon(int icon_id, WORD id, short x, short y, DWORD style = 0);
Item control(std::string text, WORD id, std::string cls, DWORD style, short x, short y, short cx,
             short cy, DWORD ex_style = 0);

// Makes a template findable by DialogBoxParamA/CreateDialogParamA (through the module's
// resources, type RT_DIALOG) under (module, id) in a language (a LANGID, w32/resources.h);
// the in-memory form is built once and kept for the life of the process.
void register_template(HINSTANCE module, UINT id, const Template& t, LANGID language = 0);
// The module's template of that name in the machine's language, or null.
const DLGTEMPLATE* find_template(HINSTANCE module, LPCSTR name);

}  // namespace w32::dlg
#endif

#pragma GCC visibility pop

#endif
