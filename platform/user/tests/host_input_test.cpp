/*
 * What the real desktop did to a window, handed to the window manager as a host's input:
 * the window is activated, moved or closed on its own thread, as the platform would.
 */
#include <gtest/gtest.h>

#include "user/internal.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

using In = w32::user::HostInput;

class HostInputTest : public w32test::MachineTest {
 protected:
  HWND make(int x) {
    HWND h = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 20, 200,
                             120, nullptr, nullptr, nullptr, nullptr);
    w32::wm::pump();
    return h;
  }
  static void tell(In::Kind kind, HWND h, POINT pt = POINT{0, 0}) {
    In in;
    in.kind = kind;
    in.hwnd = h;
    in.pt = pt;
    w32::user::host_input(in);
  }
};

TEST_F(HostInputTest, TheRealDesktopActivatesMovesAndClosesWindows) {
  HWND first = make(0);
  HWND second = make(300);
  ASSERT_EQ(GetActiveWindow(), second);

  tell(In::Kind::Activate, first);
  EXPECT_EQ(GetActiveWindow(), second) << "activated before its thread took the request";
  w32::wm::pump();
  EXPECT_EQ(GetActiveWindow(), first);

  tell(In::Kind::Move, second, POINT{400, 250});
  w32::wm::pump();
  RECT r;
  GetWindowRect(second, &r);
  EXPECT_EQ(r.left, 400);
  EXPECT_EQ(r.top, 250);
  EXPECT_EQ(r.right - r.left, 200) << "a move is not a resize";

  tell(In::Kind::Close, second);
  w32::wm::pump();
  EXPECT_FALSE(IsWindow(second));
  EXPECT_TRUE(IsWindow(first));
}

}  // namespace
