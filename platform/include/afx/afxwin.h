/*
 * The class framework the two programs are built on, in the classic style of the platform:
 * an application object, windows bound to their messages through message maps, frames with a
 * view and a document made by a single-document template, command routing and the idle-time
 * update of command states, the per-user profile, and thin wrappers of the drawing objects.
 *
 * Only what the programs use. Strings are std::string. A message map entry is a message (or a
 * command id) and a small function that unpacks the parameters and calls the member; the
 * macros below build those tables, so a class reads as it would on the platform:
 *
 *   BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
 *     ON_WM_CREATE()
 *     ON_COMMAND(1005, OnSnapshot)
 *     ON_UPDATE_COMMAND_UI(1005, OnUpdateSnapshot)
 *   END_MESSAGE_MAP()
 */
#ifndef AFX_AFXWIN_H
#define AFX_AFXWIN_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "w32/gdi.h"
#include "w32/kernel.h"
#include "w32/resources.h"
#include "w32/user.h"

// Declares the core of the framework: message map tables, command targets, the window wrapper and
// the wrappers of device contexts, drawing objects and menus. A class with a message map holds a
// static table linked to its base class's table, and the virtual GetMessageMap hands a lookup the
// table nearest the object's real class, from which it can climb to the bases. Each row stores a
// captureless function that casts the target back to its class, unpacks wParam and lParam and
// calls the member. The wrappers hold a bare handle, and their inline members forward it to the
// platform call of the same purpose. The other framework headers are included at the very end,
// because their classes derive from those declared here.
class CCmdTarget;
class CWnd;
class CFrameWnd;
class CView;
class CDocument;
class CDocTemplate;
class CWinApp;
class CCmdUI;
class CDC;

// ---- dynamic creation ----
struct CRuntimeClass {
  // Points at the literal made by stringizing the macro argument, so it lives as long as the
  // program and is not freed.
  const char* m_lpszClassName;
  CCmdTarget* (*m_pfnCreateObject)();
  // Gives null when the class has no factory, so a caller has to test the result. The object comes
  // from a plain new in IMPLEMENT_DYNCREATE and is handed over as a CCmdTarget pointer.
  CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};
// RUNTIME_CLASS(CMainFrame) becomes &CMainFrame::classCMainFrame. The name is pasted into an
// identifier, so it must be written without a namespace or other qualifier, and the class must
// carry DECLARE_DYNCREATE.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
// Leaves the access level at public: members written after it in the class are public until
// another label says otherwise.
#define DECLARE_DYNCREATE(class_name)           \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  static CCmdTarget* CreateObject();
// The class needs a constructor that can be called without arguments and must derive from
// CCmdTarget, or the generated CreateObject does not compile. Belongs in one source file, since it
// defines the static member.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
  CCmdTarget* class_name::CreateObject() {               \
    return new class_name;                               \
  }                                                      \
  const CRuntimeClass class_name::class##class_name = {#class_name, &class_name::CreateObject};
// Expands to nothing, so a class with only this macro gets no CRuntimeClass of its own to pass to
// RUNTIME_CLASS.
#define DECLARE_DYNAMIC(class_name)
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)

// ---- message maps ----
// Command notification codes inside WM_COMMAND routing.
#define CN_COMMAND 0
// All bits set, 0xFFFFFFFF. A real notification code is the high word of wParam and ends at
// 0xFFFF, so an update request cannot be mistaken for one. OnCmdMsg takes the code as an int,
// where this value travels as -1 and converts back to the same UINT.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// A plain function pointer: the lambdas in the table convert to it only because they capture
// nothing, so all they need must come through the three parameters.
typedef LRESULT (*AFX_PMSG)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One row of a table. For example, ON_COMMAND(1005, OnSnapshot) gives message WM_COMMAND, code 0,
// first and last id 1005, and a function that calls OnSnapshot.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, or WM_COMMAND / WM_NOTIFY for routed entries
  UINT nCode;     // notification code (commands: CN_COMMAND, CN_UPDATE_COMMAND_UI, or BN_...)
  UINT nID;       // first control or command id (0 for plain messages)
  UINT nLastID;   // last id of a range
  AFX_PMSG pfn;   // null ends the table
};

struct AFX_MSGMAP {
  // A function and not a pointer to the base's table, because each table is a static inside
  // GetThisMessageMap and is reached by calling it. This also keeps the link independent of the
  // order in which source files initialise their statics.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Leaves the access level at protected, so a class that goes on with public members must reopen
// public, as CWnd does. The override needs CCmdTarget among the bases.
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens the function and the array that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. The rows are built inside a static member of the class, which lets them call
// its protected and private handlers. ThisClass is the name AFX_THIS casts to.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;      \
    typedef baseClass TheBaseClass;                   \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The added zero row has a null pfn and ends the table, so a map without entries is still a valid
// array. Both statics outlive the call, which makes the returned pointer good for the rest of the
// run. The base named in BEGIN_MESSAGE_MAP must have an accessible GetThisMessageMap.
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, nullptr }                                                                       \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// An unchecked cast: the target must really be a ThisClass. That holds when the row was found
// through the object's own GetMessageMap chain; calling a row with some other object is undefined
// behaviour.
#define AFX_THIS(t) static_cast<ThisClass*>(t)
// The trailing comma is part of the macro, so entries are listed without separators. The body is a
// single macro argument, and braces do not shield commas from the preprocessor: any comma in a
// body must stand inside parentheses.
#define AFX_ENTRY(msg, code, id, last, body) \
  {msg, code, id, last, [](CCmdTarget * t, WPARAM wParam, LPARAM lParam) -> LRESULT body},

// The member is called without arguments and its result, if it has one, is dropped; the row itself
// answers 1.
#define ON_COMMAND(id, memberFxn)             \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, { \
    (void)wParam;                             \
    (void)lParam;                             \
    AFX_THIS(t)->memberFxn();                 \
    return 1;                                 \
  })
// The member receives the id from wParam, so whoever calls the row must put the command id there.
// With a range starting at ID_FILE_MRU_FILE1 (0xE110), id 0xE112 lets the member compute index 2.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)        \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, {      \
    (void)lParam;                                      \
    AFX_THIS(t)->memberFxn(static_cast<UINT>(wParam)); \
    return 1;                                          \
  })
// Here lParam carries the CCmdUI and not a control's handle. The member gives its answer by
// calling Enable, SetCheck or SetText on that object.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                    \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, {        \
    (void)wParam;                                              \
    AFX_THIS(t)->memberFxn(reinterpret_cast<CCmdUI*>(lParam)); \
    return 1;                                                  \
  })
// The member learns neither the control nor the code, so controls that share one handler cannot be
// told apart inside it.
#define ON_CONTROL(code, id, memberFxn) \
  AFX_ENTRY(WM_COMMAND, code, id, id, { \
    (void)wParam;                       \
    (void)lParam;                       \
    AFX_THIS(t)->memberFxn();           \
    return 1;                           \
  })
// Code 0 is also CN_COMMAND, so this row has the same message, code and id as an ON_COMMAND for
// that id. Within one map, use only one of the two for an id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(0 /* BN_CLICKED */, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300 /* EN_CHANGE */, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200 /* EN_KILLFOCUS */, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1 /* CBN_SELCHANGE */, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5 /* CBN_EDITCHANGE */, id, memberFxn)
// Many WM_NOTIFY codes are negative, and the cast is needed because a negative constant may not be
// narrowed to UINT inside a braced initialiser. The member answers through its second argument; if
// it leaves that alone, the result is 0.
#define ON_NOTIFY(code, id, memberFxn)                                 \
  AFX_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, id, {              \
    (void)wParam;                                                      \
    LRESULT result = 0;                                                \
    AFX_THIS(t)->memberFxn(reinterpret_cast<NMHDR*>(lParam), &result); \
    return result;                                                     \
  })
// The member gets both parameters untouched and its own return value becomes the result of the
// row, so it must return an LRESULT even when the sender ignores it.
#define ON_MESSAGE(message, memberFxn) \
  AFX_ENTRY(message, 0, 0, 0, { return AFX_THIS(t)->memberFxn(wParam, lParam); })
// The variable is read once, when GetThisMessageMap first runs and fills its static table. It must
// hold the registered number by then; a later assignment does not reach the row.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)

// The handler's int is passed back as the result of WM_CREATE, where -1 makes the platform abandon
// the window and 0 lets creation go on.
#define ON_WM_CREATE()                                                       \
  AFX_ENTRY(WM_CREATE, 0, 0, 0, {                                            \
    (void)wParam;                                                            \
    return AFX_THIS(t)->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)); \
  })
#define ON_WM_DESTROY()            \
  AFX_ENTRY(WM_DESTROY, 0, 0, 0, { \
    (void)wParam;                  \
    (void)lParam;                  \
    AFX_THIS(t)->OnDestroy();      \
    return 0;                      \
  })
// The row answers 0 itself, so the window closes only if OnClose destroys it or hands the message
// to a base handler that does.
#define ON_WM_CLOSE()            \
  AFX_ENTRY(WM_CLOSE, 0, 0, 0, { \
    (void)wParam;                \
    (void)lParam;                \
    AFX_THIS(t)->OnClose();      \
    return 0;                    \
  })
// The low word is the client width and the high word the height: lParam 0x01E00280 arrives as cx
// 640 and cy 480.
#define ON_WM_SIZE()                                                                            \
  AFX_ENTRY(WM_SIZE, 0, 0, 0, {                                                                 \
    AFX_THIS(t)->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); \
    return 0;                                                                                   \
  })
// The signed extraction matters here: a low word of 0xFFF6 is x = -10, as for a window partly left
// of the primary screen, where an unsigned read would give 65526.
#define ON_WM_MOVE()                                                 \
  AFX_ENTRY(WM_MOVE, 0, 0, 0, {                                      \
    (void)wParam;                                                    \
    AFX_THIS(t)->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); \
    return 0;                                                        \
  })
#define ON_WM_TIMER()                                    \
  AFX_ENTRY(WM_TIMER, 0, 0, 0, {                         \
    (void)lParam;                                        \
    AFX_THIS(t)->OnTimer(static_cast<UINT_PTR>(wParam)); \
    return 0;                                            \
  })
// OnPaint has to validate the update region, normally by creating a CPaintDC, even if it draws
// nothing. Otherwise the platform keeps sending WM_PAINT.
#define ON_WM_PAINT()            \
  AFX_ENTRY(WM_PAINT, 0, 0, 0, { \
    (void)wParam;                \
    (void)lParam;                \
    AFX_THIS(t)->OnPaint();      \
    return 0;                    \
  })
// The handler's answer is the result of the message: nonzero says the background is done, zero
// leaves it marked for erasing at the next BeginPaint.
#define ON_WM_ERASEBKGND()                                           \
  AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, {                                \
    (void)lParam;                                                    \
    return AFX_THIS(t)->OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); \
  })
// The structure belongs to the sender and arrives filled with defaults. The handler changes fields
// in place and must not keep the pointer.
#define ON_WM_GETMINMAXINFO()                                            \
  AFX_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, {                                 \
    (void)wParam;                                                        \
    AFX_THIS(t)->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); \
    return 0;                                                            \
  })
// On the platform, WM_SIZE and WM_MOVE are sent by the default processing of this message. A
// handler that does not pass it on to the base cuts off OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED()                                           \
  AFX_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, {                                \
    (void)wParam;                                                          \
    AFX_THIS(t)->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); \
    return 0;                                                              \
  })
// The point is in client coordinates and is read as signed, so a drag with captured mouse can give
// negative values: a low word of 0xFFFB is x = -5. The UINT holds the MK_ key and button flags.
#define AFX_MOUSE_ENTRY(msg, fn)                                                                   \
  AFX_ENTRY(msg, 0, 0, 0, {                                                                        \
    AFX_THIS(t)->fn(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); \
    return 0;                                                                                      \
  })
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Arrives only at windows whose class has the CS_DBLCLKS style; without it, the second press is
// another WM_LBUTTONDOWN.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// The low word of lParam is the repeat count and the high word holds scan code and state bits:
// 0x001E0001 arrives as nRepCnt 1 and nFlags 0x1E.
#define ON_WM_KEYDOWN()                                                                \
  AFX_ENTRY(WM_KEYDOWN, 0, 0, 0, {                                                     \
    AFX_THIS(t)->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
    return 0;                                                                          \
  })
#define ON_WM_CHAR()                                                                \
  AFX_ENTRY(WM_CHAR, 0, 0, 0, {                                                     \
    AFX_THIS(t)->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
    return 0;                                                                       \
  })
// wParam names the window losing the focus and can be null, so the handler should test its
// argument before using it.
#define ON_WM_SETFOCUS()                                                       \
  AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, {                                            \
    (void)lParam;                                                              \
    AFX_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
    return 0;                                                                  \
  })
#define ON_WM_KILLFOCUS()                                                       \
  AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, {                                            \
    (void)lParam;                                                               \
    AFX_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
    return 0;                                                                   \
  })
#define ON_WM_SHOWWINDOW()                                                           \
  AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, {                                                \
    AFX_THIS(t)->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); \
    return 0;                                                                        \
  })
// The platform uses the low four bits of wParam itself, so compare nID & 0xFFF0 with the SC_
// constants. Commands the handler does not want must go on to the base, or moving, sizing and
// closing from the system menu stop working.
#define ON_WM_SYSCOMMAND()                                        \
  AFX_ENTRY(WM_SYSCOMMAND, 0, 0, 0, {                             \
    AFX_THIS(t)->OnSysCommand(static_cast<UINT>(wParam), lParam); \
    return 0;                                                     \
  })
#define ON_WM_NCDESTROY()            \
  AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, { \
    (void)wParam;                    \
    (void)lParam;                    \
    AFX_THIS(t)->OnNcDestroy();      \
    return 0;                        \
  })

// ---- geometry helpers ----
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  // Deliberately not explicit: it lets the POINT of a mouse handler or a platform call be used
  // where a CPoint is expected.
  CPoint(POINT p) : POINT(p) {}
};
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
};
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // The right and bottom edges lie outside the rectangle, so no 1 is added: CRect(10, 20, 110, 70)
  // is 100 wide and 50 high. With the edges swapped, the result is negative.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Left and top edges count as inside, right and bottom do not: for CRect(10, 20, 110, 70), the
  // point (109, 69) is in and (110, 69) is out.
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  // Moves each side, so the size changes by twice the amount: (10, 20, 110, 70) inflated by 5 and
  // 5 becomes (5, 15, 115, 75), 110 by 60. Negative values shrink it.
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  // With the const version below, allows a CRect to be passed without & where the platform wants a
  // rectangle pointer. This one also lets the callee write into it.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};

// ---- command targets and routing ----
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Routes a command (nCode CN_COMMAND), an update request (CN_UPDATE_COMMAND_UI, pExtra the
  // CCmdUI) or a control notification to this object's map. True when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);
  // Public here, while DECLARE_MESSAGE_MAP makes the function of the same name protected in
  // derived classes. It is static so that a derived table can name it as its base link without an
  // object.
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Finds an entry of the map chain for a message (nID/nCode for routed ones).
  static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
};

// The state of one command as the idle update asks for it (toolbar button, menu item).
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  HMENU m_hMenu = nullptr;   // for menu items
  CWnd* m_pOther = nullptr;  // the bar or control the state goes to
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  virtual ~CCmdUI() = default;
  // Virtual, like SetCheck and SetText, so that a subclass can carry the state to its own kind of
  // item while the update handlers see only a CCmdUI.
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks the target for the state; returns whether a handler answered.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// ---- windows ----
class CWnd : public CCmdTarget {
 public:
  // Null while no window is bound. The inline members below pass it on unchecked, so they need a
  // live window.
  HWND m_hWnd = nullptr;

  CWnd() = default;
  ~CWnd() override;
  // Not copyable: two objects would otherwise claim the same window handle.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  operator HWND() const { return m_hWnd; }
  // Reads the member as the conversion does, so it may be called before the window exists but not
  // through a null pointer.
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The framework object of a window; a temporary one for windows not made by the framework.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWnd);
  HWND Detach();
  // Routes a window (a dialog's control) through this object's message map.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
  // As in the platform's own call, the menu parameter carries the control id when the window is a
  // child, and a menu handle otherwise.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                        LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  virtual void PostNcDestroy();
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message's own result leaves through pResult, because 0 is a valid result and could not
  // also say whether the message was handled.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  LRESULT Default();

  // The frame this window lives in (itself excluded), or null.
  CFrameWnd* GetParentFrame() const;
  // For a top-level popup or dialog, the platform answers with the owner and not a true parent.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  // GA_ROOT follows parents and not owners, so a control in a dialog gets the dialog, not the
  // frame that owns it.
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

  // Returns whether the window was visible before the call, not whether the call succeeded.
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  void MoveWindow(int x, int y, int w, int h, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, w, h, bRepaint);
  }
  // Turns edges into a size: {10, 20, 110, 70} becomes position 10, 20 and size 100 by 50. For a
  // child window, the position is in the parent's client coordinates.
  void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Gives screen coordinates, unlike GetClientRect, whose left and top are always 0. Convert with
  // the parent's ScreenToClient before using the result to move a child.
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void SetWindowText(LPCSTR s) { ::SetWindowTextA(m_hWnd, s); }
  std::string GetWindowText() const;
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, r, bErase); }
  // Returns nonzero if the window was disabled before the call, which is not a sign of success or
  // failure.
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  // Without a procedure, the timer arrives as WM_TIMER for ON_WM_TIMER. Setting an id that already
  // runs for this window replaces that timer.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, proc);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
  LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const {
    return ::SendMessageA(m_hWnd, m, w, l);
  }
  // Returns before the message is handled, so a pointer in l must not refer to the caller's
  // locals. SendMessage waits for the answer and has no such limit.
  BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const {
    return ::PostMessageA(m_hWnd, m, w, l);
  }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void SetDlgItemText(int nID, LPCSTR s) { ::SetWindowTextA(::GetDlgItem(m_hWnd, nID), s); }
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = 0);
  HMENU GetMenu() const;
  // WM_SETFONT does not hand over the font: the caller still owns it and must keep it alive as
  // long as the window uses it.
  void SetFont(HFONT font, BOOL bRedraw = TRUE) {
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), bRedraw);
  }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL bDeep = TRUE);

  // Default handlers: each passes the message on as the window would have handled it.
  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnSize(UINT nType, int cx, int cy);
  void OnMove(int x, int y);
  void OnTimer(UINT_PTR nIDEvent);
  void OnPaint();
  BOOL OnEraseBkgnd(HDC hdc);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnLButtonUp(UINT nFlags, POINT point);
  void OnLButtonDblClk(UINT nFlags, POINT point);
  void OnRButtonDown(UINT nFlags, POINT point);
  void OnRButtonUp(UINT nFlags, POINT point);
  void OnMouseMove(UINT nFlags, POINT point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnSysCommand(UINT nID, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 public:
  // Internal: the window procedure every framework window has.
  static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Registers (once) and returns the framework's window class for the given class style,
  // cursor, background and icon, as AfxRegisterWndClass does.
  static const char* RegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                      HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure of a subclassed window
  bool m_bTemporary = false;

 public:
  struct Msg {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  friend class CWinApp;
};

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// ---- drawing objects ----
class CGdiObject {
 public:
  HGDIOBJ m_hObject = nullptr;
  CGdiObject() = default;
  // The object goes with its wrapper, so it must be out of every DC by then: the platform does not
  // delete a pen or brush properly while it is selected.
  virtual ~CGdiObject() { DeleteObject(); }
  // A copy would hold the same handle, and both destructors would try to delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  // Takes over the handle, and the destructor will delete it. A handle already held is
  // overwritten, not deleted, so release it first. The Create functions pass the platform's result
  // straight in, so a failed creation stores null and returns FALSE.
  BOOL Attach(HGDIOBJ h) {
    m_hObject = h;
    return h != nullptr;
  }
  // Gives the handle up to the caller, who must now delete it; the destructor finds null.
  HGDIOBJ Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
  }
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
};
class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A constructor cannot return the FALSE of a failed creation; test GetSafeHandle afterwards if
  // it matters.
  explicit CBrush(COLORREF c) { CreateSolidBrush(c); }
  BOOL CreateSolidBrush(COLORREF c) { return Attach(::CreateSolidBrush(c)); }
  // The cast does not check the kind of object, and Attach accepts any handle: keeping a brush in
  // a CBrush is up to the caller.
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};
class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF c) { CreatePen(style, width, c); }
  BOOL CreatePen(int style, int width, COLORREF c) { return Attach(::CreatePen(style, width, c)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};
class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
  // As on the platform, a negative height asks for a character height and a positive one for a
  // cell height, leading included. Ten points at 96 dots per inch is 10 * 96 / 72, about 13,
  // passed as -13.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                  BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                  BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                nQuality, nPitchAndFamily, lpszFacename));
  }
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT nIDResource);
  // The bitmap takes its colour format from pDC. Pass the window's DC: a fresh memory DC holds a
  // one-pixel monochrome bitmap, and one made to match it is monochrome too.
  BOOL CreateCompatibleBitmap(CDC* pDC, int w, int h);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

class CDC {
 public:
  HDC m_hDC = nullptr;
  CDC() = default;
  // Unlike CGdiObject, frees nothing. A DC made with CreateCompatibleDC needs a DeleteDC, while
  // the window DC classes below declare destructors of their own.
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC h) {
    m_hDC = h;
    return h != nullptr;
  }
  HDC Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    return h;
  }
  // A null pDC asks for a DC compatible with the screen. A bitmap must be selected into the new DC
  // before drawing in it is of use.
  BOOL CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
  }
  BOOL DeleteDC();
  static CDC* FromHandle(HDC h);

  // Returns the raw handle selected before. Keep it and select it back before the wrapper passed
  // here is destroyed.
  HGDIOBJ SelectObject(CGdiObject* o) { return ::SelectObject(m_hDC, o ? o->m_hObject : nullptr); }
  HGDIOBJ SelectObject(HGDIOBJ o) { return ::SelectObject(m_hDC, o); }
  // Stock objects need no deleting, so this is also a simple way to get one's own pen or brush out
  // of the DC.
  HGDIOBJ SelectStockObject(int n) { return ::SelectObject(m_hDC, ::GetStockObject(n)); }
  // Selecting alone does not map the colours; RealizePalette must follow before drawing.
  HPALETTE SelectPalette(CPalette* p, BOOL bForceBackground) {
    return ::SelectPalette(m_hDC, p ? static_cast<HPALETTE>(*p) : nullptr, bForceBackground);
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  void FillRect(LPCRECT r, CBrush* b) {
    ::FillRect(m_hDC, r, b ? static_cast<HBRUSH>(*b) : nullptr);
  }
  void FillSolidRect(LPCRECT r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  CPoint MoveTo(int x, int y);
  // The end point itself is not drawn: MoveTo(0, 0) and LineTo(10, 0) colour x from 0 to 9. The
  // current position still moves to the end point.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  // The length is passed explicitly, so an empty string draws nothing and an embedded null does
  // not cut the text short. What x and y refer to depends on SetTextAlign.
  BOOL TextOut(int x, int y, const std::string& s) {
    return ::TextOutA(m_hDC, x, y, s.c_str(), static_cast<int>(s.size()));
  }
  // Returns the height of the text. With DT_CALCRECT it draws nothing and changes r to fit, and
  // without DT_NOPREFIX an & underlines the next character instead of being shown.
  int DrawText(const std::string& s, LPRECT r, UINT fmt) {
    return ::DrawTextA(m_hDC, s.c_str(), static_cast<int>(s.size()), r, fmt);
  }
  CSize GetTextExtent(const std::string& s) const;
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  // In TRANSPARENT mode the colour set by SetBkColor is not painted behind text; in OPAQUE mode it
  // is.
  int SetBkMode(int m) { return ::SetBkMode(m_hDC, m); }
  UINT SetTextAlign(UINT a) { return ::SetTextAlign(m_hDC, a); }
  int SetStretchBltMode(int m) { return ::SetStretchBltMode(m_hDC, m); }
  // A null src is meant for operations that read no source, such as PATCOPY, which use only the
  // current brush.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
};

// A DC for painting a window's client area between BeginPaint and EndPaint.
class CPaintDC : public CDC {
 public:
  // For use while handling WM_PAINT. Make it a local, so that the destructor closes the painting
  // on each way out of the handler.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};
  // Kept for the destructor, since EndPaint needs the window as well as m_ps.
  HWND m_hWnd;
};
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;
  // Kept because the platform's ReleaseDC wants the window along with the DC.
  HWND m_hWnd;
};
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;
  HWND m_hWnd;
};

// ---- menus ----
class CMenu {
 public:
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL DestroyMenu();
  // Overwrites the handle held so far without destroying that menu.
  BOOL Attach(HMENU h) {
    m_hMenu = h;
    return h != nullptr;
  }
  // Use this once a window or a parent menu has taken the menu over: they destroy it with
  // themselves, and the wrapper must no longer hold it.
  HMENU Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
  }
  // The id is pointer-sized because with MF_POPUP it carries the submenu's handle instead of a
  // command id.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  // x and y are screen coordinates, so a point from a mouse handler needs ClientToScreen first.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  CMenu* GetSubMenu(int nPos) const;
  static CMenu* FromHandle(HMENU h);
};

// ---- the wait cursor ----
class CWaitCursor {
 public:
  // Meant as a local variable: the destructor runs on each way out of the block, exceptions
  // included, so the waiting state cannot outlast the work.
  CWaitCursor();
  ~CWaitCursor();
  // For use while the object still lives, after something such as a message box has changed the
  // cursor.
  void Restore();
};

#include "afxframe.h"
#include "afxdlg.h"
#include "afxfile.h"
#include "afxext.h"

#pragma GCC visibility pop

#endif
