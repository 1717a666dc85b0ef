/*
 * The test program's frame, driven as a user would: its layout (rebar on top, status bar at
 * the bottom, the view between), the toolbar following its update handlers when the program
 * goes idle, one command reaching its handler from a button, a menu item and an accelerator,
 * tool tips and fly-by prompts, the status bar's panes, and a picture of it all.
 */
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "w32/display.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using program::kButtons;
using program::MainFrame;
using program::ProgramTest;

RECT rect_in(HWND window, HWND parent) {
  RECT r;
  GetWindowRect(window, &r);
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  ScreenToClient(parent, &tl);
  ScreenToClient(parent, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

class FrameTest : public ProgramTest {
 protected:
  HWND toolbar() { return frame()->m_wndToolBar.m_hWnd; }
  RECT button(int i) {
    RECT r{};
    SendMessageA(toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  POINT screen_center(int i) {
    RECT r = button(i);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(toolbar(), &p);
    return p;
  }
  void click_button(int i) {
    POINT p = screen_center(i);
    w32::display::mouse_move(p.x, p.y);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
    pump_app();
  }
  bool enabled(UINT id) { return SendMessageA(toolbar(), TB_ISBUTTONENABLED, id, 0) != 0; }
  std::string pane(int i) { return frame()->m_wndStatusBar.GetStatusBarCtrl().GetText(i); }
};

TEST_F(FrameTest, TheFrameHoldsTheRebarTheStatusBarAndTheViewBetween) {
  MainFrame* f = frame();
  HWND h = f->m_hWnd;
  RECT client;
  GetClientRect(h, &client);
  // The frame was sized to nine buttons and its borders, 94 pixels high.
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(f->m_nMinFrameWidth, 9 * 30 + 2 * GetSystemMetrics(SM_CXFRAME) + 7);
  EXPECT_EQ(wr.right - wr.left, f->m_nMinFrameWidth);
  EXPECT_EQ(wr.bottom - wr.top, 94);

  RECT rebar = rect_in(f->m_wndReBar.m_hWnd, h);
  RECT status = rect_in(f->m_wndStatusBar.m_hWnd, h);
  RECT view = rect_in(f->GetActiveView()->m_hWnd, h);
  EXPECT_EQ(rebar.top, 0);
  EXPECT_EQ(rebar.right - rebar.left, client.right);
  EXPECT_EQ(rebar.bottom - rebar.top, 32);  // one band, one button high
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_EQ(status.right - status.left, client.right);
  EXPECT_EQ(view.top, rebar.bottom);
  EXPECT_EQ(view.bottom, status.top);

  // The toolbar lives in the band, without a gripper; its buttons are 30 x 32.
  EXPECT_EQ(GetParent(toolbar()), f->m_wndReBar.m_hWnd);
  EXPECT_EQ(rect_in(toolbar(), f->m_wndReBar.m_hWnd).left, 0);
  EXPECT_EQ(button(0).right - button(0).left, 30);
  EXPECT_EQ(button(0).bottom - button(0).top, 32);
  EXPECT_EQ(f->m_wndToolBar.GetCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f->m_wndToolBar.GetItemID(i), kButtons[i]);
  REBARBANDINFOA band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
  ASSERT_TRUE(f->m_wndReBar.GetReBarCtrl().GetBandInfo(0, &band));
  EXPECT_EQ(band.fStyle, static_cast<UINT>(RBBS_NOGRIPPER));
  EXPECT_EQ(band.cxIdeal, 270u);
  EXPECT_EQ(band.cyMinChild, 32u);

  // Resizing the frame lays it out again.
  SetWindowPos(h, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(h, &client);
  EXPECT_EQ(rect_in(f->m_wndStatusBar.m_hWnd, h).bottom, client.bottom);
  EXPECT_EQ(rect_in(f->GetActiveView()->m_hWnd, h).bottom,
            rect_in(f->m_wndStatusBar.m_hWnd, h).top);

  // The frame asks for an 800 x 600 limit to its tracking size.
  MINMAXINFO mmi{};
  mmi.ptMaxTrackSize = POINT{2000, 2000};
  SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 800);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 600);
}

TEST_F(FrameTest, ButtonsFollowTheirUpdateHandlersWhenTheProgramGoesIdle) {
  idle();
  for (UINT id : kButtons) EXPECT_TRUE(enabled(id)) << id;
  // A running capture leaves only its own button.
  for (int i = 0; i < 9; ++i) frame()->m_bEnable[i] = i == 1;
  EXPECT_TRUE(enabled(1001));  // nothing changes before the idle time
  idle();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(enabled(kButtons[i]), i == 1) << kButtons[i];

  // A disabled button does nothing; an enabled one reaches its handler.
  click_button(2);
  EXPECT_TRUE(log_.empty());
  click_button(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"command 1003"}));

  for (BOOL& e : frame()->m_bEnable) e = TRUE;
  idle();
  log_.clear();
  click_button(2);
  EXPECT_EQ(log_, (std::vector<std::string>{"command 1005"}));
}

TEST_F(FrameTest, ACommandReachesItsHandlerFromAButtonAMenuItemAndAnAccelerator) {
  // The accelerator: F5 is the snapshot command, as its toolbar button is.
  SetFocus(frame()->GetActiveView()->m_hWnd);
  w32::display::key(VK_F5, true);
  w32::display::key(VK_F5, false);
  pump_app();
  EXPECT_EQ(log_, (std::vector<std::string>{"command 1005"}));
  click_button(2);
  EXPECT_EQ(log_.back(), "command 1005");

  // Ctrl+N goes to the application object.
  w32::display::key(VK_CONTROL, true);
  w32::display::key('N', true);
  w32::display::key('N', false);
  w32::display::key(VK_CONTROL, false);
  pump_app();
  EXPECT_EQ(log_.back(), "new");

  // The Options button opens its pop-up below the rebar; the item chosen is a command.
  w32test::Responders r;
  RECT shown{};
  r.when("#32768", "", [&](HWND menu) {
    GetWindowRect(menu, &shown);
    RECT item;
    ASSERT_TRUE(
        GetMenuItemRect(frame()->m_hWnd, frame()->m_menuOptions, 6, &item));  // "Preference"
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    w32::display::mouse_move(p.x, p.y);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
  });
  log_.clear();
  click_button(0);
  pump_app();
  EXPECT_EQ(log_, (std::vector<std::string>{"command 1001", "menu 61220"}));
  POINT client{0, 0};
  ClientToScreen(frame()->m_hWnd, &client);
  EXPECT_EQ(shown.left, client.x + 2);
  EXPECT_EQ(shown.top, client.y + 32 + 2);
  // While the menu was open its item's prompt was the status text; now it is the idle one.
  EXPECT_EQ(pane(0), "Ready");

  // A command its update handler has disabled is not run from the keyboard either.
  frame()->m_bEnable[2] = FALSE;
  log_.clear();
  w32::display::key(VK_F5, true);
  w32::display::key(VK_F5, false);
  pump_app();
  EXPECT_TRUE(log_.empty());
}

TEST_F(FrameTest, TheHelpButtonOpensItsMenuRightAlignedUnderTheToolbar) {
  w32test::Responders r;
  RECT shown{};
  r.when("#32768", "", [&](HWND menu) {
    GetWindowRect(menu, &shown);
    RECT item;
    ASSERT_TRUE(GetMenuItemRect(frame()->m_hWnd, frame()->m_menuHelp, 2, &item));  // "About"
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    w32::display::mouse_move(p.x, p.y);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
  });
  click_button(8);
  pump_app();
  EXPECT_EQ(log_, (std::vector<std::string>{"command 1014", "command 1024"}));
  POINT client{0, 0};
  ClientToScreen(frame()->m_hWnd, &client);
  EXPECT_EQ(shown.right, client.x + 9 * 30);
  EXPECT_EQ(shown.top, client.y + 32 + 2);
  // The bar moved when the frame was laid out; it asked for the parent's repaint each time.
  EXPECT_GT(frame()->m_wndToolBar.m_nMoves, 0);
}

TEST_F(FrameTest, TheMouseOverAButtonShowsItsTipAndItsPromptInTheStatusBar) {
  POINT p = screen_center(2);
  w32::display::mouse_move(p.x, p.y);
  pump_app();
  EXPECT_EQ(pane(0), "Snapshot a picture");  // the prompt, before the line break
  HWND tip = frame()->m_wndToolBar.GetToolBarCtrl().GetToolTips()->m_hWnd;
  ASSERT_TRUE(tip);
  EXPECT_FALSE(IsWindowVisible(tip));
  w32::wm::advance(600);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(w32test::text_of(tip), "Snapshot  a picture");  // the tip, after it

  // Leaving the toolbar puts both away.
  RECT wr;
  GetWindowRect(frame()->GetActiveView()->m_hWnd, &wr);
  w32::display::mouse_move(wr.left + 5, wr.bottom - 3);
  w32::wm::advance(200);
  pump_app();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(pane(0), "Ready");

  // Without CBRS_TOOLTIPS there are no tips.
  frame()->m_wndToolBar.SetBarStyle(frame()->m_wndToolBar.GetBarStyle() & ~CBRS_TOOLTIPS);
  p = screen_center(3);
  w32::display::mouse_move(p.x, p.y);
  w32::wm::advance(600);
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(pane(0), "Playback a AVI file");
}

TEST_F(FrameTest, TheStatusBarHasThreePanesWithTheirTexts) {
  CStatusBar& sb = frame()->m_wndStatusBar;
  EXPECT_EQ(sb.GetCount(), 3);
  EXPECT_EQ(sb.CommandToIndex(program::kStatusPane), 1);
  EXPECT_EQ(sb.CommandToIndex(program::kCountPane), 2);
  EXPECT_EQ(sb.GetPaneText(1), "Format");  // an indicator starts with its string
  EXPECT_EQ(pane(2), "0");
  UINT id, style;
  int cx;
  sb.GetPaneInfo(1, id, style, cx);
  EXPECT_EQ(cx, 120);
  sb.GetPaneInfo(0, id, style, cx);
  EXPECT_TRUE(style & SBPS_STRETCH);

  // Pane 0 stretches over what the fixed panes leave; the last pane ends the bar.
  RECT p0, p1, p2, c;
  sb.GetItemRect(0, &p0);
  sb.GetItemRect(1, &p1);
  sb.GetItemRect(2, &p2);
  GetClientRect(sb.m_hWnd, &c);
  EXPECT_EQ(p1.right - p1.left, 124);
  EXPECT_EQ(p2.right, c.right);
  EXPECT_GT(p0.right - p0.left, 50);

  EXPECT_TRUE(sb.SetPaneTextByID(program::kStatusPane, "320x240x24 (RGB)"));
  EXPECT_EQ(pane(1), "320x240x24 (RGB)");
  EXPECT_TRUE(sb.SetPaneText(2, "3"));
  EXPECT_EQ(pane(2), "3");
  EXPECT_FALSE(sb.SetPaneTextByID(4242, "x"));
  // The frame's status texts land in pane 0.
  frame()->SetMessageText("5 frames (0 dropped)");
  EXPECT_EQ(pane(0), "5 frames (0 dropped)");
  EXPECT_EQ(sb.GetPaneText(0), "5 frames (0 dropped)");
  // Indicators without update handlers keep their texts when the program goes idle.
  idle();
  EXPECT_EQ(pane(1), "320x240x24 (RGB)");
}

TEST_F(FrameTest, APictureOfTheFrame) {
  // Wide enough to show the view under the bars as well.
  SetWindowPos(frame()->m_hWnd, nullptr, 40, 40, 360, 200, SWP_NOZORDER);
  frame()->m_wndStatusBar.SetPaneTextByID(program::kStatusPane, "320x240x24 (RGB)");
  frame()->m_wndStatusBar.SetPaneText(2, "2");
  frame()->SetMessageText("Ready");
  POINT p = screen_center(2);
  w32::display::mouse_move(p.x, p.y);  // the snapshot button under the mouse
  pump_app();
  w32::wm::pump();
  std::string to = program::png_path("frame.png");
  if (to.empty()) to = (machine_.root() / "frame.png").string();
  EXPECT_TRUE(w32::display::save_window_png(frame()->m_hWnd, to));
  // The hot button shows its hot image: the bright blue lens of the snapshot picture.
  RECT b = button(2);
  HDC dc = GetDC(toolbar());
  COLORREF lens = GetPixel(dc, (b.left + b.right) / 2, b.top + (b.bottom - b.top) / 2 + 1);
  ReleaseDC(toolbar(), dc);
  EXPECT_EQ(lens, RGB(0, 0, 255));

  // While a capture runs only its button is enabled; the others show their pictures embossed.
  for (int i = 0; i < 9; ++i) frame()->m_bEnable[i] = i == 1;
  idle();
  w32::display::mouse_move(5, 700);
  w32::wm::advance(200);
  pump_app();
  std::string capturing = program::png_path("frame_capturing.png");
  if (capturing.empty()) capturing = (machine_.root() / "frame_capturing.png").string();
  EXPECT_TRUE(w32::display::save_window_png(frame()->m_hWnd, capturing));
  dc = GetDC(toolbar());
  COLORREF embossed = GetPixel(dc, (b.left + b.right) / 2, b.top + (b.bottom - b.top) / 2 + 1);
  ReleaseDC(toolbar(), dc);
  EXPECT_EQ(embossed, GetSysColor(COLOR_3DSHADOW));
}

TEST_F(FrameTest, ToolbarsComeFromToolbarResourcesToo) {
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(frame(), TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                           CRect(0, 0, 0, 0), 0xE810));
  ASSERT_TRUE(bar.LoadToolBar(190));
  EXPECT_EQ(bar.GetCount(), 9);
  EXPECT_EQ(bar.GetItemID(4), 1013u);
  RECT r;
  bar.GetItemRect(0, &r);
  EXPECT_EQ(r.right - r.left, 31);  // the image size and the platform's margin
  CImageList* images = bar.GetToolBarCtrl().GetImageList();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetImageCount(), 9);
  EXPECT_FALSE(bar.LoadToolBar(191));
  // The frame lays the new bar out below the rebar.
  RECT wr;
  GetWindowRect(bar.m_hWnd, &wr);
  RECT rebar;
  GetWindowRect(frame()->m_wndReBar.m_hWnd, &rebar);
  EXPECT_EQ(wr.top, rebar.bottom);
  bar.DestroyWindow();
}

}  // namespace
