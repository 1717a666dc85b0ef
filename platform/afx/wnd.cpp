/*
 * CWnd: the binding of a window to its framework object, the window procedure that routes
 * every message through the object's message map, and window creation.
 */
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace afx {

namespace {
// Two tables under this one mutex tie window handles to objects: permanent() for attached windows,
// temporary() for wrappers that FromHandle makes. CreateEx leaves its object in a per-thread slot,
// and the first message AfxWndProc gets for the unknown handle attaches it. From there a message
// runs through WindowProc and OnWndMsg to a map entry, or to DefWindowProc if none takes it.
// WM_NCDESTROY ends the tie: the object is detached, then PostNcDestroy may delete it. Mutex and
// tables are never freed, so objects destroyed during program exit can still use them.
std::mutex& map_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// The table does not own its objects; ~CWnd and Detach take their entries out.
std::unordered_map<HWND, CWnd*>& permanent() {
  static auto* m = new std::unordered_map<HWND, CWnd*>;
  return *m;
}
// Objects made for windows the framework did not create: they live until the window goes.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporary() {
  static auto* m = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
  return *m;
}
}  // namespace

// Per thread, because CreateWindowExA sends a new window's first messages on the thread that
// called it. The reference lets callers set the slot as well as read it.
CWnd*& creating_window() {
  thread_local CWnd* w = nullptr;
  return w;
}

static const char* register_once(const char* name, UINT style, HBRUSH background, HICON icon) {
  WNDCLASSA wc{};
  // A class that exists already is left as it is, so calling this for each new window costs one
  // lookup. The name is handed back as a pointer, which is why callers pass literals.
  if (GetClassInfoA(nullptr, name, &wc)) return name;
  wc.style = style;
  wc.lpfnWndProc = CWnd::AfxWndProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
  return name;
}

const char* frame_class() {
  // COLOR_WINDOW + 1 is the platform's way to name a system colour where a brush is expected.
  return register_once("AfxFrameOrView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
}
const char* view_class() {
  // Without a background brush, default erasing leaves the old pixels, so a view's OnDraw has to
  // cover its whole area.
  return register_once("AfxView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
}
const char* plain_class() {
  return register_once("AfxWnd", CS_DBLCLKS, nullptr, nullptr);
}

}  // namespace afx

using namespace afx;

const char* CWnd::RegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  // One class per combination, named after it, as the framework does.
  thread_local char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", style, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, name, &wc)) {
    wc.style = style;
    wc.lpfnWndProc = AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
  // The thread's name buffer is overwritten by the next call, so callers get a pointer into this
  // list instead. Each string has its own allocation and does not move when the vector grows.
  static std::mutex mu;
  static std::vector<std::unique_ptr<std::string>> names;
  std::lock_guard<std::mutex> g(mu);
  for (auto& n : names)
    if (*n == name) return n->c_str();
  names.push_back(std::make_unique<std::string>(name));
  return names.back()->c_str();
}

LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  return CWnd::RegisterWndClass(style, cursor, background, icon);
}

CWnd::~CWnd() {
  if (m_hWnd) {
    // The object leaves the table before its window is destroyed, so the messages of that
    // destruction find no half-destroyed object. The lock is released first because AfxWndProc
    // takes it again for those messages. A temporary object leaves its window alone.
    HWND h = m_hWnd;
    {
      std::lock_guard<std::mutex> g(map_mutex());
      permanent().erase(h);
    }
    m_hWnd = nullptr;
    if (::IsWindow(h) && !m_bTemporary) ::DestroyWindow(h);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> g(map_mutex());
  auto it = permanent().find(h);
  return it == permanent().end() ? nullptr : it->second;
}

// Takes a temporary object out of the table. It never owned its window, and its handle may
// already name another window, so it forgets the handle; the caller deletes it once the
// table's lock is released (its destructor takes that lock too).
static std::unique_ptr<CWnd> take_temporary(
    std::unordered_map<HWND, std::unique_ptr<CWnd>>::iterator it) {
  std::unique_ptr<CWnd> w = std::move(it->second);
  w->m_hWnd = nullptr;
  return w;
}

// Returns the attached object if there is one, otherwise a wrapper that is kept and returned again
// for the same handle. The table owns wrappers: callers must not delete them or hold them beyond
// the window's life.
CWnd* CWnd::FromHandle(HWND h) {
  if (!h) return nullptr;
  if (CWnd* w = FromHandlePermanent(h)) return w;
  std::vector<std::unique_ptr<CWnd>> gone;
  std::lock_guard<std::mutex> g(map_mutex());
  auto& t = temporary();
  // Handles are reused only after a window is gone; drop objects of windows that went.
  for (auto it = t.begin(); it != t.end();) {
    if (::IsWindow(it->first)) {
      ++it;
    } else {
      gone.push_back(take_temporary(it));
      it = t.erase(it);
    }
  }
  auto& slot = t[h];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = h;
    slot->m_bTemporary = true;
  }
  // The dropped objects go after the lock is released (`gone` was declared before it).
  return slot.get();
}

// Refuses a null handle and an object that already has a window. A wrapper that FromHandle gave
// out for this handle is deleted here, so earlier pointers to it become invalid.
BOOL CWnd::Attach(HWND h) {
  if (!h || m_hWnd) return FALSE;
  m_hWnd = h;
  std::unique_ptr<CWnd> temp;
  std::lock_guard<std::mutex> g(map_mutex());
  permanent()[h] = this;
  auto it = temporary().find(h);
  if (it != temporary().end()) {
    temp = take_temporary(it);
    temporary().erase(it);
  }
  return TRUE;
}

// The window lives on and is the caller's from here; an object without a window returns null.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    std::lock_guard<std::mutex> g(map_mutex());
    permanent().erase(h);
  }
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND h) {
  // Attaching comes first, so that the first message through the new procedure already finds its
  // object.
  if (!Attach(h)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  // A window already on AfxWndProc has no older procedure to call; keeping this one would make
  // DefWindowProc call back into AfxWndProc without end.
  if (m_pfnSuper == AfxWndProc) m_pfnSuper = nullptr;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND h = ::GetDlgItem(parent ? parent->m_hWnd : nullptr, static_cast<int>(id));
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure goes back before Detach, which clears m_hWnd.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND h, UINT message, WPARAM w, LPARAM l) {
  CWnd* wnd = FromHandlePermanent(h);
  if (!wnd) {
    wnd = creating_window();
    if (!wnd) return ::DefWindowProcA(h, message, w, l);
    // The slot is emptied before the message is handled, or a child window created by the handler
    // would be attached to this object. Attaching here means m_hWnd is valid in WM_CREATE, before
    // CreateWindowExA returns.
    creating_window() = nullptr;
    wnd->Attach(h);
  }
  // No exception may go on into the platform's dispatch; the framework's own are reported.
  try {
    return wnd->WindowProc(message, w, l);
  } catch (...) {
    return report_exception(message);
  }
}

namespace {
// The message being handled on this thread, for Default(). Kept per thread rather than in the
// object, because a handler may destroy its own object (a frame deletes itself at its end).
thread_local CWnd::Msg t_current_msg{};
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM w, LPARAM l) {
  // Messages nest: if a WM_CREATE handler sets the window text, WM_SETTEXT passes through here
  // inside it. Putting the saved message back lets a later Default() in the outer handler act on
  // WM_CREATE again.
  Msg saved = t_current_msg;
  t_current_msg = Msg{message, w, l};
  LRESULT result = 0;
  if (!OnWndMsg(message, w, l, &result)) result = DefWindowProc(message, w, l);
  t_current_msg = saved;
  // The message is tested before m_hWnd because handling another one, such as WM_CLOSE, may have
  // deleted this object. Detaching before PostNcDestroy keeps ~CWnd from destroying the window a
  // second time.
  if (message == WM_NCDESTROY && m_hWnd) {
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();  // may delete this
  }
  return result;
}

// FALSE tells WindowProc to do the default handling. Commands and notifications are looked up by
// id and code, so they branch off before the plain lookup by message.
BOOL CWnd::OnWndMsg(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (OnCommand(w, l)) {
      *result = 0;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) return OnNotify(w, l, result);
  const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, 0, 0);
  if (!e) return FALSE;
  *result = e->pfn(this, w, l);
  // Any handler result but -1 lets creation go on: a 1 becomes 0, while -1 makes the platform
  // destroy the window.
  if (message == WM_CREATE && *result != -1) *result = 0;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM w, LPARAM l) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, w, l);
  return ::DefWindowProcA(m_hWnd, message, w, l);
}

// Sends on the message as it arrived, so changes a handler made to its own arguments are not seen.
// It has meaning only inside a handler, on that handler's thread.
LRESULT CWnd::Default() {
  return DefWindowProc(t_current_msg.message, t_current_msg.wParam, t_current_msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM w, LPARAM l) {
  // The low word is the id, the high word the code. An accelerator for command 101 sends
  // 0x00010065 with no control: the id is 101 and the code 1, which is replaced so that menu and
  // accelerator reach the same entry.
  UINT id = LOWORD(w);
  UINT code = HIWORD(w);
  // Menus and accelerators carry no control: a plain command.
  if (l == 0) code = CN_COMMAND;
  return OnCmdMsg(id, static_cast<int>(code), nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM l, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(l);
  if (!nm) return FALSE;
  const AFX_MSGMAP_ENTRY* e =
      FindEntry(GetMessageMap(), WM_NOTIFY, nm->code, static_cast<UINT>(nm->idFrom));
  if (!e) return FALSE;
  *result = e->pfn(this, 0, l);
  return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = plain_class();
  return TRUE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

BOOL CWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& r, CWnd* parent, UINT id,
                  void*) {
  // The rectangle's edges become position and size: (10, 20, 110, 70) gives 100 by 50 at (10, 20).
  // For a child window the menu argument carries the control id.
  return CreateEx(0, cls, name, style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w,
                    int h, HWND parent, HMENU menu, LPVOID param) {
  CREATESTRUCTA cs{};
  cs.dwExStyle = ex_style;
  cs.lpszClass = cls;
  cs.lpszName = name;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = w;
  cs.cy = h;
  cs.hwndParent = parent;
  cs.hMenu = menu;
  cs.lpCreateParams = param;
  cs.hInstance = AfxGetInstanceHandle();
  if (!PreCreateWindow(cs)) {
    // No window means no WM_NCDESTROY, so this is called by hand to let self-deleting objects go.
    // A caller must not use such an object after FALSE.
    PostNcDestroy();
    return FALSE;
  }
  creating_window() = this;
  HWND made = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // If the slot still holds this object, no message claimed it; left there, it would be attached
  // to the next window made on this thread.
  if (creating_window() == this) creating_window() = nullptr;
  if (!made) {
    // A window that failed in WM_CREATE was destroyed already, which detached this object.
    return FALSE;
  }
  return m_hWnd == made;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // The object may be deleted by the time this returns, as views are.
  return ::DestroyWindow(m_hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const {
  // The search starts at the parent, so a frame does not find itself. Looking only among attached
  // objects avoids making wrappers on the way up.
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    if (auto* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return f;
  }
  return nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  HWND a = nullptr;
  // These two values arrive as handles cast to CWnd pointers, not as objects, so they must be
  // compared before m_hWnd is read. A null pointer stays null, which is HWND_TOP.
  if (after == reinterpret_cast<const CWnd*>(HWND_TOPMOST))
    a = HWND_TOPMOST;
  else if (after == reinterpret_cast<const CWnd*>(HWND_BOTTOM))
    a = HWND_BOTTOM;
  else if (after)
    a = after->m_hWnd;
  return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(LPRECT r) const {
  POINT o{0, 0};
  ::ClientToScreen(m_hWnd, &o);
  ::OffsetRect(r, o.x, o.y);
}

void CWnd::ScreenToClient(LPRECT r) const {
  // The client origin's place on the screen is the offset: with the origin at (200, 100), a left
  // edge of 250 becomes 50.
  POINT o{0, 0};
  ::ClientToScreen(m_hWnd, &o);
  ::OffsetRect(r, -o.x, -o.y);
}

std::string CWnd::GetWindowText() const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  // One extra byte takes the terminator. The reported length may be larger than the text, so the
  // string is cut to what was really copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = ::GetWindowTextA(m_hWnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  DWORD style = GetStyle();
  // Removal comes first, so a bit in both masks ends up set: 5 with 4 removed and 2 added gives 3.
  // FALSE means that nothing changed.
  DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
  if (flags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* owner) {
  RECT r, o;
  GetWindowRect(&r);
  HWND oh = owner ? owner->m_hWnd : ::GetParent(m_hWnd);
  if (oh) {
    ::GetWindowRect(oh, &o);
  } else {
    o = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  // Half the spare room goes on each side: an owner from 100 to 500 and a window 200 wide give x =
  // 100 + (400 - 200) / 2 = 200. A larger window gets a negative share and sticks out on both
  // sides.
  int x = o.left + (o.right - o.left - w) / 2, y = o.top + (o.bottom - o.top - h) / 2;
  // A child is placed relative to its parent's client area, so the screen position has to be
  // converted.
  if (GetStyle() & WS_CHILD) {
    POINT p{x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = p.x;
    y = p.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM w, LPARAM l, BOOL deep) {
  // A child gets the message before its own descendants. Its next sibling is looked up afterwards,
  // so a handler must not destroy the child that receives it.
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    ::SendMessageA(c, message, w, l);
    if (deep) CWnd::FromHandle(c)->SendMessageToDescendants(message, w, l, TRUE);
  }
}

// ---- the default handlers ----
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCTA) {
  return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnNcDestroy() {
  // The main window's end is the program's end.
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Cleared here because PostNcDestroy may delete the object soon after. An override of
    // OnNcDestroy has to call this one, or closing the main window will not end the program.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  Default();
}
// The default handling destroys the window, so the object may be gone when this returns.
void CWnd::OnClose() {
  Default();
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnMove(int, int) {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
BOOL CWnd::OnEraseBkgnd(HDC) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
  Default();
}
// The default handling of this message is what sends WM_SIZE and WM_MOVE; an override that does
// not call this stops OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
  Default();
}
void CWnd::OnLButtonDown(UINT, POINT) {
  Default();
}
void CWnd::OnLButtonUp(UINT, POINT) {
  Default();
}
void CWnd::OnLButtonDblClk(UINT, POINT) {
  Default();
}
void CWnd::OnRButtonDown(UINT, POINT) {
  Default();
}
// The default handling turns this into WM_CONTEXTMENU, so an override that skips it also loses the
// context menu.
void CWnd::OnRButtonUp(UINT, POINT) {
  Default();
}
void CWnd::OnMouseMove(UINT, POINT) {
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSetFocus(CWnd*) {
  Default();
}
void CWnd::OnKillFocus(CWnd*) {
  Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
  Default();
}
