/*
 * Menu handles and their items: creating and destroying menus, adding, changing and removing
 * items by position or by command (searching sub-menus, as the platform does), item state,
 * menu templates (the platform's in-memory form, and ours from C++ data) and menu resources.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "user/dialog_internal.h"
#include "user/menu_internal.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/resources.h"
#include "w32/user.h"

namespace w32::menus {
namespace {

// Holds the process-wide table from menu handles to shared item lists and implements the menu
// calls on top of it. Most item calls go through locate, which turns a position or command into a
// menu and an index; these stay valid only while the table's lock is held, so callers take the
// lock first and keep it until they are done. The lock is recursive because locate and get take it
// again. Templates are written by Template::build and read back by load_menu, which feeds
// read_level. Sub-menus are ordinary entries in the same table, linked by handle.
struct Table {
  std::recursive_mutex mu;
  std::map<HMENU, std::shared_ptr<Menu>> menus;
  uintptr_t next = 0x40000;
};
Table& table() {
  static Table* t = new Table;
  return *t;
}

// The shared pointer keeps the Menu alive even if its handle is destroyed after the lock is
// released. Reading or changing its items still needs the lock.
std::shared_ptr<Menu> get(HMENU h) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  auto it = t.menus.find(h);
  return it == t.menus.end() ? nullptr : it->second;
}

// Handles start at 0x40000 and go up by 4. A destroyed menu's value is not handed out again, so a
// stale handle fails the lookup instead of reaching a newer menu.
HMENU create(bool popup) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  HMENU h = reinterpret_cast<HMENU>(t.next);
  t.next += 4;
  auto m = std::make_shared<Menu>();
  m->popup = popup;
  t.menus[h] = m;
  return h;
}

// Where an item is: by position in the menu itself, or by command anywhere below it.
bool locate(HMENU h, UINT item, UINT flags, std::shared_ptr<Menu>* menu, size_t* index,
            int depth = 0) {
  auto m = get(h);
  // The depth limit ends the search when a menu contains itself through its sub-menus.
  if (!m || depth > 32) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *menu = m;
    *index = item;
    return true;
  }
  // The search is depth first and the first match wins: a command inside the sub-menu of item 0 is
  // found before the same command on item 1. Pop-up items are passed over here because their id is
  // not a command.
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!it.submenu && it.id == item) {
      *menu = m;
      *index = i;
      return true;
    }
    if (it.submenu && locate(it.submenu, item, flags, menu, index, depth + 1)) return true;
  }
  // A pop-up item may be addressed by its sub-menu handle as a command.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].submenu && reinterpret_cast<UINT_PTR>(m->items[i].submenu) == item) {
      *menu = m;
      *index = i;
      return true;
    }
  return false;
}

// The flags decide what the other two arguments mean: id is a sub-menu handle with MF_POPUP, and
// content is a bitmap handle, the owner's data or text. A separator's content is ignored and a
// null text leaves the item's text empty.
MenuItem item_from(UINT flags, UINT_PTR id, LPCSTR content) {
  MenuItem it;
  it.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK |
                     MF_HELP | MFT_RADIOCHECK);
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  if (flags & MF_POPUP)
    it.submenu = reinterpret_cast<HMENU>(id);
  else
    it.id = static_cast<UINT>(id);
  if (flags & MF_BITMAP)
    it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(content));
  else if (flags & MF_OWNERDRAW)
    it.data = reinterpret_cast<ULONG_PTR>(content);
  else if (!(flags & MF_SEPARATOR) && content)
    it.text = content;
  return it;
}

// Removes a menu and the sub-menus below it. The entry leaves the table before its items are
// walked, so a menu that contains itself is not found a second time and the recursion ends.
void destroy(HMENU h, int depth) {
  std::shared_ptr<Menu> m;
  {
    Table& t = table();
    std::lock_guard<std::recursive_mutex> g(t.mu);
    auto it = t.menus.find(h);
    if (it == t.menus.end()) return;
    m = it->second;
    t.menus.erase(it);
  }
  if (depth < 32)
    for (MenuItem& it : m->items)
      if (it.submenu) destroy(it.submenu, depth + 1);
}

// Reads one level of a standard menu template; returns false when it is malformed.
bool read_level(HMENU into, const uint8_t*& p, const uint8_t* end, int depth) {
  if (depth > 16) return false;
  for (;;) {
    if (p + 2 > end) return false;
    uint16_t flags;
    std::memcpy(&flags, p, 2);
    p += 2;
    uint16_t id = 0;
    // A pop-up entry has no id field; its text follows the flags directly, and its own level
    // follows the text.
    if (!(flags & MF_POPUP)) {
      if (p + 2 > end) return false;
      std::memcpy(&id, p, 2);
      p += 2;
    }
    std::vector<uint16_t> units;
    for (;;) {
      if (p + 2 > end) return false;
      uint16_t u;
      std::memcpy(&u, p, 2);
      p += 2;
      if (!u) break;
      units.push_back(u);
    }
    std::string text = w32::dialog::from_utf16(units.data(), units.size());
    // MF_END has the same bit value as MF_HILITE, so leaving it in would make the last item of a
    // level look highlighted.
    UINT item_flags = flags & ~(MF_END | MF_POPUP);
    if (flags & MF_POPUP) {
      HMENU sub = create(true);
      // The pointer is passed by reference, so on return it stands just after the nested level, at
      // the next item of this one.
      if (!read_level(sub, p, end, depth + 1)) {
        // The sub-menu is not yet attached to its parent, so destroying the parent later would not
        // reach it.
        destroy(sub, 0);
        return false;
      }
      // An entry with id 0, no text and none of the tested flags is taken as a separator, though
      // it lacks MF_SEPARATOR.
      AppendMenuA(into, item_flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else if (id == 0 && text.empty() && !(flags & MF_SEPARATOR) &&
               !(flags & (MF_GRAYED | MF_CHECKED))) {
      AppendMenuA(into, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(into, item_flags, id, text.c_str());
    }
    // This tests the item's own flags, so a pop-up that is last in its level ends that level only
    // after its sub-menu has been read.
    if (flags & MF_END) return true;
  }
}

}  // namespace

// Copies one level: sub-menus appear as handles and need a snapshot of their own. On failure, out
// is left as it was.
bool snapshot(HMENU h, Menu* out) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  auto it = t.menus.find(h);
  if (it == t.menus.end()) return false;
  *out = *it->second;
  return true;
}

bool is_menu(HMENU h) {
  return get(h) != nullptr;
}

}  // namespace w32::menus

namespace w32::menu {
namespace {
// Writes the low byte first, so 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes one level in the layout read_level expects. An empty list would write nothing, and so no
// MF_END to stop the reader, which is why both callers handle that case themselves.
void write_items(std::vector<uint8_t>& out, const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // An item counts as a pop-up if it has children, even when its popup flag was not set.
    bool is_popup = it.popup || !it.items.empty();
    // MF_END is derived from the position alone; one left in the caller's flags would cut the
    // level short.
    uint16_t flags = static_cast<uint16_t>(it.flags & ~MF_END);
    if (is_popup) flags |= MF_POPUP;
    if (i + 1 == items.size()) flags |= MF_END;
    put16(out, flags);
    if (!is_popup) put16(out, static_cast<uint16_t>(it.id));
    w32::dialog::append_utf16(out, (it.flags & MF_SEPARATOR) ? std::string() : it.text);
    if (is_popup) {
      if (it.items.empty()) {
        // An empty pop-up still needs a level; the platform's compiler writes a separator.
        put16(out, MF_END | MF_SEPARATOR);
        put16(out, 0);
        put16(out, 0);
      } else {
        write_items(out, it.items);
      }
    }
  }
}
}  // namespace

Item command(std::string text, UINT id, UINT flags) {
  Item it;
  it.text = std::move(text);
  it.id = id;
  it.flags = flags;
  return it;
}
Item separator() {
  Item it;
  it.flags = MF_SEPARATOR;
  return it;
}
Item popup(std::string text, std::vector<Item> items, UINT flags) {
  Item it;
  it.text = std::move(text);
  it.items = std::move(items);
  it.flags = flags;
  // Set explicitly so that a pop-up without items is still written as a pop-up and not as a
  // command.
  it.popup = true;
  return it;
}

// Even an empty template gets one separator carrying MF_END, because the reader needs an item to
// end on. The result is then 10 bytes: four of header and six for the separator's flags, id and
// empty text.
std::vector<uint8_t> Template::build() const {
  std::vector<uint8_t> out;
  put16(out, 0);  // version
  put16(out, 0);  // offset to the items
  if (items.empty()) {
    put16(out, MF_END | MF_SEPARATOR);
    put16(out, 0);
    put16(out, 0);
  } else {
    write_items(out, items);
  }
  return out;
}

void register_menu(HINSTANCE module, UINT id, const Template& t, LANGID language) {
  const auto& bytes = w32::dialog::keep_resource_bytes(t.build());
  w32::res::register_data(module, RT_MENU, id, language, bytes.data(), bytes.size());
}

}  // namespace w32::menu

using namespace w32::menus;

HMENU CreateMenu(void) {
  return create(false);
}
HMENU CreatePopupMenu(void) {
  return create(true);
}

BOOL DestroyMenu(HMENU h) {
  if (!is_menu(h)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  destroy(h, 0);
  return TRUE;
}

BOOL IsMenu(HMENU h) {
  return is_menu(h) ? TRUE : FALSE;
}

BOOL InsertMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR content) {
  auto m = get(h);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  MenuItem it = item_from(flags, id, content);
  if (flags & MF_BYPOSITION) {
    // A position past the end appends; AppendMenuA relies on this by passing the largest UINT.
    if (pos >= m->items.size())
      m->items.push_back(std::move(it));
    else
      m->items.insert(m->items.begin() + pos, std::move(it));
    return TRUE;
  }
  // By command, the new item goes in front of the one found, which may be in a sub-menu, so the
  // insertion is made in the menu locate reports and not always in h.
  std::shared_ptr<Menu> where;
  size_t index;
  if (!locate(h, pos, flags, &where, &index)) {
    // The platform appends when the command is not found.
    m->items.push_back(std::move(it));
    return TRUE;
  }
  where->items.insert(where->items.begin() + index, std::move(it));
  return TRUE;
}

BOOL AppendMenuA(HMENU h, UINT flags, UINT_PTR id, LPCSTR content) {
  return InsertMenuA(h, static_cast<UINT>(-1), (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, id,
                     content);
}

// The item is rebuilt from the arguments, not merged: a check mark or grey state not given again
// in flags is lost.
BOOL ModifyMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR content) {
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, pos, flags, &m, &i)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  m->items[i] = item_from(flags, id, content);
  return TRUE;
}

// Shared by DeleteMenu, which also destroys the item's sub-menu, and RemoveMenu, which leaves the
// sub-menu's handle valid so that it can be attached elsewhere.
static BOOL remove_item(HMENU h, UINT pos, UINT flags, bool destroy_sub) {
  std::shared_ptr<Menu> m;
  size_t i;
  HMENU sub = nullptr;
  {
    Table& t = table();
    std::lock_guard<std::recursive_mutex> g(t.mu);
    if (!locate(h, pos, flags, &m, &i)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The handle is read before the erase, which invalidates the item.
    sub = m->items[i].submenu;
    m->items.erase(m->items.begin() + i);
  }
  if (destroy_sub && sub) destroy(sub, 0);
  return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT pos, UINT flags) {
  return remove_item(h, pos, flags, true);
}
BOOL RemoveMenu(HMENU h, UINT pos, UINT flags) {
  return remove_item(h, pos, flags, false);
}

// The enable argument holds both the lookup mode and the new state. MF_ENABLED is zero, so passing
// it clears both bits: a greyed item becomes enabled and MF_GRAYED is returned as its former
// state. A missing item gives -1.
BOOL EnableMenuItem(HMENU h, UINT item, UINT enable) {
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, enable, &m, &i)) return -1;
  UINT old = m->items[i].state & (MF_GRAYED | MF_DISABLED);
  m->items[i].state =
      (m->items[i].state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

// Works like EnableMenuItem, with MF_UNCHECKED being zero; other state bits are kept.
DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, check, &m, &i)) return MF_ERROR;
  DWORD old = m->items[i].state & MF_CHECKED;
  m->items[i].state = (m->items[i].state & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

// The three items must be in the same menu, or nothing is changed. The ends may come in either
// order. With positions 2 to 4 and check 3, items 2 and 4 lose their mark and 3 gets the radio
// dot; a check outside the range leaves the whole range unmarked.
BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  std::shared_ptr<Menu> m;
  size_t a, b, c;
  if (!locate(h, first, flags, &m, &a)) return FALSE;
  std::shared_ptr<Menu> m2, m3;
  if (!locate(h, last, flags, &m2, &b) || m2 != m) return FALSE;
  if (!locate(h, check, flags, &m3, &c) || m3 != m) return FALSE;
  for (size_t i = std::min(a, b); i <= std::max(a, b); ++i) {
    MenuItem& it = m->items[i];
    if (i == c) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
    } else {
      it.state &= ~MF_CHECKED;
    }
  }
  return TRUE;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, flags, &m, &i)) return MF_ERROR;
  const MenuItem& it = m->items[i];
  UINT state = it.state | it.type;
  // For a pop-up item the low byte holds the flags and the next byte the sub-menu's item count: a
  // greyed pop-up with 5 items gives 0x511. A sub-menu that no longer exists counts as 0 items.
  if (it.submenu) {
    auto sub = get(it.submenu);
    return MF_POPUP | (state & 0xFF) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

int GetMenuItemCount(HMENU h) {
  auto m = get(h);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  std::lock_guard<std::recursive_mutex> g(table().mu);
  return static_cast<int>(m->items.size());
}

// A pop-up item has no command, so it gives the same MF_ERROR as a bad menu or position.
UINT GetMenuItemID(HMENU h, int pos) {
  auto m = get(h);
  std::lock_guard<std::recursive_mutex> g(table().mu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return MF_ERROR;
  const MenuItem& it = m->items[static_cast<size_t>(pos)];
  return it.submenu ? MF_ERROR : it.id;
}

// Null stands for a plain item as well as for a bad menu or position.
HMENU GetSubMenu(HMENU h, int pos) {
  auto m = get(h);
  std::lock_guard<std::recursive_mutex> g(table().mu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(pos)].submenu;
}

int GetMenuStringA(HMENU h, UINT item, LPSTR buf, int max, UINT flags) {
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, flags, &m, &i)) {
    if (buf && max > 0) buf[0] = 0;
    return 0;
  }
  const std::string& s = m->items[i].text;
  // Without a buffer the full length is returned. With one, the text is cut to fit and the count
  // leaves out the terminator: "&Open" with max 4 gives "&Op" and 3.
  if (!buf || max <= 0) return static_cast<int>(s.size());
  int n = std::min<int>(static_cast<int>(s.size()), max - 1);
  std::memcpy(buf, s.data(), static_cast<size_t>(n));
  buf[n] = 0;
  return n;
}

BOOL GetMenuItemInfoA(HMENU h, UINT item, BOOL by_pos, LPMENUITEMINFOA mii) {
  if (!mii) return FALSE;
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, by_pos ? MF_BYPOSITION : MF_BYCOMMAND, &m, &i)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  const MenuItem& it = m->items[i];
  if (mii->fMask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it.type;
  if (mii->fMask & MIIM_STATE) mii->fState = it.state;
  if (mii->fMask & MIIM_ID) mii->wID = it.id;
  if (mii->fMask & MIIM_SUBMENU) mii->hSubMenu = it.submenu;
  if (mii->fMask & MIIM_DATA) mii->dwItemData = it.data;
  if (mii->fMask & MIIM_BITMAP) mii->hbmpItem = it.bitmap;
  // On input cch is the buffer size with room for the terminator, on output the number of
  // characters copied. With no buffer it becomes the full text length, so a caller can ask first
  // and then call again with cch + 1.
  if (mii->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (mii->dwTypeData && mii->cch > 0) {
      size_t n = std::min<size_t>(it.text.size(), mii->cch - 1);
      std::memcpy(mii->dwTypeData, it.text.data(), n);
      mii->dwTypeData[n] = 0;
      mii->cch = static_cast<UINT>(n);
    } else {
      mii->cch = static_cast<UINT>(it.text.size());
    }
  }
  return TRUE;
}

// Copies just the fields named in fMask, so SetMenuItemInfoA keeps the rest of an item and
// InsertMenuItemA leaves the rest at their defaults.
static void apply_info(MenuItem& it, LPCMENUITEMINFOA mii) {
  if (mii->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = mii->fType;
  if (mii->fMask & MIIM_STATE) it.state = mii->fState;
  if (mii->fMask & MIIM_ID) it.id = mii->wID;
  if (mii->fMask & MIIM_SUBMENU) it.submenu = mii->hSubMenu;
  if (mii->fMask & MIIM_DATA) it.data = mii->dwItemData;
  if (mii->fMask & MIIM_BITMAP) it.bitmap = mii->hbmpItem;
  // With the older MIIM_TYPE, dwTypeData is text unless the type is a separator or bitmap;
  // MIIM_STRING means text regardless of type. A null pointer clears the text.
  if ((mii->fMask & MIIM_STRING) ||
      ((mii->fMask & MIIM_TYPE) && !(mii->fType & (MF_SEPARATOR | MF_BITMAP))))
    it.text = mii->dwTypeData ? mii->dwTypeData : "";
}

BOOL SetMenuItemInfoA(HMENU h, UINT item, BOOL by_pos, LPCMENUITEMINFOA mii) {
  if (!mii) return FALSE;
  std::shared_ptr<Menu> m;
  size_t i;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (!locate(h, item, by_pos ? MF_BYPOSITION : MF_BYCOMMAND, &m, &i)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  apply_info(m->items[i], mii);
  return TRUE;
}

BOOL InsertMenuItemA(HMENU h, UINT item, BOOL by_pos, LPCMENUITEMINFOA mii) {
  auto m = get(h);
  if (!m || !mii) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  MenuItem it;
  apply_info(it, mii);
  std::shared_ptr<Menu> where = m;
  size_t index = m->items.size();
  if (by_pos) {
    // A position past the end is clamped, so the item is appended.
    index = std::min<size_t>(item, m->items.size());
  } else if (!locate(h, item, MF_BYCOMMAND, &where, &index)) {
    where = m;
    index = m->items.size();
  }
  where->items.insert(where->items.begin() + index, std::move(it));
  return TRUE;
}

// Works on this menu's own items and does not search sub-menus. The old default is cleared first,
// so at most one remains; if the item is then not found, the menu is left without a default.
BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT by_pos) {
  auto m = get(h);
  if (!m) return FALSE;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  for (MenuItem& it : m->items) it.state &= ~MF_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (by_pos ? i == item : (!m->items[i].submenu && m->items[i].id == item)) {
      m->items[i].state |= MF_DEFAULT;
      return TRUE;
    }
  }
  return FALSE;
}

// Gives -1 both for an invalid menu and for one without a default item.
UINT GetMenuDefaultItem(HMENU h, UINT by_pos, UINT) {
  auto m = get(h);
  if (!m) return static_cast<UINT>(-1);
  std::lock_guard<std::recursive_mutex> g(table().mu);
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].state & MF_DEFAULT) return by_pos ? static_cast<UINT>(i) : m->items[i].id;
  return static_cast<UINT>(-1);
}

// Reads a menu template of at most `size` bytes.
static HMENU load_menu(const void* tmpl, size_t size) {
  if (!tmpl || size < 4) return nullptr;
  const auto* p = static_cast<const uint8_t*>(tmpl);
  const uint8_t* end = p + size;
  uint16_t version, offset;
  std::memcpy(&version, p, 2);
  std::memcpy(&offset, p + 2, 2);
  if (version != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The offset counts from the end of the 4-byte header. At least one byte must follow it, so a
  // size of 4 with offset 0 is refused; read_level checks the remaining reads.
  if (4 + static_cast<size_t>(offset) >= size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  p += 4 + offset;
  HMENU bar = CreateMenu();
  if (!read_level(bar, p, end, 0)) {
    // Sub-menus already attached to the bar are destroyed with it, so a malformed template leaves
    // no menus behind.
    DestroyMenu(bar);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return bar;
}

// Without a size, as the platform's call has none, the walk is bounded generously.
HMENU LoadMenuIndirectA(const MENUTEMPLATEA* tmpl) {
  return load_menu(tmpl, 1u << 20);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  HRSRC r = FindResourceA(instance, name, RT_MENU);
  if (!r) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The resource's real size bounds the walk here.
  return load_menu(LockResource(LoadResource(instance, r)), SizeofResource(instance, r));
}
