/*
 * The framework's core: a single-document program made from its template, command routing
 * from the frame through the view and document to the application, the idle update of
 * command states, and the per-user profile in the registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "w32/advapi.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

// Log that the command handlers below append their names to. SetUp points it at the fixture's
// calls_ and TearDown sets it back to null, and the handlers don't check it, so commands may be
// sent only between the two.
std::vector<std::string>* g_calls;

// Each command id has its handler in one class only: 100 in the frame, 200 in the view, 300 here,
// 500 in the application. The name in the log therefore tells how far the routing went.
class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
 public:
  void OnDocCommand() { g_calls->push_back("doc"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(300, OnDocCommand)
END_MESSAGE_MAP()

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    CBrush grey(RGB(128, 128, 128));
    dc->FillRect(&r, &grey);
  }
  void OnViewCommand() { g_calls->push_back("view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(200, OnViewCommand)
END_MESSAGE_MAP()

// A bar that records what the idle update tells it.
class StateBar : public CControlBar {
 public:
  // One id for each class that handles a command, plus 400, which has only an update handler.
  // Results land in enabled at the same index, so enabled[3] speaks for 400.
  std::vector<int> ids{100, 200, 300, 400, 500};
  std::vector<int> enabled;
  SIZE CalcFixedLayout(BOOL, BOOL) override { return SIZE{0, 30}; }
  // Clearing first leaves just the latest pass in enabled, and a new CCmdUI for each id keeps one
  // command's state from leaking into the next.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disable) override {
    enabled.clear();
    for (int id : ids) {
      CCmdUI ui;
      ui.m_nID = static_cast<UINT>(id);
      ui.DoUpdate(target, disable);
      enabled.push_back(ui.m_bEnabled);
    }
  }
};

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 public:
  StateBar m_bar;
  BOOL m_bEnable400 = FALSE;
  // The base class goes first, and its -1 is passed on so that creation fails. The bar is made
  // with no size; RecalcLayout places it, using the height of 30 from CalcFixedLayout.
  int OnCreate(LPCREATESTRUCTA cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    m_bar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_TOOLBAR)));
    AddControlBar(&m_bar);
    RecalcLayout();
    return 0;
  }
  // Runs before the window exists, so the changed style and the 320 by 240 outer size apply from
  // its creation.
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
    cs.cx = 320;
    cs.cy = 240;
    return CFrameWnd::PreCreateWindow(cs);
  }
  void OnFrameCommand() { g_calls->push_back("frame"); }
  void OnUpdate400(CCmdUI* ui) { ui->Enable(m_bEnable400); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(100, OnFrameCommand)
ON_UPDATE_COMMAND_UI(400, OnUpdate400)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Framework Test") {}
  void OnAppCommand() { g_calls->push_back("app"); }
  // The order matters: the registry key decides where the profile settings are read from, and the
  // template must be registered before ProcessShellCommand, which opens the empty document through
  // it. Only then is m_pMainWnd there to be shown.
  BOOL InitInstance() override {
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                          RUNTIME_CLASS(TestView)));
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(500, OnAppCommand)
END_MESSAGE_MAP()

class FrameworkTest : public w32test::MachineTest {
 protected:
  // String 128 must be registered before InitInstance, as the template reads its newline-separated
  // fields from it; the first one, "Test", becomes the frame's title.
  void SetUp() override {
    g_calls = &calls_;
    w32::res::register_strings(nullptr, 0x0409,
                               {{128, "Test\n\nTest\n\n\nTest.Document\nTest Document"}});
    ASSERT_TRUE(app_.InitInstance());
    w32::wm::pump();
  }
  void TearDown() override {
    // The window may already be gone: the closing test leaves m_pMainWnd null, and a failed SetUp
    // may never have set it.
    if (app_.m_pMainWnd) app_.m_pMainWnd->DestroyWindow();
    w32::wm::pump();
    g_calls = nullptr;
  }
  TestFrame* frame() { return static_cast<TestFrame*>(app_.m_pMainWnd); }
  TestApp app_;
  std::vector<std::string> calls_;
};

TEST_F(FrameworkTest, TheTemplateMakesFrameViewAndDocument) {
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->GetWindowText(), "Test");
  CView* view = frame()->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<TestDoc*>(view->GetDocument()), nullptr);
  // The bar takes the top 30 pixels; the view has the rest of the client.
  RECT client, vr;
  ::GetClientRect(frame()->m_hWnd, &client);
  view->GetWindowRect(&vr);
  // GetWindowRect answers in screen coordinates, so the corner is converted before it is compared
  // with the bar's height.
  POINT o{vr.left, vr.top};
  frame()->ScreenToClient(&o);
  EXPECT_EQ(o.y, 30);
  EXPECT_EQ(vr.bottom - vr.top, client.bottom - 30);
  // The frame kept the style its PreCreateWindow chose.
  EXPECT_FALSE(frame()->GetStyle() & WS_THICKFRAME);
}

TEST_F(FrameworkTest, CommandsRouteThroughViewDocumentFrameAndApplication) {
  // SendMessage returns after the handler has run, so the log is complete here. No class handles
  // 999, so five commands leave four entries, in the order they were sent.
  for (int id : {100, 200, 300, 500, 999}) frame()->SendMessage(WM_COMMAND, id, 0);
  std::vector<std::string> want = {"frame", "view", "doc", "app"};
  EXPECT_EQ(calls_, want);
}

TEST_F(FrameworkTest, IdleUpdateEnablesWhatHasAHandlerOrAsksTheUpdateHandler) {
  app_.OnIdle(0);
  // 100..300 and 500 have handlers; 400 follows its update handler.
  std::vector<int> want = {1, 1, 1, 0, 1};
  EXPECT_EQ(frame()->m_bar.enabled, want);
  frame()->m_bEnable400 = TRUE;
  app_.OnIdle(0);
  EXPECT_EQ(frame()->m_bar.enabled[3], 1);
}

// A window of the platform's kind that says WM_USER changed nothing, as a capture window's
// preview tick does.
LRESULT CALLBACK quiet_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    w32::wm::dispatch_changed_nothing();
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The cases share one application object and depend on their order. A mouse move counts only if
// its message or its point differs from the last one: the second move at (5,5) doesn't, the
// non-client move at the same point does, and so does the step to (6,5).
TEST_F(FrameworkTest, TheIdleUpdateFollowsOnlyMessagesThatMayHaveChangedTheStates) {
  struct Case {
    UINT message;
    POINT pt;
    bool idle;
  };
  const Case cases[] = {
      {WM_COMMAND, {0, 0}, true},   {WM_TIMER, {0, 0}, true},      {WM_PAINT, {0, 0}, false},
      {0x0118, {0, 0}, false},  // the caret's timer
      {WM_MOUSEMOVE, {5, 5}, true}, {WM_MOUSEMOVE, {5, 5}, false}, {WM_NCMOUSEMOVE, {5, 5}, true},
      {WM_MOUSEMOVE, {5, 5}, true}, {WM_MOUSEMOVE, {6, 5}, true},
  };
  for (const Case& c : cases) {
    MSG m{};
    m.hwnd = frame()->m_hWnd;
    m.message = c.message;
    m.pt = c.pt;
    EXPECT_EQ(app_.IsIdleMessage(&m) != FALSE, c.idle) << std::hex << c.message << " at " << c.pt.x;
  }

  WNDCLASSA wc{};
  wc.lpfnWndProc = quiet_proc;
  wc.lpszClassName = "QuietWindow";
  RegisterClassA(&wc);
  HWND quiet = CreateWindowExA(0, "QuietWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(quiet);
  // Empties the queue, so that each PumpMessage below takes the message just posted.
  w32::wm::pump();
  // WM_USER comes both before and after WM_USER + 1 to show that the "changed nothing" mark holds
  // for one dispatch: the answers are no, yes, no.
  for (UINT message : {WM_USER, WM_USER + 1, WM_USER}) {
    PostMessageA(quiet, message, 0, 0);
    ASSERT_TRUE(app_.PumpMessage());
    EXPECT_EQ(app_.m_msgCur.message, message);
    EXPECT_EQ(app_.IsIdleMessage(&app_.m_msgCur) != FALSE, message != WM_USER) << message;
  }
  DestroyWindow(quiet);
}

TEST_F(FrameworkTest, TheProfileLivesUnderTheRegistryKeyAndKeepsRecentFiles) {
  // Nothing is stored yet, so the default of 60 comes back; after the write the same call gives
  // 15.
  EXPECT_EQ(app_.GetProfileInt("Main", "TimeLimit", 60), 60u);
  EXPECT_TRUE(app_.WriteProfileInt("Main", "TimeLimit", 15));
  EXPECT_TRUE(app_.WriteProfileString("Main", "Name", "Cam"));
  EXPECT_EQ(app_.GetProfileInt("Main", "TimeLimit", 60), 15u);
  EXPECT_EQ(app_.GetProfileString("Main", "Name", ""), "Cam");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                          "Software\\Local AppWizard-Generated Applications\\Framework Test\\Main",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // The third path is the first in another case, so it replaces that entry and moves to the front
  // in its new spelling, leaving two files.
  for (const char* f : {"C:\\a.avi", "C:\\b.avi", "c:\\A.AVI"}) app_.AddToRecentFileList(f);
  ASSERT_EQ(app_.RecentFiles().size(), 2u);
  EXPECT_EQ(app_.RecentFiles()[0], "c:\\A.AVI");
}

TEST_F(FrameworkTest, ClosingTheMainFrameEndsTheLoop) {
  frame()->SendMessage(WM_CLOSE);
  MSG m;
  bool quit = false;
  // PeekMessage hands out WM_QUIT like any other message and returns once the queue is empty, so a
  // missing quit fails the test instead of hanging it.
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT)
      quit = true;
    else
      ::DispatchMessageA(&m);
  EXPECT_TRUE(quit);
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

}  // namespace
