/*
 * Menus as the user module keeps them: a table of menu handles, each a list of items (text,
 * command id or sub-menu, type and state). Shared by the menu functions, the menu bar drawn in
 * a window's frame and the pop-up menu windows that track the mouse and keyboard.
 */
#ifndef W32_USER_MENU_INTERNAL_H
#define W32_USER_MENU_INTERNAL_H

#include <memory>
#include <string>
#include <vector>

#include "w32/user.h"

namespace w32::menus {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_* / MF_SEPARATOR, MF_MENUBARBREAK, MF_HELP ...
  UINT state = 0;          // MFS_GRAYED, MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
  UINT id = 0;
  HMENU submenu = nullptr;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bitmap = nullptr;
  bool separator() const { return (type & MF_SEPARATOR) != 0; }
  bool disabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

// A copy of a menu's items (the table's lock is never held while drawing or tracking).
bool snapshot(HMENU menu, Menu* out);
bool is_menu(HMENU menu);

// The menu font of the classic look.
HFONT menu_font();

// Layout of a pop-up menu window: the item rectangles inside the window, and its size.
struct PopupLayout {
  std::vector<RECT> items;
  SIZE size{0, 0};
};
PopupLayout layout_popup(const Menu& m);
// Layout of a menu bar: item rectangles in window coordinates within `bar`.
std::vector<RECT> layout_bar(const Menu& m, const RECT& bar);
// The menu bar's rectangle in window coordinates (empty when the window has none).
RECT bar_rect(HWND hwnd);

// Pop-up menu windows ("#32768") and the menu loop.
void register_menu_class();
void paint_menu_bar(HWND hwnd);
void track_menu_bar(HWND hwnd, POINT screen);
// The keyboard's way into a window's menu bar, for the default window procedure: F10 or a
// released Alt selects the first bar item, Alt with a letter opens the item of that mnemonic.
// True when the key was taken (the menu loop then ran to its end).
bool menu_bar_key(HWND hwnd, UINT msg, WPARAM wp);
// The pop-up window showing a menu right now, or null.
HWND open_popup_window(HMENU menu);
// The screen rectangle of an item of a menu that is on screen (a bar or an open pop-up).
bool item_screen_rect(HWND hwnd, HMENU menu, UINT pos, RECT* out);

}  // namespace w32::menus

#endif
