/*
 * The rebar: bands with their children, minimum and ideal sizes, grippers, rows, the bar's
 * height, and the commands and notifications it passes on from its children.
 */
#include <gtest/gtest.h>

#include "comctl_test_support.h"
#include "w32/display.h"
#include "w32test/ui_input.h"

namespace {

// Builds a rebar on the host window and checks what it does with its bands. The fixture's helpers
// create the bar, make plain child windows and append bands. The tests then read the result back
// through RB_* messages, window rectangles and painted pixels. Children start out under host_ and
// pass to the bar when their band is inserted, so positions are compared in the bar's own
// coordinates. Commands and notifications that get through to the host are collected in received_,
// which a test clears when only later ones count.
class RebarTest : public comctl_test::Host {
 protected:
  // The bar is created with no size because it works out its own from its parent and its bands.
  HWND make(DWORD style = RBS_BANDBORDERS) {
    HWND rb =
        CreateWindowExA(0, REBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | style,
                        0, 0, 0, 0, host_, reinterpret_cast<HMENU>(0xE81C), nullptr, nullptr);
    EXPECT_TRUE(rb);
    return rb;
  }
  HWND child(int id) {
    return CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host_,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  // Index -1 appends the band, so bands are numbered in the order of the calls. A failed ASSERT
  // here leaves this helper only; the calling test goes on.
  void insert(HWND rb, HWND c, UINT style, UINT min_cx, UINT min_cy, UINT cx = 0) {
    REBARBANDINFOA b{};
    b.cbSize = sizeof b;
    b.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    b.fStyle = style;
    b.hwndChild = c;
    b.cxMinChild = min_cx;
    b.cyMinChild = min_cy;
    b.cx = cx;
    ASSERT_TRUE(
        SendMessageA(rb, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&b)));
  }
  // Only the top left corner is converted from screen to bar coordinates; the size is then added
  // to it. A child at screen (110, 60) in a bar at (100, 60), 30 wide, gives left 10 and right 40.
  RECT child_rect(HWND rb, HWND c) {
    RECT r;
    GetWindowRect(c, &r);
    POINT tl{r.left, r.top};
    ScreenToClient(rb, &tl);
    return RECT{tl.x, tl.y, tl.x + r.right - r.left, tl.y + r.bottom - r.top};
  }
};

TEST_F(RebarTest, ABandHoldsItsChildAfterItsGripper) {
  HWND rb = make();
  HWND tb = child(1);
  insert(rb, tb, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP, 30, 32);
  EXPECT_EQ(GetParent(tb), rb);
  EXPECT_EQ(SendMessageA(rb, RB_GETBANDCOUNT, 0, 0), 1);
  // With a single row there is no border to add, so the height is just the band's cyMinChild.
  EXPECT_EQ(SendMessageA(rb, RB_GETBARHEIGHT, 0, 0), 32);
  // The rebar places itself at the top of its parent, across it.
  RECT wr, pc;
  GetWindowRect(rb, &wr);
  GetClientRect(host_, &pc);
  EXPECT_EQ(wr.right - wr.left, pc.right);
  EXPECT_EQ(wr.bottom - wr.top, 32);

  RECT c = child_rect(rb, tb);
  int grip = c.left;
  EXPECT_GT(grip, 0);
  EXPECT_EQ(c.bottom - c.top, 32);
  EXPECT_EQ(c.right, pc.right);  // the only band takes the row

  // No gripper: the child starts at the band's edge.
  REBARBANDINFOA b{};
  b.cbSize = sizeof b;
  // RBBIM_CHILD is left out of the mask, so the null hwndChild in b is ignored and the band keeps
  // its child, as the read-back below confirms.
  b.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  b.fStyle = RBBS_NOGRIPPER;
  b.cxMinChild = 30;
  b.cyMinChild = 30;
  b.cx = 270;
  b.cxIdeal = 270;
  ASSERT_TRUE(SendMessageA(rb, RB_SETBANDINFOA, 0, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(child_rect(rb, tb).left, 0);
  EXPECT_EQ(SendMessageA(rb, RB_GETBARHEIGHT, 0, 0), 30);

  REBARBANDINFOA got{};
  got.cbSize = sizeof got;
  got.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
  ASSERT_TRUE(SendMessageA(rb, RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(got.fStyle, static_cast<UINT>(RBBS_NOGRIPPER));
  EXPECT_EQ(got.hwndChild, tb);
  EXPECT_EQ(got.cxMinChild, 30u);
  EXPECT_EQ(got.cxIdeal, 270u);
  // Index 1 is just past the only band, so the query has to fail.
  EXPECT_FALSE(SendMessageA(rb, RB_GETBANDINFOA, 1, reinterpret_cast<LPARAM>(&got)));
}

TEST_F(RebarTest, BandsShareARowAndABreakStartsAnother) {
  HWND rb = make();
  HWND a = child(1), b = child(2), c = child(3);
  insert(rb, a, 0, 50, 20, 120);
  insert(rb, b, 0, 50, 24, 120);
  RECT ra, rbnd;
  SendMessageA(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&ra));
  SendMessageA(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&rbnd));
  EXPECT_EQ(ra.right - ra.left, 120);
  EXPECT_EQ(rbnd.left, ra.right + 2);  // the band border
  RECT pc;
  GetClientRect(host_, &pc);
  EXPECT_EQ(rbnd.right, pc.right);  // the last band of a row takes the rest
  EXPECT_EQ(SendMessageA(rb, RB_GETROWCOUNT, 0, 0), 1);
  // A row is as high as its tallest band: 24 out of 20 and 24.
  EXPECT_EQ(SendMessageA(rb, RB_GETBARHEIGHT, 0, 0), 24);

  // The first two inserts changed the height as well; clearing here makes the check below speak of
  // the third band alone.
  received_.notifications.clear();
  insert(rb, c, RBBS_BREAK, 50, 20);
  EXPECT_EQ(SendMessageA(rb, RB_GETROWCOUNT, 0, 0), 2);
  // The new band asks for 20 but gets 24: without RBS_VARHEIGHT the rows share the tallest height.
  // Two rows and the border between them make 50.
  EXPECT_EQ(SendMessageA(rb, RB_GETBARHEIGHT, 0, 0), 24 + 2 + 24);
  EXPECT_NE(
      std::find(received_.notifications.begin(), received_.notifications.end(), RBN_HEIGHTCHANGE),
      received_.notifications.end());

  // A hidden band takes no room.
  SendMessageA(rb, RB_SHOWBAND, 2, FALSE);
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_EQ(SendMessageA(rb, RB_GETROWCOUNT, 0, 0), 1);
  // Deleting band 0 leaves b and the hidden c, so the count of 2 shows that a hidden band still
  // counts as a band.
  EXPECT_TRUE(SendMessageA(rb, RB_DELETEBAND, 0, 0));
  EXPECT_EQ(SendMessageA(rb, RB_GETBANDCOUNT, 0, 0), 2);
}

TEST_F(RebarTest, ChildrenStillReachTheRebarsParent) {
  HWND rb = make();
  // The CCS_ styles stop the toolbar from sizing and aligning itself, which would work against the
  // place the rebar gives it.
  HWND tb = CreateWindowExA(
      0, TOOLBARCLASSNAMEA, nullptr,
      WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN | TBSTYLE_FLAT, 0, 0,
      100, 30, host_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  TBBUTTON b{};
  b.idCommand = 1005;
  b.fsState = TBSTATE_ENABLED;
  SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof b, 0);
  SendMessageA(tb, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
  insert(rb, tb, RBBS_NOGRIPPER, 24, 22);
  w32test::click_at(tb, 5, 5);
  // The toolbar now belongs to the rebar, yet its command must still arrive at the host.
  ASSERT_EQ(received_.commands.size(), 1u);
  EXPECT_EQ(received_.commands[0].first, 1005);

  // The band's background shows under a transparent toolbar.
  SetWindowLongA(tb, GWL_STYLE, GetWindowLongA(tb, GWL_STYLE) | TBSTYLE_TRANSPARENT);
  SendMessageA(rb, RB_SETBKCOLOR, 0, RGB(10, 100, 10));
  InvalidateRect(tb, nullptr, TRUE);
  // The sample is taken to the right of the toolbar's one button, where only background is
  // painted.
  EXPECT_EQ(comctl_test::pixel_at(tb, 80, 10), RGB(10, 100, 10));
}

TEST_F(RebarTest, AFixedBackgroundBitmapIsTiledFromTheBarsCorner) {
  HWND rb = make();
  // Two columns: red, then blue.
  HBITMAP bm = comctl_test::make_bitmap(2, 1, {RGB(255, 0, 0), RGB(0, 0, 255)});
  for (UINT style : {static_cast<UINT>(RBBS_FIXEDBMP), 0u}) {
    while (SendMessageA(rb, RB_GETBANDCOUNT, 0, 0) > 0) SendMessageA(rb, RB_DELETEBAND, 0, 0);
    // The first band is 31 wide and the border 2, which puts the second band at 31 + 2 = 33.
    insert(rb, nullptr, RBBS_NOGRIPPER, 31, 20, 31);
    REBARBANDINFOA b{};
    b.cbSize = sizeof b;
    b.fMask = RBBIM_BACKGROUND | RBBIM_STYLE;
    b.fStyle = style | RBBS_NOGRIPPER;
    b.hbmBack = bm;
    // The helper has no bitmap argument, so the second band is inserted plain and gets its
    // background from RB_SETBANDINFOA afterwards.
    insert(rb, nullptr, RBBS_NOGRIPPER, 20, 20);
    ASSERT_TRUE(SendMessageA(rb, RB_SETBANDINFOA, 1, reinterpret_cast<LPARAM>(&b)));
    InvalidateRect(rb, nullptr, TRUE);
    // The second band starts at x = 33, an odd column of the bar.
    RECT second;
    SendMessageA(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
    ASSERT_EQ(second.left, 33);
    // The pattern repeats every two columns. Counted from the bar, 33 % 2 = 1 is the blue column;
    // counted from the band, the same pixel is column 0, red.
    COLORREF first_pixel = comctl_test::pixel_at(rb, second.left, 5);
    // Fixed: the pattern stays with the bar, so column 33 is blue; else it starts with the band.
    EXPECT_EQ(first_pixel, style ? RGB(0, 0, 255) : RGB(255, 0, 0));
  }
  DeleteObject(bm);
}

TEST_F(RebarTest, DraggingAGripperResizesTheBandBeforeIt) {
  HWND rb = make();
  insert(rb, child(1), 0, 40, 20, 100);
  insert(rb, child(2), 0, 40, 20, 100);
  RECT first, second;
  SendMessageA(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
  // Three pixels into the second band is on its gripper, which a band without gripper styles shows
  // once the bar has more than one band.
  POINT p{second.left + 3, second.top + 5};
  ClientToScreen(rb, &p);
  w32::display::mouse_move(p.x, p.y);
  w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
  w32::display::mouse_move(p.x + 30, p.y);
  w32::display::mouse_button(p.x + 30, p.y, w32::display::Button::Left, false);
  w32test::pump_ui();
  SendMessageA(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
  // The second band's left edge moved by 30, so the first grew from 100 to 130.
  EXPECT_EQ(first.right - first.left, 130);
}

}  // namespace
