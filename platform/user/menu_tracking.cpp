/*
 * The menu loop: TrackPopupMenu and a click on a menu bar run a modal loop that owns the
 * mouse (capture) and the keyboard until an item is chosen or the menu is dismissed.
 *
 * Mouse: moving highlights items and opens sub-menus; releasing the button on an enabled
 * command chooses it; a press outside dismisses the menu. Keyboard: Up and Down move within a
 * menu, Right opens a sub-menu (or goes to the next bar item), Left closes one (or goes back
 * along the bar), Enter chooses, Esc closes a level, a letter picks the item of that mnemonic.
 * The owner hears WM_INITMENU, WM_INITMENUPOPUP before each pop-up shows (so it can enable its
 * items), WM_MENUSELECT, and finally a posted WM_COMMAND, unless TPM_RETURNCMD asks for the
 * command as the result instead.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "user/controls/control_support.h"
#include "user/menu_internal.h"
#include "user/window_manager.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"

namespace w32::menus {
namespace {

// Allocated once and never freed, like the map below, so both stay usable by code that still runs
// during process exit. Hold this mutex for each access to open_windows(), which is shared by all
// threads.
std::mutex& open_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
// Maps a menu to the pop-up window now showing it. Tracker::open adds the entry, close_from
// removes it, and open_popup_window reads it from outside the tracker.
std::map<HMENU, HWND>& open_windows() {
  static auto* t = new std::map<HMENU, HWND>;
  return *t;
}

bool is_mouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}
bool is_key(UINT m) {
  return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

// One open pop-up of the chain. The window is created by Tracker::open and destroyed by
// close_from; hot is the position of the highlighted item, or -1 for none.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hot = -1;
};

class Tracker;
// The tracker whose loop is running on this thread, or null. It points at a stack object, so it is
// set only while Tracker::loop runs; the entry points test it to refuse a second menu, and EndMenu
// reaches the loop through it.
thread_local Tracker* t_active = nullptr;

// State of one menu session, built on the stack by an entry point. A track_ method opens the first
// menu and enters loop(), which feeds input through filter() to mouse(), key() and mnemonic().
// Those change levels_, the chain of open pop-ups from the outermost at index 0 to the deepest at
// the back, or end the session through choose() or cancel(). For a menu bar, bar_window_,
// bar_menu_ and bar_item_ are set as well; bar_window_ stays null for a free pop-up, and the
// handlers tell the two modes apart by it.
class Tracker {
 public:
  Tracker(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}

  UINT track_popup(HMENU menu, POINT at, const RECT* exclude);
  UINT track_bar(POINT at);
  UINT track_bar_keys(int item, bool open_popup);
  void end() { cancel(); }

 private:
  bool notify() const { return !(flags_ & TPM_NONOTIFY); }
  bool open(HMENU menu, int index, POINT at, UINT align, const RECT* exclude, int first_hot);
  void open_sub(size_t level, int item, bool hot_first);
  void close_from(size_t level);
  void set_hot(size_t level, int item);
  void set_bar_item(int item, bool open_popup, bool hot_first);
  // Only records the result; the loop sees done_ at its next check and does the closing and
  // notifying. Zero stands for "nothing chosen", so an item whose id is 0 gives the same result as
  // a dismissal.
  void choose(UINT id) {
    chosen_ = id;
    done_ = true;
  }
  void cancel() {
    chosen_ = 0;
    done_ = true;
  }
  // Result of a hit test. Over a pop-up, level is set and item is -1 on a separator or border;
  // over the bar, bar is true and item is the bar position; elsewhere all keep their defaults.
  struct Hit {
    int level = -1;
    int item = -1;
    bool bar = false;
  };
  Hit hit(POINT p);
  void mouse(UINT msg);
  void key(WPARAM vk);
  void mnemonic(char c);
  bool filter(MSG& m);
  UINT loop(HWND capture);
  void menu_select(HMENU menu, int item);

  HWND owner_;
  UINT flags_;
  HWND bar_window_ = nullptr;
  HMENU bar_menu_ = nullptr;
  int bar_item_ = -1;
  std::vector<Level> levels_;
  bool done_ = false;
  UINT chosen_ = 0;
  HWND capture_ = nullptr;
};

void Tracker::menu_select(HMENU menu, int item) {
  if (!notify()) return;
  Menu m;
  if (item < 0 || !snapshot(menu, &m) || static_cast<size_t>(item) >= m.items.size()) return;
  const MenuItem& it = m.items[static_cast<size_t>(item)];
  // The flags travel in the high word of wParam, hence the mask to 16 bits. An item with a
  // sub-menu is reported by position, another item by its command id.
  UINT flags = (it.state | it.type | (it.submenu ? MF_POPUP : 0)) & 0xFFFF;
  UINT id = it.submenu ? static_cast<UINT>(item) : it.id;
  SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
}

// Shows one pop-up and pushes it as the new deepest level; false means nothing was pushed. The
// caller must already have closed any level that the new one replaces. Any first_hot of 0 or more
// means "highlight the first item that is not a separator"; it is not used as an index.
bool Tracker::open(HMENU menu, int index, POINT at, UINT align, const RECT* exclude,
                   int first_hot) {
  if (notify())
    SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(index, FALSE));
  // The snapshot comes after WM_INITMENUPOPUP so that items the owner has just enabled, added or
  // removed count in the layout.
  Menu m;
  if (!snapshot(menu, &m)) return false;
  PopupLayout l = layout_popup(m);
  int w = l.size.cx, h = l.size.cy;
  int x = at.x, y = at.y;
  if (align & TPM_RIGHTALIGN)
    x -= w;
  else if (align & TPM_CENTERALIGN)
    x -= w / 2;
  if (align & TPM_BOTTOMALIGN)
    y -= h;
  else if (align & TPM_VCENTERALIGN)
    y -= h / 2;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // A pop-up that would cross the right edge goes to the left of the excluded rectangle, or is
  // pushed back to the edge if there is none: at x 750, width 200, screen 800, it lands at 600. At
  // the bottom it flips above the rectangle or the point instead. The clamps that follow keep the
  // top left corner on the screen, even for a menu larger than it.
  if (x + w > sw) x = exclude ? exclude->left - w : sw - w;
  if (y + h > sh) y = exclude ? exclude->top - h : std::max(0, at.y - h);
  x = std::max(0, std::min(x, sw - w));
  y = std::max(0, std::min(y, sh - h));
  HWND win = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, w, h,
                             owner_, nullptr, nullptr, menu);
  if (!win) return false;
  // Shown without activation, so the owner's window keeps its active state while the menu is up.
  SetWindowPos(win, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  {
    std::lock_guard<std::mutex> g(open_mutex());
    open_windows()[menu] = win;
  }
  levels_.push_back(Level{menu, win, -1});
  if (first_hot >= 0) {
    for (size_t i = 0; i < m.items.size(); ++i)
      if (!m.items[i].separator()) {
        set_hot(levels_.size() - 1, static_cast<int>(i));
        break;
      }
  }
  return true;
}

// Opens the sub-menu of an item beside its parent. hot_first is true from the keyboard, which
// needs a highlighted item to move from, and false from the mouse, where the pointer decides.
void Tracker::open_sub(size_t level, int item, bool hot_first) {
  if (level >= levels_.size()) return;
  Menu m;
  if (!snapshot(levels_[level].menu, &m) || item < 0 || static_cast<size_t>(item) >= m.items.size())
    return;
  const MenuItem& it = m.items[static_cast<size_t>(item)];
  if (!it.submenu || it.disabled()) return;
  // Mouse moves within the same item arrive repeatedly; without this check each one would destroy
  // and rebuild the sub-menu.
  if (level + 1 < levels_.size() && levels_[level + 1].menu == it.submenu) return;
  close_from(level + 1);
  RECT wr;
  GetWindowRect(levels_[level].window, &wr);
  RECT ir = layout_popup(m).items[static_cast<size_t>(item)];
  // The sub-menu overlaps its parent by 3 pixels on either side. With a parent from 550 to 700 and
  // a width of 200 on an 800 wide screen, x starts at 697, would end at 897, and so becomes 553 -
  // 200 = 353, again covering 3 pixels of the parent.
  POINT at{wr.right - 3, wr.top + ir.top - 3};
  RECT exclude = wr;
  exclude.left += 3;
  open(it.submenu, item, at, TPM_LEFTALIGN | TPM_TOPALIGN, &exclude, hot_first ? 0 : -1);
}

// Closes pop-ups from the deepest outwards until level of them remain, so 0 closes all and size()
// - 1 closes the last one.
void Tracker::close_from(size_t level) {
  while (levels_.size() > level) {
    // Copied and popped before any message goes out: DestroyWindow and SendMessageA can run other
    // code, which then finds levels_ and the map without this entry.
    Level l = levels_.back();
    levels_.pop_back();
    {
      std::lock_guard<std::mutex> g(open_mutex());
      open_windows().erase(l.menu);
    }
    if (IsWindow(l.window)) DestroyWindow(l.window);
    if (notify() && IsWindow(owner_))
      SendMessageA(owner_, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), 0);
  }
}

// Moves the highlight of one level; -1 clears it. An unchanged item returns early, so the owner
// gets WM_MENUSELECT once per change and not once per mouse move.
void Tracker::set_hot(size_t level, int item) {
  if (level >= levels_.size()) return;
  if (levels_[level].hot == item) return;
  levels_[level].hot = item;
  // Hands the new position to the pop-up window, which is a separate object and does not read
  // levels_.
  SendMessageA(levels_[level].window, WM_USER, static_cast<WPARAM>(item), 0);
  menu_select(levels_[level].menu, item);
}

// Selects a bar item and, if asked, drops its pop-up. Calling it with the current item is useful
// too: the first block is skipped and a closed pop-up opens, which is how Down and Enter work on
// the bar.
void Tracker::set_bar_item(int item, bool open_popup, bool hot_first) {
  Menu bar;
  if (!snapshot(bar_menu_, &bar) || item < 0 || static_cast<size_t>(item) >= bar.items.size())
    return;
  if (item != bar_item_) {
    // Pop-ups of the previous item go first. This also empties levels_, which the condition for
    // opening the new pop-up relies on.
    close_from(0);
    if (bar_item_ >= 0)
      HiliteMenuItem(bar_window_, bar_menu_, static_cast<UINT>(bar_item_),
                     MF_BYPOSITION | MF_UNHILITE);
    bar_item_ = item;
    HiliteMenuItem(bar_window_, bar_menu_, static_cast<UINT>(item), MF_BYPOSITION | MF_HILITE);
    menu_select(bar_menu_, item);
  }
  const MenuItem& it = bar.items[static_cast<size_t>(item)];
  if (open_popup && levels_.empty() && it.submenu && !it.disabled()) {
    RECT r;
    if (!item_screen_rect(bar_window_, bar_menu_, static_cast<UINT>(item), &r)) return;
    open(it.submenu, item, POINT{r.left, r.bottom}, TPM_LEFTALIGN | TPM_TOPALIGN, &r,
         hot_first ? 0 : -1);
  }
}

Tracker::Hit Tracker::hit(POINT p) {
  Hit h;
  // Searched from the deepest level outwards, since a sub-menu overlaps its parent and must win
  // where both contain the point.
  for (size_t i = levels_.size(); i-- > 0;) {
    RECT wr;
    GetWindowRect(levels_[i].window, &wr);
    if (!PtInRect(&wr, p)) continue;
    h.level = static_cast<int>(i);
    Menu m;
    if (!snapshot(levels_[i].menu, &m)) return h;
    PopupLayout l = layout_popup(m);
    POINT local{p.x - wr.left, p.y - wr.top};
    for (size_t k = 0; k < l.items.size(); ++k)
      if (PtInRect(&l.items[k], local) && !m.items[k].separator()) h.item = static_cast<int>(k);
    return h;
  }
  if (bar_window_) {
    int n = GetMenuItemCount(bar_menu_);
    for (int k = 0; k < n; ++k) {
      RECT r;
      if (item_screen_rect(bar_window_, bar_menu_, static_cast<UINT>(k), &r) && PtInRect(&r, p)) {
        h.bar = true;
        h.item = k;
        return h;
      }
    }
  }
  return h;
}

// Works from the current cursor position and not from the message's coordinates, so client and
// non-client messages are treated alike.
void Tracker::mouse(UINT msg) {
  POINT p;
  GetCursorPos(&p);
  Hit h = hit(p);
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
              msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK;
  // The right button chooses only with TPM_RIGHTBUTTON. Menu bars are tracked with flags of 0, so
  // there only the left one does.
  bool up = msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP ||
            ((msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP) && (flags_ & TPM_RIGHTBUTTON));
  bool move = msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE;
  if (h.bar) {
    Menu bar;
    snapshot(bar_menu_, &bar);
    const MenuItem& it = bar.items[static_cast<size_t>(h.item)];
    if (down) {
      // A press on the bar item whose pop-up is open closes the menu, so a second click undoes the
      // first.
      if (h.item == bar_item_ && !levels_.empty()) {
        cancel();
        return;
      }
      set_bar_item(h.item, true, false);
    } else if (move && h.item != bar_item_) {
      // Sliding along the bar keeps the current mode: with a pop-up open the next one opens,
      // otherwise only the highlight moves.
      set_bar_item(h.item, !levels_.empty() || bar_item_ < 0, false);
    } else if (up && h.item == bar_item_ && !it.submenu && !it.disabled()) {
      choose(it.id);
    }
    return;
  }
  if (h.level >= 0) {
    size_t level = static_cast<size_t>(h.level);
    if (move || down) {
      // On a separator or border h.item is -1, which clears the highlight but leaves deeper levels
      // open, so crossing a separator does not close a sub-menu.
      set_hot(level, h.item);
      if (h.item >= 0) {
        Menu m;
        snapshot(levels_[level].menu, &m);
        if (m.items[static_cast<size_t>(h.item)].submenu)
          open_sub(level, h.item, false);
        else
          close_from(level + 1);
      }
    }
    if (up && h.item >= 0) {
      Menu m;
      snapshot(levels_[level].menu, &m);
      const MenuItem& it = m.items[static_cast<size_t>(h.item)];
      if (it.submenu)
        open_sub(level, h.item, false);
      else if (!it.disabled())
        choose(it.id);
    }
    return;
  }
  if (down) cancel();
}

// Keys act on the deepest level; with no pop-up open, cur is null, m stays empty and only the bar
// can respond. cur points into levels_, so it must not be used after a call that opens or closes a
// level.
void Tracker::key(WPARAM vk) {
  Level* cur = levels_.empty() ? nullptr : &levels_.back();
  Menu m;
  if (cur) snapshot(cur->menu, &m);
  int n = static_cast<int>(m.items.size());
  auto step = [&](int dir) {
    if (!cur || n == 0) return;
    int i = cur->hot;
    for (int k = 0; k < n; ++k) {
      // With no highlight, Down starts at the first item and Up at the last; otherwise the
      // position wraps. With 4 items, Down from 3 gives (3 + 1 + 4) % 4 = 0 and Up from 0 gives (0
      // - 1 + 4) % 4 = 3. Separators are stepped over, and the bound of n rounds ends the search.
      i = (i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n);
      if (!m.items[static_cast<size_t>(i)].separator()) break;
    }
    set_hot(levels_.size() - 1, i);
    close_from(levels_.size());
  };
  int bar_n = bar_menu_ ? GetMenuItemCount(bar_menu_) : 0;
  switch (vk) {
    case VK_ESCAPE:
      // Three cases: a sub-menu closes alone; the only pop-up of a bar closes but leaves its bar
      // item selected; a free pop-up, or a bar with nothing open, ends the session.
      if (levels_.size() > 1) {
        close_from(levels_.size() - 1);
      } else if (bar_window_ && !levels_.empty()) {
        close_from(0);
      } else {
        cancel();
      }
      return;
    case VK_MENU:
    case VK_F10:
      cancel();
      return;
    case VK_UP:
      step(-1);
      return;
    case VK_DOWN:
      if (!cur && bar_window_) {
        set_bar_item(bar_item_, true, true);
        return;
      }
      step(1);
      return;
    case VK_RIGHT:
      if (cur && cur->hot >= 0 && m.items[static_cast<size_t>(cur->hot)].submenu) {
        open_sub(levels_.size() - 1, cur->hot, true);
        return;
      }
      if (bar_window_ && bar_n > 0) {
        // Read before set_bar_item, which closes the pop-ups when the item changes. The neighbour
        // opens only if one was open before.
        bool was_open = !levels_.empty();
        set_bar_item((bar_item_ + 1) % bar_n, was_open, true);
      }
      return;
    case VK_LEFT:
      if (levels_.size() > 1) {
        close_from(levels_.size() - 1);
        return;
      }
      if (bar_window_ && bar_n > 0) {
        bool was_open = !levels_.empty();
        // Adding bar_n keeps the operand from going negative: from item 0 of 3, (0 - 1 + 3) % 3 =
        // 2, the last one.
        set_bar_item((bar_item_ - 1 + bar_n) % bar_n, was_open, true);
      }
      return;
    case VK_RETURN:
      if (cur && cur->hot >= 0) {
        const MenuItem& it = m.items[static_cast<size_t>(cur->hot)];
        if (it.submenu)
          open_sub(levels_.size() - 1, cur->hot, true);
        else if (!it.disabled())
          choose(it.id);
        return;
      }
      if (bar_window_ && bar_item_ >= 0) {
        Menu bar;
        snapshot(bar_menu_, &bar);
        const MenuItem& it = bar.items[static_cast<size_t>(bar_item_)];
        if (it.submenu)
          set_bar_item(bar_item_, true, true);
        else if (!it.disabled())
          choose(it.id);
      }
      return;
  }
}

// Searches the deepest open menu, or the bar if no pop-up is open, ignoring case. The first match
// wins. A disabled match is highlighted without being chosen and the menu stays open; with no
// match it beeps.
void Tracker::mnemonic(char c) {
  bool in_bar = levels_.empty();
  HMENU menu = in_bar ? bar_menu_ : levels_.back().menu;
  Menu m;
  if (!menu || !snapshot(menu, &m)) return;
  for (size_t i = 0; i < m.items.size(); ++i) {
    char mn = 0;
    w32::controls::strip_mnemonic(m.items[i].text, &mn);
    if (!mn ||
        std::tolower(static_cast<unsigned char>(mn)) != std::tolower(static_cast<unsigned char>(c)))
      continue;
    const MenuItem& it = m.items[i];
    if (in_bar) {
      set_bar_item(static_cast<int>(i), true, true);
      if (!it.submenu && !it.disabled()) choose(it.id);
      return;
    }
    set_hot(levels_.size() - 1, static_cast<int>(i));
    if (it.submenu)
      open_sub(levels_.size() - 1, static_cast<int>(i), true);
    else if (!it.disabled())
      choose(it.id);
    return;
  }
  MessageBeep(0);
}

// Returns true for every mouse and key message, including releases that trigger nothing, so the
// tracker claims all such input. Navigation uses key-down messages and mnemonics use the character
// messages.
bool Tracker::filter(MSG& m) {
  if (is_mouse(m.message)) {
    mouse(m.message);
    return true;
  }
  if (is_key(m.message)) {
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) key(m.wParam);
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) mnemonic(static_cast<char>(m.wParam));
    return true;
  }
  return false;
}

// Runs the session to its end and returns the chosen id or 0. The capture window has to outlive
// the loop: a free pop-up passes its first level, which closes only after the loop, while a bar
// passes the owner because its pop-ups come and go.
UINT Tracker::loop(HWND capture) {
  Tracker* outer = t_active;
  t_active = this;
  capture_ = capture;
  SetCapture(capture);
  w32::wm::run_modal_loop(
      owner_,
      [&] {
        // Losing the capture or the owner dismisses the menu. Testing done_ first keeps a command
        // that was already chosen from being reset to 0.
        if (!done_ && (!IsWindow(owner_) || GetCapture() != capture_)) cancel();
        return done_;
      },
      [&](MSG& m) { return filter(m); });
  t_active = outer;
  // Released only if still held, so a capture taken meanwhile by another window is left alone.
  if (GetCapture() == capture_) ReleaseCapture();
  close_from(0);
  if (bar_window_ && bar_item_ >= 0 && IsWindow(bar_window_))
    HiliteMenuItem(bar_window_, bar_menu_, static_cast<UINT>(bar_item_),
                   MF_BYPOSITION | MF_UNHILITE);
  if (IsWindow(owner_)) {
    // Flags of 0xFFFF with a null menu are the platform's sign that the menu has closed.
    if (notify()) SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner_, WM_EXITMENULOOP, bar_window_ ? FALSE : TRUE, 0);
    if (chosen_ && !(flags_ & TPM_RETURNCMD))
      PostMessageA(owner_, WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
  }
  return chosen_;
}

UINT Tracker::track_popup(HMENU menu, POINT at, const RECT* exclude) {
  SendMessageA(owner_, WM_ENTERMENULOOP, TRUE, 0);
  if (notify()) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  // The first pop-up must exist before loop(), since its window takes the capture.
  if (!open(menu, 0, at, flags_, exclude, -1)) return 0;
  return loop(levels_.front().window);
}

UINT Tracker::track_bar(POINT at) {
  bar_window_ = owner_;
  bar_menu_ = GetMenu(owner_);
  if (!bar_menu_) return 0;
  // A point that misses the bar's items returns before the owner has been sent any message.
  int item = MenuItemFromPoint(owner_, bar_menu_, at);
  if (item < 0) return 0;
  SendMessageA(owner_, WM_ENTERMENULOOP, FALSE, 0);
  if (notify()) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(bar_menu_), 0);
  set_bar_item(item, true, false);
  return loop(owner_);
}

UINT Tracker::track_bar_keys(int item, bool open_popup) {
  bar_window_ = owner_;
  bar_menu_ = GetMenu(owner_);
  if (!bar_menu_ || item < 0 || item >= GetMenuItemCount(bar_menu_)) return 0;
  SendMessageA(owner_, WM_ENTERMENULOOP, FALSE, 0);
  if (notify()) SendMessageA(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(bar_menu_), 0);
  set_bar_item(item, open_popup, true);
  return loop(owner_);
}

}  // namespace

// Starts keyboard use of the menu bar and returns whether the key was taken. F10 or releasing Alt
// selects the first bar item with its pop-up closed; Alt with a letter opens the item of that
// mnemonic. The call returns only after the whole menu session has ended.
bool menu_bar_key(HWND hwnd, UINT msg, WPARAM wp) {
  HMENU bar = GetMenu(hwnd);
  if (!bar || t_active) return false;
  int item = -1;
  bool open_popup = false;
  if ((msg == WM_SYSKEYDOWN && wp == VK_F10) || (msg == WM_SYSKEYUP && wp == VK_MENU)) {
    item = 0;
  } else if (msg == WM_SYSCHAR || (msg == WM_SYSKEYDOWN && std::isalnum(static_cast<int>(wp)))) {
    Menu m;
    if (!snapshot(bar, &m)) return false;
    // The test on item stops the search at the first match, as in Tracker::mnemonic.
    for (size_t i = 0; i < m.items.size() && item < 0; ++i) {
      char mn = 0;
      w32::controls::strip_mnemonic(m.items[i].text, &mn);
      if (mn && std::tolower(static_cast<unsigned char>(mn)) == std::tolower(static_cast<int>(wp)))
        item = static_cast<int>(i);
    }
    open_popup = true;
  }
  if (item < 0) return false;
  Tracker t(hwnd, 0);
  t.track_bar_keys(item, open_popup);
  return true;
}

// Returns null if the menu is not showing. The lock covers only the lookup, so the window may
// close as soon as this returns.
HWND open_popup_window(HMENU menu) {
  std::lock_guard<std::mutex> g(open_mutex());
  auto it = open_windows().find(menu);
  return it == open_windows().end() ? nullptr : it->second;
}

// Takes a point in screen coordinates and blocks until the menu closes. It does nothing while this
// thread is already tracking a menu.
void track_menu_bar(HWND hwnd, POINT screen) {
  if (t_active || !GetMenu(hwnd)) return;
  Tracker t(hwnd, 0);
  t.track_bar(screen);
}

}  // namespace w32::menus

using namespace w32::menus;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params) {
  if (!is_menu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // One menu per thread: a call made from a handler while a menu loop runs fails with ERROR_BUSY.
  if (t_active) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  Tracker t(hwnd, flags);
  UINT chosen = t.track_popup(menu, POINT{x, y}, params ? &params->rcExclude : nullptr);
  // With TPM_RETURNCMD the result is the command id, 0 if dismissed. Without it the result is TRUE
  // even if nothing was chosen, and the choice arrives as WM_COMMAND.
  return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

// Affects only a menu tracked by the calling thread, because t_active is thread-local. It marks
// the session as cancelled; the pop-ups close when the loop next checks its state.
BOOL EndMenu(void) {
  if (!t_active) return FALSE;
  t_active->end();
  return TRUE;
}
