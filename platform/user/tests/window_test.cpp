/*
 * Windows: creation and destruction order, geometry with the classic non-client metrics,
 * relations, text, searching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32/kernel.h"
#include "w32/user.h"
#include "w32test/fresh_machine.h"

namespace {

// Drives the window API the way a program would and compares what comes back with fixed
// expectations. Most tests create windows of the class "LogWnd", whose procedure LoggingProc
// appends "title:MESSAGE" to the vector g_log points at. SetUp aims g_log at the fixture's own
// log_ and registers the class, so a test can clear log_, act, and compare the exact sequence. The
// pointer is global because a window procedure has no access to the fixture. The last test uses
// the built-in STATIC class instead and checks stacking order, not messages.
std::vector<std::string>* g_log;

// Reading the title further down can send a text message back into this procedure; those go
// straight to the default handling and leave no trace in the log.
LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETTEXT || m == WM_GETTEXTLENGTH) return DefWindowProcA(h, m, w, l);
  char name[64];
  const char* what = nullptr;
  switch (m) {
    case WM_GETMINMAXINFO:
      what = "GETMINMAXINFO";
      break;
    case WM_NCCREATE:
      what = "NCCREATE";
      break;
    case WM_NCCALCSIZE:
      what = "NCCALCSIZE";
      break;
    case WM_CREATE:
      what = "CREATE";
      break;
    case WM_SIZE:
      what = "SIZE";
      break;
    case WM_MOVE:
      what = "MOVE";
      break;
    case WM_DESTROY:
      what = "DESTROY";
      break;
    case WM_NCDESTROY:
      what = "NCDESTROY";
      break;
    case WM_SETFOCUS:
      what = "SETFOCUS";
      break;
    case WM_KILLFOCUS:
      what = "KILLFOCUS";
      break;
  }
  // The default handling runs before the title is read, so WM_NCCREATE is logged as "top:NCCREATE"
  // with the title it has just set. It also means that a logged message sent from inside the
  // default handling lands in the log ahead of the outer one.
  LRESULT r = DefWindowProcA(h, m, w, l);
  // g_log is null outside a test's SetUp and TearDown, so a window that outlives the test body
  // cannot write into a destroyed vector.
  if (what && g_log) {
    GetWindowTextA(h, name, sizeof name);
    g_log->push_back(std::string(name) + ":" + what);
  }
  return r;
}

class WindowTest : public w32test::MachineTest {
 protected:
  // Runs before each test, so the class name must be free again by then: a second registration of
  // a known name fails, as the first test shows. A failed ASSERT here skips the test body.
  void SetUp() override {
    g_log = &log_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "LogWnd";
    // With 8-byte pointers this is room for two pointer-sized values, at offsets 0 and 8; the
    // child geometry test relies on 16 being the first offset out of range.
    wc.cbWndExtra = 16;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log_;
};

TEST_F(WindowTest, CreationSendsThePlatformsMessagesInOrder) {
  HWND h = CreateWindowExA(0, "LogWnd", "top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  // The title is not set before WM_NCCREATE.
  std::vector<std::string> want = {":GETMINMAXINFO", "top:NCCREATE", "top:NCCALCSIZE",
                                   "top:CREATE",     "top:MOVE",     "top:SIZE"};
  // The whole log is compared, so an additional logged message fails too. The window is created
  // without WS_VISIBLE, and no focus message is expected.
  EXPECT_EQ(log_, want);
  EXPECT_EQ(RegisterClassA(nullptr), 0);
  WNDCLASSA again{};
  again.lpfnWndProc = LoggingProc;
  // Differs from the registered name in case alone, which still counts as the same class.
  again.lpszClassName = "logwnd";
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
}

TEST_F(WindowTest, DestroyGoesDownWithDestroyAndUpWithNcDestroy) {
  HWND top = CreateWindowExA(0, "LogWnd", "top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "LogWnd", "child", WS_CHILD, 0, 0, 50, 50, top,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
  CreateWindowExA(0, "LogWnd", "grandchild", WS_CHILD, 0, 0, 10, 10, child, nullptr, nullptr,
                  nullptr);
  // Drops the creation messages of the three windows, leaving what DestroyWindow causes.
  log_.clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::string> order;
  // "NCDESTROY" contains "DESTROY", so this one search keeps both messages and drops the others.
  for (auto& s : log_)
    if (s.find("DESTROY") != std::string::npos) order.push_back(s);
  std::vector<std::string> want = {"top:DESTROY",          "child:DESTROY",   "grandchild:DESTROY",
                                   "grandchild:NCDESTROY", "child:NCDESTROY", "top:NCDESTROY"};
  EXPECT_EQ(order, want);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(top));
  // The title "child" had length 5, so 0 shows that the message no longer reaches a window.
  EXPECT_EQ(SendMessageA(child, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WindowTest, ClientAreaFollowsTheClassicNonClientMetrics) {
  // The left offset is the frame width; the top offset adds the caption, 19 high or 15 for a tool
  // window. A sizing frame with caption gives 4 and 23.
  struct Case {
    DWORD style, ex_style;
    LONG left, top;  // client origin inside the window
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, 4, 4 + 19},                 // sizing frame and caption
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 3, 3 + 19},  // dialog frame
      {WS_POPUP | WS_BORDER, 0, 1, 1},
      {WS_POPUP, WS_EX_CLIENTEDGE, 2, 2},
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 3, 3 + 15},
  };
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  for (const auto& c : cases) {
    HWND h = CreateWindowExA(c.ex_style, "LogWnd", "w", c.style, 100, 50, 200, 150, nullptr,
                             nullptr, nullptr, nullptr);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(o.x - wr.left, c.left) << std::hex << c.style;
    EXPECT_EQ(o.y - wr.top, c.top) << std::hex << c.style;
    // The frame is equally wide on both sides: 200 - 2 * 4 = 192 in the first case. The style is
    // printed in hex to tell which case failed.
    EXPECT_EQ(cr.right, 200 - 2 * c.left) << std::hex << c.style;
    // Takes the reverse way, from client size to window size. In the first case 192 x 123 must
    // grow back to 200 x 150, which checks the height as well.
    RECT adj{0, 0, cr.right, cr.bottom};
    AdjustWindowRectEx(&adj, c.style, FALSE, c.ex_style);
    EXPECT_EQ(adj.right - adj.left, 200);
    EXPECT_EQ(adj.bottom - adj.top, 150);
    DestroyWindow(h);
  }
}

TEST_F(WindowTest, ChildGeometryRelationsAndSearch) {
  HWND top = CreateWindowExA(0, "LogWnd", "Kestrane Skivra-USB 300", WS_OVERLAPPEDWINDOW, 100, 100,
                             400, 300, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "LogWnd", "Live Video", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40,
                               top, reinterpret_cast<HMENU>(1300), nullptr, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  // Child positions count from the parent's client origin, not its window corner: 100 + 4 + 10 =
  // 114 across and 100 + 23 + 20 = 143 down.
  EXPECT_EQ(r.left, 100 + 4 + 10);
  EXPECT_EQ(r.top, 100 + 23 + 20);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetDlgItem(top, 1300), child);
  EXPECT_EQ(GetDlgCtrlID(child), 1300);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_EQ(FindWindowA("logwnd", "Kestrane Skivra-USB 300"), top);
  EXPECT_EQ(FindWindowA(nullptr, "Live Video"), nullptr);  // children are not top-level
  EXPECT_EQ(FindWindowExA(top, nullptr, nullptr, "Live Video"), child);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  MoveWindow(child, 5, 6, 70, 80, TRUE);
  RECT cr;
  // The child has no border or caption, so its client area is as large as the window.
  GetClientRect(child, &cr);
  EXPECT_EQ(cr.right, 70);
  EXPECT_EQ(cr.bottom, 80);
  SetWindowTextA(top, "renamed");
  char buf[4];
  // Four bytes hold three characters and the terminator; the returned length leaves the terminator
  // out.
  EXPECT_EQ(GetWindowTextA(top, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "ren");
  SetWindowLongPtrA(top, 8, 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(top, 8), 0x1234);
  // Zero is also a legitimate stored value, so the last error is what identifies the bad offset.
  EXPECT_EQ(GetWindowLongPtrA(top, 16), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // The result tells whether the window was disabled before the call, hence false here and true
  // when it is enabled again below.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, TRUE));
}

TEST_F(WindowTest, PopupAndChildWithoutParentIsATopLevelPopup) {
  HWND h = CreateWindowExA(WS_EX_TOOLWINDOW, "LogWnd", "MpegWin", WS_POPUP | WS_CHILD, 137, 126,
                           320, 240, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h) << GetLastError();
  // FindWindowA looks at top-level windows, so finding this one proves that the child bit did not
  // make it a child.
  EXPECT_EQ(FindWindowA(nullptr, "MpegWin"), h);
  EXPECT_EQ(GetParent(h), nullptr);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 137);
  EXPECT_EQ(r.top, 126);
  EXPECT_EQ(r.right - r.left, 320);
  // With a parent that does not exist the child bit still asks for one.
  EXPECT_EQ(CreateWindowExA(0, "LogWnd", "c", WS_CHILD, 0, 0, 1, 1, reinterpret_cast<HWND>(0x7770),
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
  HWND top = CreateWindowExA(0, "LogWnd", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200,
                             nullptr, nullptr, nullptr, nullptr);
  HWND a = CreateWindowExA(0, "LogWnd", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, nullptr,
                           nullptr, nullptr);
  HWND b = CreateWindowExA(0, "LogWnd", "b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, nullptr,
                           nullptr, nullptr);
  EXPECT_EQ(GetActiveWindow(), top);
  SetFocus(a);
  // Forgets the messages from creation and from focusing a, so the log holds the move from a to b
  // and nothing else.
  log_.clear();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<std::string> want = {"a:KILLFOCUS", "b:SETFOCUS"};
  EXPECT_EQ(log_, want);
  EXPECT_EQ(GetFocus(), b);
  // The result is the previous capture window, and there was none; the focus stays with b
  // meanwhile.
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(GetCapture(), a);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
}

// Activating a window brings the windows it owns along, above it, in their order.
TEST_F(WindowTest, OwnedWindowsStayAboveTheirActivatedOwner) {
  auto top = [](const char* title, HWND owner) {
    return CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100,
                           owner, nullptr, nullptr, nullptr);
  };
  HWND frame = top("Frame", nullptr);
  HWND viewer = top("Viewer", frame);
  HWND dialog = top("Dialog", viewer);
  HWND other = top("Other", nullptr);
  // Puts the unrelated window on top first, so that the owned group has to climb over it when
  // frame is activated.
  SetActiveWindow(other);
  EXPECT_EQ(GetTopWindow(nullptr), other);
  SetActiveWindow(frame);
  std::vector<HWND> order;
  // Walks the top-level windows from the top of the stack down and skips those the test did not
  // create.
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == frame || h == viewer || h == dialog || h == other) order.push_back(h);
  EXPECT_EQ(order, (std::vector<HWND>{dialog, viewer, frame, other}));
  EXPECT_EQ(GetActiveWindow(), frame);
  // Owned windows go before their owners, because destroying an owner takes its owned windows with
  // it and would leave stale handles in the list.
  for (HWND h : {dialog, viewer, frame, other}) DestroyWindow(h);
}

}  // namespace
