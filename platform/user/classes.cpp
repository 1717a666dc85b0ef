/*
 * Window classes. Names compare case-insensitively; built-in control classes are marked system
 * so that they survive the reset a fresh machine performs.
 */
#include <cctype>
#include <cstring>

#include "user/classes.h"
#include "user/internal.h"
#include "user/window_manager.h"
#include "w32/kernel.h"

namespace w32::user {

// Folds ASCII letters for the keys of st.classes, so "Button" and "BUTTON" meet at the key
// "button". The cast to unsigned char matters: std::tolower is undefined for the negative values a
// plain char can hold.
std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Turns a class name or an atom into a key of st.classes. An atom arrives as a small integer in
// the pointer argument, so it must never be read as text; it is found by walking the classes. The
// caller must hold st.mu.
static std::string class_key(LPCSTR name, State& st) {
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    for (auto& [k, c] : st.classes)
      if (c->atom == atom) return k;
    return std::string();
  }
  return fold(name);
}

std::shared_ptr<WindowClass> find_class(LPCSTR name) {
  // This must run before st.mu is taken. The registrations inside it take that lock themselves, so
  // a thread that waited here while holding it could deadlock with the thread doing the
  // registering.
  ensure_builtin_classes();
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto it = st.classes.find(class_key(name, st));
  return it == st.classes.end() ? nullptr : it->second;
}

// Shared by application and built-in registrations. The record is filled completely before it goes
// into the map, and 0 with a last error reports a refusal.
static ATOM register_class(const WNDCLASSEXA& wc, bool system) {
  if (!wc.lpszClassName || !wc.lpfnWndProc || IS_INTRESOURCE(wc.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  std::string key = fold(wc.lpszClassName);
  // The folded name is the whole identity of a class: the module instance plays no part, so two
  // modules can't both register "Foo" and "foo".
  if (st.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName;
  c->atom = st.next_atom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->cls_extra = wc.cbClsExtra < 0 ? 0 : wc.cbClsExtra;
  c->wnd_extra = wc.cbWndExtra < 0 ? 0 : wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  // hIconSm is read only if the caller's cbSize says the structure reaches that far.
  c->icon_small = wc.cbSize >= sizeof(WNDCLASSEXA) ? wc.hIconSm : nullptr;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // An integer resource id is no pointer to characters, so only a real string may be assigned
  // here.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c->menu_name = wc.lpszMenuName;
  c->extra.assign(c->cls_extra, 0);
  c->system = system;
  st.classes[key] = c;
  return c->atom;
}

void register_system_class(const WNDCLASSEXA& wc) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  // A name that is already present is left as it is, without an error, so a class registered
  // earlier under a built-in name stays in force. The mutex is recursive, which lets
  // register_class lock it again.
  if (st.classes.count(fold(wc.lpszClassName))) return;
  register_class(wc, true);
}

}  // namespace w32::user

using namespace w32::user;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return register_class(*wc, false);
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The zeroed structure gives hIconSm a null value, and the full cbSize lets register_class read
  // it.
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return register_class(ex, false);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  std::string key = class_key(name, st);
  auto it = st.classes.find(key);
  if (it == st.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A class can't go while a window still uses it. Windows are matched by the class record itself,
  // not by name.
  for (auto& [h, w] : st.windows) {
    if (w->cls == it->second) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  st.classes.erase(it);
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR name, LPWNDCLASSEXA out) {
  auto c = find_class(name);
  if (!c || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->cls_extra;
  out->cbWndExtra = c->wnd_extra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = nullptr;
  // Points into the class record's own string, so the caller may use it only while that record
  // lives.
  out->lpszClassName = c->name.c_str();
  out->hIconSm = c->icon_small;
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE inst, LPCSTR name, LPWNDCLASSA out) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  if (!out || !GetClassInfoExA(inst, name, &ex)) return FALSE;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = nullptr;
  out->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buf, int max) {
  auto w = find(hwnd);
  if (!w || !buf || max <= 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  int n = static_cast<int>(w->cls->name.size());
  // Leaves room for the terminator: with max 5, "Button" is cut to "Butt" and 4 is returned.
  if (n > max - 1) n = max - 1;
  std::memcpy(buf, w->cls->name.data(), n);
  buf[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  auto w = find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(w->cls->icon);
    case GCL_STYLE:
      return w->cls->style;
    default:
      return 0;
  }
}

// The record is shared by the windows of the class, so a change here reaches all of them. An index
// that isn't handled changes nothing and returns 0, which is also what a previously null value
// returns.
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto w = find(hwnd);
  if (!w) return 0;
  std::lock_guard<std::recursive_mutex> g(state().mu);
  ULONG_PTR old = 0;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<ULONG_PTR>(w->cls->background);
      w->cls->background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCLP_HCURSOR:
      old = reinterpret_cast<ULONG_PTR>(w->cls->cursor);
      w->cls->cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HICON:
      old = reinterpret_cast<ULONG_PTR>(w->cls->icon);
      w->cls->icon = reinterpret_cast<HICON>(value);
      break;
    case GCL_STYLE:
      old = w->cls->style;
      w->cls->style = static_cast<UINT>(value);
      break;
  }
  return old;
}
