/*
 * Menus of the user module: menu bars and pop-up menus built item by item or loaded from
 * resources, the menu bar of a window, pop-up menus tracked at a point, and the item state.
 *
 * The C part is the platform's interface. The C++ part at the end is our own: menu resources
 * as C++ data, registered under their resource ids for LoadMenuA.
 */
#ifndef W32_USER_MENUS_H
#define W32_USER_MENUS_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

W32_BEGIN_C

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L /* last item of a level in a menu template */

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

#ifndef SC_KEYMENU
#define SC_KEYMENU 0xF100
#endif
#define WM_UNINITMENUPOPUP 0x0125
#define MF_ERROR 0xFFFFFFFFu

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;

typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

/* Menu templates (the platform's in-memory form): a header, then items, each a WORD of flags,
   a WORD id unless MF_POPUP, and a zero-terminated UTF-16 text; MF_END closes a level. */
typedef struct {
  WORD versionNumber;
  WORD offset;
} MENUITEMTEMPLATEHEADER;
typedef void MENUTEMPLATEA;
typedef void* LPMENUTEMPLATEA;

W32_API HMENU CreateMenu(void);
W32_API HMENU CreatePopupMenu(void);
W32_API BOOL DestroyMenu(HMENU hMenu);
W32_API BOOL IsMenu(HMENU hMenu);
W32_API BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
W32_API BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                         LPCSTR lpNewItem);
W32_API BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                         LPCSTR lpNewItem);
W32_API BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
W32_API BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
W32_API BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
W32_API DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
W32_API BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
W32_API UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
W32_API int GetMenuItemCount(HMENU hMenu);
W32_API UINT GetMenuItemID(HMENU hMenu, int nPos);
W32_API HMENU GetSubMenu(HMENU hMenu, int nPos);
W32_API int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
W32_API BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);
W32_API BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);
W32_API BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi);
W32_API BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
W32_API UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
W32_API HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
W32_API HMENU LoadMenuIndirectA(const MENUTEMPLATEA* lpMenuTemplate);

W32_API BOOL SetMenu(HWND hWnd, HMENU hMenu);
W32_API HMENU GetMenu(HWND hWnd);
W32_API BOOL DrawMenuBar(HWND hWnd);
W32_API HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
W32_API BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);
W32_API BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
W32_API int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen);

W32_API BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                            const RECT* prcRect);
W32_API BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
W32_API BOOL EndMenu(void);

W32_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>
#include <vector>

namespace w32::menu {

// One item of a menu resource: a command, a separator, or a pop-up with its own items.
// Texts may carry "&" mnemonics and a "\t" before an accelerator's name.
struct Item {
  std::string text;
  UINT id = 0;
  UINT flags = 0;           // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_MENUBARBREAK, MF_HELP ...
  std::vector<Item> items;  // non-empty (or `popup`) makes this a pop-up
  bool popup = false;
};

Item command(std::string text, UINT id, UINT flags = 0);
Item separator();
Item popup(std::string text, std::vector<Item> items, UINT flags = 0);

// The items of a menu bar (or of a menu resource that TrackPopupMenu shows through GetSubMenu).
struct Template {
  std::vector<Item> items;
  // The platform's in-memory form, for LoadMenuIndirectA.
  std::vector<uint8_t> build() const;
};

// Makes a menu resource findable by LoadMenuA (through the module's resources, type RT_MENU)
// under (module, id) in a language, as w32::dlg::register_template does for dialogs.
void register_menu(HINSTANCE module, UINT id, const Template& t, LANGID language = 0);

}  // namespace w32::menu
#endif

#pragma GCC visibility pop

#endif
