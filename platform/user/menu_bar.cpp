/*
 * A window's menu bar: SetMenu and GetMenu (the bar's height is part of the frame, so the
 * client area shrinks by it), redrawing it, highlighting its items, and where its items are on
 * the screen; also the item rectangles of an open pop-up menu, for GetMenuItemRect.
 */
#include <map>
#include <mutex>

#include "user/menu_internal.h"
#include "user/window_manager.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::menus {

// Ties menus to the windows that show them, and answers where an item is on the screen. SetMenu
// stores the handle in the window record under the window manager's lock, then forces a frame
// change; the other functions read it back through GetMenu. Item positions are not stored:
// item_screen_rect lays the menu out again from a snapshot, as a bar if the window owns the menu
// and otherwise as an open pop-up, and shifts the result by the window's screen origin.
// GetMenuItemRect and MenuItemFromPoint both rest on it.
bool item_screen_rect(HWND hwnd, HMENU menu, UINT pos, RECT* out) {
  Menu m;
  if (!snapshot(menu, &m) || pos >= m.items.size()) return false;
  if (hwnd && GetMenu(hwnd) == menu) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    std::vector<RECT> rects = layout_bar(m, bar_rect(hwnd));
    *out = rects[pos];
    OffsetRect(out, wr.left, wr.top);
    return true;
  }
  HWND popup = open_popup_window(menu);
  if (!popup) return false;
  RECT wr;
  GetWindowRect(popup, &wr);
  *out = layout_popup(m).items[pos];
  OffsetRect(out, wr.left, wr.top);
  return true;
}

}  // namespace w32::menus

using namespace w32::menus;

BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto w = w32::user::find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A child window has no menu bar, so the call is refused; a null menu is accepted below and
  // takes the bar away.
  if (w->parent || (w->style & WS_CHILD)) return FALSE;
  if (menu && !is_menu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    w->menu = menu;
  }
  // The frame grows or shrinks by the bar; the window keeps its size.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  auto w = w32::user::find(hwnd);
  if (!w || w->parent) return nullptr;
  std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
  return w->menu;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!GetMenu(hwnd)) return FALSE;
  w32::user::invalidate(hwnd, nullptr, false, true);
  return TRUE;
}

// The menu is built on the first request and cached by window. With revert set, the cached copy is
// destroyed and null returned, so the next plain call builds a fresh one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  static std::mutex mu;
  static std::map<HWND, HMENU> menus;
  if (!IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> g(mu);
  auto it = menus.find(hwnd);
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return nullptr;
  }
  // The program may have destroyed the cached menu itself, so a dead handle is replaced by a new
  // menu.
  if (it != menus.end() && IsMenu(it->second)) return it->second;
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  menus[hwnd] = m;
  return m;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    // By command, a pop-up item matches through its sub-menu handle, as GetMenuItemID gives
    // MF_ERROR for it.
    bool match = (hilite & MF_BYPOSITION)
                     ? static_cast<UINT>(i) == item
                     : (GetMenuItemID(menu, i) == item ||
                        reinterpret_cast<UINT_PTR>(GetSubMenu(menu, i)) == item);
    if (!match) continue;
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mii);
    mii.fState = (hilite & MF_HILITE) ? (mii.fState | MF_HILITE) : (mii.fState & ~MF_HILITE);
    SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mii);
    if (GetMenu(hwnd) == menu) DrawMenuBar(hwnd);
    return TRUE;
  }
  return FALSE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT out) {
  if (!out) return FALSE;
  return item_screen_rect(hwnd, menu, item, out) ? TRUE : FALSE;
}

// Gives the position of the first item containing the screen point, or -1. An invalid menu has a
// count of -1, so the loop does not run.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT pt) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (item_screen_rect(hwnd, menu, static_cast<UINT>(i), &r) && PtInRect(&r, pt)) return i;
  }
  return -1;
}
