/*
 * CFrameWnd: a top-level window holding control bars and one view, routing commands to the
 * view, its document, itself and the application, and updating its bars' command states
 * when the program goes idle.
 */
#include <algorithm>
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"
#include "w32/winhelp.h"

// Builds the frame window with its view, shares the client area between bars and view, and passes
// commands along a chain that stops at the first taker. LoadFrame leads to Create, whose window
// creation calls OnCreate, which makes the view and then lays everything out. InitialUpdateFrame
// follows once the window exists, to fill the views and show the frame. Bars and frame point at
// each other, so whichever goes first has to undo the link. The frame deletes itself after its
// window is gone.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMsg)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
// Tool tips of every bar's every command.
AFX_ENTRY(WM_NOTIFY, TTN_NEEDTEXTA, 0, 0xFFFFFFFFu, {
  (void)wParam;
  LRESULT result = 0;
  AFX_THIS(t)->OnToolTipText(reinterpret_cast<NMHDR*>(lParam), &result);
  return result;
})
AFX_ENTRY(WM_MENUSELECT, 0, 0, 0, {
  AFX_THIS(t)->OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
  return 0;
})
AFX_ENTRY(WM_ENTERMENULOOP, 0, 0, 0, {
  (void)lParam;
  AFX_THIS(t)->OnEnterMenuLoop(static_cast<BOOL>(wParam));
  return 0;
})
// F1 anywhere in the frame asks the frame's command table for help.
AFX_ENTRY(WM_HELP, 0, 0, 0, {
  (void)wParam;
  (void)lParam;
  return AFX_THIS(t)->SendMessage(WM_COMMAND, ID_HELP, 0);
})
AFX_ENTRY(WM_EXITMENULOOP, 0, 0, 0, {
  (void)lParam;
  AFX_THIS(t)->OnExitMenuLoop(static_cast<BOOL>(wParam));
  return 0;
})
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = afx::frame_class();
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& r, CWnd* parent, LPCSTR,
                       DWORD ex_style, CCreateContext* ctx) {
  m_strTitle = name ? name : "";
  // OnCreate runs inside CreateEx and may need the context; it is cleared afterwards because it
  // belongs to the caller.
  m_pCreateContext = ctx;
  // An all-zero rectangle asks for the platform's default place and size. Otherwise the edges
  // become a size: 10, 20, 110, 220 gives 100 by 200 at 10, 20.
  bool deflt = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
  BOOL ok = CreateEx(ex_style, cls, name, style, deflt ? CW_USEDEFAULT : r.left,
                     deflt ? CW_USEDEFAULT : r.top, deflt ? CW_USEDEFAULT : r.right - r.left,
                     deflt ? CW_USEDEFAULT : r.bottom - r.top, parent ? parent->m_hWnd : nullptr,
                     nullptr, ctx);
  m_pCreateContext = nullptr;
  return ok;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx) {
  // The title is the first part of the frame's string resource.
  std::string full = AfxLoadString(id);
  // Without a line break, find gives npos and the whole string is the title.
  std::string title = full.substr(0, full.find('\n'));
  m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
  // The icon belongs to the window class, so a frame with its own icon needs its own class; the
  // others share the common one.
  const char* cls = icon ? AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                               ::LoadCursorA(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon)
                         : afx::frame_class();
  // FWS_ADDTOTITLE is the framework's own bit and must not reach the platform as a window style.
  return Create(cls, title.c_str(), style & ~FWS_ADDTOTITLE, RECT{0, 0, 0, 0}, parent, nullptr, 0,
                ctx);
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  if (!ctx) ctx = m_pCreateContext;
  // Returning -1 makes the window creation fail. The layout comes after this step because it
  // places the view made here.
  if (!OnCreateClient(lpcs, ctx)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* ctx) {
  if (ctx && ctx->m_pNewViewClass) return CreateView(ctx) != nullptr;
  return TRUE;
}

// The view is created with no size, since RecalcLayout gives it one. It joins the document before
// its window exists, so it can already reach the document while being created; if creation fails
// it is taken out again.
CWnd* CFrameWnd::CreateView(CCreateContext* ctx, UINT id) {
  auto* view = dynamic_cast<CView*>(ctx->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  if (ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(view);
  if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ctx)) {
    if (ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->RemoveView(view);
    delete view;
    return nullptr;
  }
  // The first view made becomes the active one; later ones do not replace it.
  if (!m_pViewActive) m_pViewActive = view;
  return view;
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  // A bar is listed once even if added twice. The order of adding is the order of layout, from the
  // edges inwards.
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
    m_listControlBars.push_back(bar);
  bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar),
                          m_listControlBars.end());
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving the bars and the view can send messages that ask for a layout again; the flag stops
  // that recursion.
  if (m_bInRecalcLayout || !m_hWnd) return;
  m_bInRecalcLayout = true;
  // The rectangle shrinks with each bar, and what is left goes to the view. In a client of 400 by
  // 300, a top bar of 28 and a bottom bar of 20 leave the view 400 by 252 at 0, 28.
  RECT c;
  ::GetClientRect(m_hWnd, &c);
  for (CControlBar* bar : m_listControlBars) {
    // Looks at the bar's own style, because IsWindowVisible would be false for all bars while the
    // frame is still hidden.
    if (!bar->m_hWnd || !(::GetWindowLongA(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE)) continue;
    SIZE sz = bar->CalcFixedLayout(TRUE, TRUE);
    int w = c.right - c.left;
    if (bar->m_side == CControlBar::Top) {
      ::SetWindowPos(bar->m_hWnd, nullptr, c.left, c.top, w, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      c.top += sz.cy;
    } else {
      ::SetWindowPos(bar->m_hWnd, nullptr, c.left, c.bottom - sz.cy, w, sz.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      c.bottom -= sz.cy;
    }
  }
  // In a very small frame the bars can take more than the whole height; the view then gets zero,
  // not a negative height.
  if (c.bottom < c.top) c.bottom = c.top;
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::SetWindowPos(pane, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  m_bInRecalcLayout = false;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized frame has no useful client area, so the old layout is kept.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(HDC hdc) {
  // The view covers the client; erasing under it would only flicker.
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(hdc);
}

void CFrameWnd::OnSetFocus(CWnd* old) {
  // The frame hands keyboard input on to its view.
  if (m_pViewActive && m_pViewActive->m_hWnd)
    ::SetFocus(m_pViewActive->m_hWnd);
  else
    CWnd::OnSetFocus(old);
}

void CFrameWnd::SetActiveView(CView* view, BOOL) {
  m_pViewActive = view;
}

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmd) {
  // For a visible window SW_SHOW keeps its present state, such as maximized; a hidden one is shown
  // at normal size.
  if (cmd == -1) cmd = ::IsWindowVisible(m_hWnd) ? SW_SHOW : SW_SHOWNORMAL;
  ::ShowWindow(m_hWnd, cmd);
  ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL visible) {
  if (!m_pViewActive) {
    // Finds a view that was made without CreateView, by the pane's id.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
      m_pViewActive = dynamic_cast<CView*>(CWnd::FromHandlePermanent(pane));
  }
  // The views are filled before the frame is shown.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  OnUpdateFrameTitle(TRUE);
  if (visible) {
    CWinApp* app = AfxGetApp();
    // The main frame follows the show command the program was started with.
    ActivateFrame(app && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
  }
  (void)doc;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra) {
  // The order matters: a view can take over a command that the frame or the application also
  // handles.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra);
}

namespace {
// Only records what an update handler says, for checking a command before it runs.
class CTestCmdUI : public CCmdUI {
 public:
  void SetCheck(int) override {}
  void SetText(LPCSTR) override {}
};
}  // namespace

BOOL CFrameWnd::OnCommand(WPARAM w, LPARAM l) {
  // A menu item or an accelerator may name a command that has become disabled since the
  // menu was built or the bars were last updated: it does nothing then, as a disabled button.
  if (l == 0) {
    CTestCmdUI state;
    state.m_nID = LOWORD(w);
    // A command is stopped only if an update handler explicitly disabled it; one without such a
    // handler still runs. Messages from controls carry a window handle in l and skip this check.
    if (OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state) &&
        state.m_bEnableChanged && !state.m_bEnabled)
      return TRUE;
  }
  return CWnd::OnCommand(w, l);
}

BOOL CFrameWnd::OnToolTipText(NMHDR* nm, LRESULT* result) {
  auto* di = reinterpret_cast<NMTTDISPINFOA*>(nm);
  *result = 0;
  // With TTF_IDISHWND this is the tool's window handle, not a command id, and has to be converted.
  UINT_PTR id = nm->idFrom;
  if (di->uFlags & TTF_IDISHWND)
    id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  std::string tip;
  if (id != 0) {
    std::string full = AfxLoadString(static_cast<UINT>(id));
    size_t nl = full.find('\n');
    // The string holds the status text, a line break and the tip: "Open a file\nOpen" gives
    // "Open". Without a line break the tip is empty.
    if (nl != std::string::npos) tip = full.substr(nl + 1);
  }
  // A longer tip is cut to leave room for the closing zero.
  size_t n = std::min(tip.size(), sizeof di->szText - 1);
  std::memcpy(di->szText, tip.data(), n);
  di->szText[n] = 0;
  di->lpszText = di->szText;
  return TRUE;
}

void CFrameWnd::OnMenuSelect(UINT id, UINT flags, HMENU menu) {
  if (flags == 0xFFFF && menu == nullptr) {
    SetMessageText(AFX_IDS_IDLEMESSAGE);  // the menu closed
  } else if (flags & (MF_POPUP | MF_SEPARATOR)) {
    // For a submenu the id is only its position in the menu, so it cannot be used to look up a
    // text.
    SetMessageText(AFX_IDS_IDLEMESSAGE);
  } else if (id != 0) {
    SetMessageText(id);
  }
}

void CFrameWnd::OnEnterMenuLoop(BOOL) {
  m_bInMenuLoop = true;
}

void CFrameWnd::OnExitMenuLoop(BOOL) {
  m_bInMenuLoop = false;
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  // A translated key comes back as WM_COMMAND with l zero, so OnCommand's check for disabled
  // commands applies to it too.
  if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
  return FALSE;
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The main frame closing ends the program: its document goes with it.
    if (CDocument* doc = GetActiveDocument()) doc->SetModifiedFlag(FALSE);
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // A help viewer opened for this frame ends with it.
  ::WinHelpA(m_hWnd, nullptr, HELP_QUIT, 0);
  // The bars' windows are destroyed after this message, and the frame may be deleted before the
  // bar objects are; a link left behind would have them call a dead frame.
  for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
  m_listControlBars.clear();
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
  // The frame must therefore come from new, and its members must not be touched after this.
  delete this;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMsg(WPARAM, LPARAM) {
  OnIdleUpdateCmdUI();
  return 0;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  // Runs over a copy, as an update handler may add or remove bars and so change the list.
  for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars))
    if (bar->m_hWnd && (::GetWindowLongA(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
      bar->OnUpdateCmdUI(this, TRUE);
}

std::string CFrameWnd::GetMessageString(UINT id) const {
  std::string s = AfxLoadString(id);
  // The part before the line break, the counterpart of the tip in OnToolTipText.
  return s.substr(0, s.find('\n'));
}

CWnd* CFrameWnd::GetMessageBar() {
  return GetDlgItem(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(LPCSTR text) {
  // Without a status bar the text is dropped.
  if (CWnd* bar = GetMessageBar(); bar && bar->m_hWnd) bar->SetWindowText(text ? text : "");
}

void CFrameWnd::SetMessageText(UINT id) {
  SetMessageText(GetMessageString(id).c_str());
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM w, LPARAM l) {
  // A text pointer in l wins over a string id in w; with neither, the idle message returns.
  if (l)
    SetMessageText(reinterpret_cast<LPCSTR>(l));
  else if (w)
    SetMessageText(static_cast<UINT>(w));
  else
    SetMessageText(AFX_IDS_IDLEMESSAGE);
  return 0;
}

// ---- control bars ----
CControlBar::~CControlBar() {
  // Covers a bar object that is destroyed while still listed in its frame.
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

// By default a bar keeps its present size; RecalcLayout uses only the height and stretches the bar
// to the frame's width.
SIZE CControlBar::CalcFixedLayout(BOOL, BOOL) {
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::PostNcDestroy() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  // Cleared so that the destructor does not remove the bar a second time.
  m_pDockSite = nullptr;
}
