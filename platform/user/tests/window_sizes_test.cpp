/*
 * Windows of every small size with every kind of frame: a window narrower or lower than its
 * frame, caption or close box paints what fits and nothing outside its own picture (the
 * sanitizer build sees any write past it).
 */
#include <gtest/gtest.h>

#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

// Resizes a window and its child through all sizes from 0 by 0 to 40 by 40 for each frame style,
// repainting and composing a picture at every step. The checks only compare the window's size with
// the one asked for; drawing outside the picture shows up as a memory error in a sanitizer build.
// Each style gets its own window and, where wanted, its own menu.
class WindowSizesTest : public w32test::MachineTest {};

TEST_F(WindowSizesTest, EveryFrameStylePaintsAtEverySizeUpTo40) {
  struct Frame {
    const char* name;
    DWORD style, ex_style;
    bool menu;
  } frames[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, false},
      {"overlapped with menu", WS_OVERLAPPEDWINDOW, 0, true},
      {"caption and close box", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false},
      {"tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, false},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, false},
      {"modal dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false},
      {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, false},
      {"border", WS_POPUP | WS_BORDER, 0, false},
      {"client edge and scroll bars", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
       WS_EX_CLIENTEDGE, false},
      {"static edge", WS_POPUP | WS_BORDER, WS_EX_STATICEDGE, false},
      {"bare", WS_POPUP, 0, false},
  };
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Sized";
  // A system colour index stands in for a brush here, plus one so that index 0 is not taken for no
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ASSERT_TRUE(RegisterClassA(&wc));
  for (const Frame& f : frames) {
    // Made anew for each window that wants one, because DestroyWindow destroys an attached menu
    // too.
    HMENU menu = nullptr;
    if (f.menu) {
      menu = CreateMenu();
      AppendMenuA(menu, MF_STRING, 1, "&Options");
      AppendMenuA(menu, MF_STRING, 2, "&Help");
    }
    HWND h = CreateWindowExA(f.ex_style, "Sized", "A long caption for a small window", f.style, 10,
                             10, 0, 0, nullptr, menu, nullptr, nullptr);
    ASSERT_TRUE(h) << f.name;
    // The child has a caption, close box and client edge of its own, and is given the parent's
    // full size below, so it also reaches past the parent's client area.
    HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, "Sized", "Child",
                                 WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, h,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(child) << f.name;
    ShowWindow(h, SW_SHOWNORMAL);
    for (int width = 0; width <= 40; ++width) {
      for (int height = 0; height <= 40; ++height) {
        SetWindowPos(h, nullptr, 10, 10, width, height, SWP_NOZORDER);
        SetWindowPos(child, nullptr, 0, 0, width, height, SWP_NOZORDER);
        // RDW_UPDATENOW paints before the call returns, so each size is really drawn; RDW_FRAME
        // adds the frame and RDW_ALLCHILDREN the child.
        RedrawWindow(h, nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        w32::gdi::Surface picture;
        w32::display::compose_window(h, picture);
        RECT r;
        GetWindowRect(h, &r);
        // The size must be taken exactly, with no minimum applied, or the smallest sizes would go
        // untested.
        ASSERT_EQ(r.right - r.left, width) << f.name;
        ASSERT_EQ(r.bottom - r.top, height) << f.name;
        if (testing::Test::HasFatalFailure()) return;
      }
    }
    w32::wm::pump();
    DestroyWindow(h);
  }
}

}  // namespace
