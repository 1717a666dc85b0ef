/*
 * CMenu: a menu handle that destroys itself, and the wrappers the programs use.
 */
#include <mutex>
#include <unordered_map>

#include "afx/afxwin.h"

// Owns a menu handle through CMenu: creating or loading attaches one, and DestroyMenu detaches it
// before destroying it, so the destructor can follow an explicit call. FromHandle and GetSubMenu
// instead return shared wrappers kept per handle.
CMenu::~CMenu() {
  DestroyMenu();
}

BOOL CMenu::CreateMenu() {
  return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
  return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(UINT id) {
  return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  HMENU h = Detach();
  return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
  return ::AppendMenuA(m_hMenu, flags, id, text);
}

UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->m_hWnd : nullptr, rect);
}

CMenu* CMenu::FromHandle(HMENU h) {
  static std::mutex mu;
  // Never freed: the destructor of CMenu destroys its menu, so tearing this map down would destroy
  // menus that the wrappers only borrow.
  static auto* map = new std::unordered_map<HMENU, std::unique_ptr<CMenu>>;
  std::lock_guard<std::mutex> g(mu);
  auto& slot = (*map)[h];
  if (!slot) slot = std::make_unique<CMenu>();
  slot->m_hMenu = h;
  return slot.get();
}

CMenu* CMenu::GetSubMenu(int pos) const {
  HMENU h = ::GetSubMenu(m_hMenu, pos);
  // A null here means the item at that position opens no submenu.
  return h ? FromHandle(h) : nullptr;
}

HMENU CWnd::GetMenu() const {
  return ::GetMenu(m_hWnd);
}
