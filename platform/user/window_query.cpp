/*
 * Looking windows up and reading or changing their attributes: relations, text, styles,
 * window longs, enable state, properties, searching by class and title.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "kernel/internal.h"
#include "user/window_manager.h"
#include "w32/kernel.h"

using namespace w32::user;

namespace {

// Answers questions about the window tree and changes single attributes, working on the same State
// table as the rest of the window manager. The desktop is a fixed handle with no Window behind it,
// so functions that accept it test for it before calling find(), and top-level windows hang under
// it with a null `parent`. Walks go through children_of(), which copies the sibling list, topmost
// first, so callbacks run without the lock and may create or destroy windows. Text is read and set
// through messages to the window, while styles, longs and properties are read and written directly
// in its Window.
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010));

// Null and the desktop both give the top-level windows; an unknown handle gives an empty list. The
// result is a snapshot, so callers check each handle with find() before using it.
std::vector<HWND> children_of(HWND parent) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  if (!parent || parent == kDesktop) return state().top_level;
  auto w = find(parent);
  return w ? w->children : std::vector<HWND>{};
}

// Visits each child before its own children. A false from `fn` travels up through all levels and
// ends the whole walk.
bool enum_children(HWND parent, WNDENUMPROC fn, LPARAM lp) {
  for (HWND c : children_of(parent)) {
    // An earlier callback may have destroyed this window after the list was copied.
    if (!find(c)) continue;
    if (!fn(c, lp)) return false;
    if (!enum_children(c, fn, lp)) return false;
  }
  return true;
}

}  // namespace

HWND GetDesktopWindow(void) {
  return kDesktop;
}

BOOL IsWindow(HWND hwnd) {
  return hwnd == kDesktop || find(hwnd) != nullptr;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// Follows parent links upward, at any depth. A window is not its own child, and owners are not
// followed, so an owned popup is no child of its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto w = find(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}

// Returns whether the window was disabled before, so FALSE also comes back for an unknown handle.
// A call that changes nothing sends no messages.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = find(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    call_proc(hwnd, WM_ENABLE, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (!enable && !was_disabled) {
    // Sent while the window is still enabled, so it can end a drag or menu before input stops.
    call_proc(hwnd, WM_CANCELMODE, 0, 0);
    w->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard or the mouse: focus goes if the window or a
    // descendant holds it, capture if the window itself does.
    HWND focus = GetFocus();
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
    call_proc(hwnd, WM_ENABLE, FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return was_disabled;
}

// The style decides, not the links: WS_CHILD gives the parent, WS_POPUP the owner, and an
// overlapped window gets null even if it has an owner.
HWND GetParent(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Moves the window between sibling lists while keeping its place on the screen. Style bits are
// untouched, so a caller that turns a top-level window into a child changes WS_CHILD itself;
// GetParent depends on it.
HWND SetParent(HWND child, HWND parent) {
  auto w = find(child);
  if (!w) return nullptr;
  if (parent == kDesktop) parent = nullptr;
  if (parent && !find(parent)) return nullptr;
  State& st = state();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    // A former top-level window reports the desktop as its old parent, which keeps null free to
    // mean failure.
    old = w->parent ? w->parent : kDesktop;
    // Taken before the links change, since a child's screen position depends on its present
    // parent.
    RECT sr = screen_rect(child);
    if (w->parent) {
      auto p = find(w->parent);
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), child), c.end());
    } else {
      auto& t = st.top_level;
      t.erase(std::remove(t.begin(), t.end(), child), t.end());
    }
    w->parent = parent;
    if (parent) {
      auto p = find(parent);
      p->children.insert(p->children.begin(), child);
      POINT o = client_origin_screen(parent);
      // Screen coordinates become the new parent's client coordinates: a left edge at 150 under a
      // client origin of 100 is stored as 50.
      OffsetRect(&sr, -o.x, -o.y);
    } else {
      st.top_level.insert(st.top_level.begin(), child);
    }
    w->rect = sr;
  }
  InvalidateRect(child, nullptr, TRUE);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto w = find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent : kDesktop;
    case GA_ROOT:
      return top_level_of(hwnd);
    case GA_ROOTOWNER: {
      HWND h = top_level_of(hwnd);
      // Climbs the owner chain: for a dialog owned by B, itself owned by A, the result is A.
      for (auto o = find(h); o && o->owner; o = find(o->owner)) h = o->owner;
      return h;
    }
  }
  return nullptr;
}

// Siblings are in z-order, so in [A, B, C] GW_HWNDNEXT of B is C, the one below, and GW_HWNDPREV
// is A. Stepping past either end gives null. The desktop answers only GW_CHILD, with the topmost
// top-level window.
HWND GetWindow(HWND hwnd, UINT cmd) {
  auto w = find(hwnd);
  if (!w && hwnd != kDesktop) return nullptr;
  if (cmd == GW_CHILD) {
    auto c = children_of(hwnd);
    return c.empty() ? nullptr : c.front();
  }
  if (cmd == GW_OWNER) return w ? w->owner : nullptr;
  if (!w) return nullptr;
  auto sib = children_of(w->parent);
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return sib.empty() ? nullptr : sib.front();
    case GW_HWNDLAST:
      return sib.empty() ? nullptr : sib.back();
    case GW_HWNDNEXT:
      return (it == sib.end() || it + 1 == sib.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == sib.end() || it == sib.begin()) ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  return GetWindow(hwnd ? hwnd : kDesktop, GW_CHILD);
}
HWND GetNextWindow(HWND hwnd, UINT cmd) {
  return GetWindow(hwnd, cmd);
}

// Searches direct children only; if several share an id, the topmost wins. The stored id is
// narrowed to int so that negative ids compare equal.
HWND GetDlgItem(HWND dlg, int id) {
  for (HWND c : children_of(dlg)) {
    auto w = find(c);
    if (w && static_cast<int>(w->id) == id) return c;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto w = find(hwnd);
  return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

// A null class or title matches anything. Passing the previous result as `after` continues the
// search below it; if that window is no longer among the siblings, the search ends with null.
HWND FindWindowExA(HWND parent, HWND after, LPCSTR cls, LPCSTR title) {
  auto list = children_of(parent);
  auto it = list.begin();
  if (after) {
    it = std::find(list.begin(), list.end(), after);
    if (it != list.end()) ++it;
  }
  for (; it != list.end(); ++it) {
    auto w = find(*it);
    if (!w) continue;
    if (cls) {
      // A small integer in place of a pointer is a class atom and must not be read as a string.
      if (IS_INTRESOURCE(cls)) {
        if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls))) continue;
      } else if (!w32::iequals(w->cls->name, cls)) {
        continue;
      }
    }
    // Compares the stored text exactly, case included, and sends no WM_GETTEXT.
    if (title && w->text != title) continue;
    return *it;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR cls, LPCSTR title) {
  return FindWindowExA(nullptr, nullptr, cls, title);
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lp) {
  for (HWND t : children_of(nullptr))
    if (find(t) && !fn(t, lp)) return FALSE;
  return TRUE;
}

// Returns TRUE even when the callback stopped the walk, unlike EnumWindows. A null parent walks
// all top-level windows and their descendants.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lp) {
  enum_children(parent, fn, lp);
  return TRUE;
}

BOOL EnumThreadWindows(DWORD thread, WNDENUMPROC fn, LPARAM lp) {
  for (HWND t : children_of(nullptr)) {
    auto w = find(t);
    if (w && w->thread == thread && !fn(t, lp)) return FALSE;
  }
  return TRUE;
}

// `pt` is in the parent's client coordinates, as are the children's rectangles, so they compare
// directly. Only direct children are tested; a point inside the parent but on no visible child
// gives the parent, one outside gives null.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  auto w = find(parent);
  if (!w) return nullptr;
  RECT c;
  GetClientRect(parent, &c);
  if (!PtInRect(&c, pt)) return nullptr;
  for (HWND k : children_of(parent)) {
    auto cw = find(k);
    if (cw && (cw->style & WS_VISIBLE) && PtInRect(&cw->rect, pt)) return k;
  }
  return parent;
}

HWND WindowFromPoint(POINT pt) {
  HWND hit = nullptr;
  for (HWND t : children_of(nullptr)) {
    auto w = find(t);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized) continue;
    // Each level is tested in screen coordinates, so `pt` needs no conversion on the way down.
    RECT r = screen_rect(t);
    if (PtInRect(&r, pt)) {
      hit = t;
      break;
    }
  }
  // Descend into visible, enabled-or-not children under the point.
  while (hit) {
    HWND deeper = nullptr;
    for (HWND k : children_of(hit)) {
      auto cw = find(k);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      RECT r = screen_rect(k);
      if (PtInRect(&r, pt)) {
        deeper = k;
        break;
      }
    }
    if (!deeper) break;
    hit = deeper;
  }
  return hit;
}

int GetWindowTextA(HWND hwnd, LPSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  // Terminated first, so the caller has a valid empty string even when the window does not exist.
  buf[0] = 0;
  if (!find(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, max, reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthA(HWND hwnd) {
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!find(hwnd)) return FALSE;
  return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

// Named attributes have negative indexes; from 0 up the index is a byte offset into the window's
// extra bytes. A result of 0 may be a stored value, so only the last error tells failure apart.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(state().mu);
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->ex_style);
    case GWLP_USERDATA:
      return w->user_data;
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
  }
  // A whole LONG_PTR is read if it fits, otherwise a LONG. With 8-byte pointers and 8 extra bytes,
  // index 0 reads all 8 and index 4 reads the last 4. memcpy is used because the offset need not
  // be aligned.
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  bool style_changed = false;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    switch (index) {
      case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
      case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
      case GWLP_HWNDPARENT:
        w->owner = reinterpret_cast<HWND>(value);
        return old;
      case GWL_STYLE:
        // WS_VISIBLE can be turned on here but not off: a value without it leaves a shown window
        // shown. Hiding goes through SetWindowPos, which also repaints the parent and hands on
        // focus.
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        if (value & WS_VISIBLE) w->style |= WS_VISIBLE;
        style_changed = true;
        break;
      case GWL_EXSTYLE:
        w->ex_style = static_cast<DWORD>(value);
        style_changed = true;
        break;
      case GWLP_USERDATA:
        w->user_data = value;
        return old;
      case GWLP_ID:
        w->id = static_cast<UINT_PTR>(value);
        return old;
      default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
          std::memcpy(w->extra.data() + index, &value, sizeof value);
          return old;
        }
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
          LONG v = static_cast<LONG>(value);
          std::memcpy(w->extra.data() + index, &v, sizeof v);
          return old;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
  }
  // Only repaints. The client area is not recomputed, so a style that alters the frame needs a
  // SetWindowPos with SWP_FRAMECHANGED afterwards.
  if (style_changed) InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  // Extra bytes are written here rather than through SetWindowLongPtrA, which would store 8 bytes
  // where they fit: with two LONGs at offsets 0 and 4, setting the first would overwrite the
  // second.
  if (index >= 0) {
    // A 32-bit slot of the window's extra bytes.
    auto w = find(hwnd);
    if (!w || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    std::lock_guard<std::recursive_mutex> g(state().mu);
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

// Windows live in one process-wide table, so the process id is that of the running process for any
// of them.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
  auto w = find(hwnd);
  if (!w) return 0;
  if (pid) *pid = static_cast<DWORD>(getpid());
  return w->thread;
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = find(hwnd);
  if (!w || !name) return FALSE;
  std::lock_guard<std::recursive_mutex> g(state().mu);
  // An integer name is stored as "#" and its decimal value, 123 as "#123"; a string goes through
  // fold(). SetPropA, GetPropA and RemovePropA must build the key alike or entries become
  // unreachable. Setting an existing name replaces its value.
  w->props[IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                : fold(name)] = data;
  return TRUE;
}

// Null means either that the property is absent or that null was stored.
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  auto w = find(hwnd);
  if (!w || !name) return nullptr;
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto it = w->props.find(
      IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : fold(name));
  return it == w->props.end() ? nullptr : it->second;
}

// Only the table entry goes; the handle is returned and stays the caller's to free.
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  HANDLE h = GetPropA(hwnd, name);
  auto w = find(hwnd);
  if (w && name) {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    w->props.erase(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                        : fold(name));
  }
  return h;
}
