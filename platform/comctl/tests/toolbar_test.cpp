/*
 * The toolbar: button layout within the width range, states, clicks and their commands,
 * check groups, drop-down arrows, hot tracking, tool tips asked of the parent, and the images
 * it draws for normal, hot and disabled buttons.
 */
#include <gtest/gtest.h>

#include "comctl_test_support.h"
#include "w32/clock.h"
#include "w32/display.h"
#include "w32/wm.h"
#include "w32test/ui_input.h"

namespace {

using comctl_test::pixel_at;

// Runs toolbars on the host window through layout, clicks, hot tracking, tips, images and button
// data. A free function builds button records, and the fixture creates the bar, adds the records
// and looks up their rectangles. Mouse input goes in at screen positions through the display and
// takes effect when the message queue is pumped; timers run when the clock is advanced. What the
// parent hears is collected in received_, whose fields also hold the answers it gives. Some
// messages name a button by index and others by command, so the tests use numbers that tell the
// two apart where it matters.
TBBUTTON button(int image, int id, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = id;
  b.fsState = state;
  b.fsStyle = style;
  b.iString = -1;
  return b;
}

class ToolbarTest : public comctl_test::Host {
 protected:
  // The record size has to be told before any button is added, since the control steps through the
  // caller's array by that size.
  HWND make(DWORD style = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS) {
    HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                              WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | style, 0, 0, 400, 40, host_,
                              reinterpret_cast<HMENU>(77), nullptr, nullptr);
    EXPECT_TRUE(tb);
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return tb;
  }
  void add(HWND tb, std::vector<TBBUTTON> buttons) {
    ASSERT_TRUE(
        SendMessageA(tb, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
  }
  // Takes an index, not a command. It fails the test for a hidden button, which has no rectangle
  // to give.
  RECT item(HWND tb, int index) {
    RECT r{};
    EXPECT_TRUE(SendMessageA(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // Aims at the middle of the rectangle and pumps, so that the toolbar has handled the move when
  // this returns.
  void move_to(HWND tb, RECT r) {
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tb, &p);
    w32::display::mouse_move(p.x, p.y);
    w32test::pump_ui();
  }
};

TEST_F(ToolbarTest, ButtonsAreLaidOutLeftToRightWithinTheWidthRange) {
  HWND tb = make();
  SendMessageA(tb, TB_SETBITMAPSIZE, 0, MAKELONG(24, 24));
  // This comes after the bitmap size because that message may enlarge the buttons; the later,
  // explicit size stands.
  SendMessageA(tb, TB_SETBUTTONSIZE, 0, MAKELONG(32, 32));
  add(tb, {button(0, 1001), button(6, 0, TBSTYLE_SEP), button(1, 1003)});
  EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 3);
  // The three items lie at 0 to 32, 32 to 38 and 38 to 70.
  RECT a = item(tb, 0), sep = item(tb, 1), b = item(tb, 2);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.right - a.left, 32);
  EXPECT_EQ(a.bottom - a.top, 32);
  EXPECT_EQ(sep.right - sep.left, 6);  // a separator is as wide as its iBitmap says
  EXPECT_EQ(b.left, sep.right);

  // The width range wins over the button size; the height stays.
  SendMessageA(tb, TB_SETBUTTONWIDTH, 0, MAKELONG(30, 30));
  a = item(tb, 0);
  EXPECT_EQ(a.right - a.left, 30);
  EXPECT_EQ(a.bottom - a.top, 32);
  // Now 32 lies below the range of 40 to 50 and is raised to 40.
  SendMessageA(tb, TB_SETBUTTONWIDTH, 0, MAKELONG(40, 50));
  EXPECT_EQ(item(tb, 0).right - item(tb, 0).left, 40);

  SIZE max{};
  SendMessageA(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  // The extent is the right edge of the last button: 40 + 6 + 40 = 86.
  EXPECT_EQ(max.cx, item(tb, 2).right);
  EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 1003, 0), 2);
  EXPECT_EQ(SendMessageA(tb, TB_COMMANDTOINDEX, 9999, 0), -1);

  // Hidden buttons take no room and have no rectangle.
  SendMessageA(tb, TB_HIDEBUTTON, 1001, TRUE);
  RECT r;
  EXPECT_FALSE(SendMessageA(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(item(tb, 1).left, 0);
}

TEST_F(ToolbarTest, DropDownArrowsWidenTheirButtonsOnlyWhenTheToolbarDrawsThem) {
  HWND tb = make();
  add(tb, {button(0, 1, BTNS_DROPDOWN), button(1, 2)});
  int plain = item(tb, 1).right - item(tb, 1).left;
  // The drop-down style alone adds no width; the toolbar must also have been told to draw arrows.
  EXPECT_EQ(item(tb, 0).right - item(tb, 0).left, plain);
  // The message returns the former extended style, which was empty.
  EXPECT_EQ(SendMessageA(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
  EXPECT_EQ(SendMessageA(tb, TB_GETEXTENDEDSTYLE, 0, 0), TBSTYLE_EX_DRAWDDARROWS);
  EXPECT_GT(item(tb, 0).right - item(tb, 0).left, plain);

  // A click on the arrow asks the parent to drop its menu; it sends no command.
  RECT r = item(tb, 0);
  // Three pixels in from the right edge is within the arrow part.
  w32test::click_at(tb, r.right - 3, (r.top + r.bottom) / 2);
  ASSERT_FALSE(received_.notifications.empty());
  EXPECT_NE(std::find(received_.notifications.begin(), received_.notifications.end(), TBN_DROPDOWN),
            received_.notifications.end());
  EXPECT_TRUE(received_.commands.empty());
  // The button part is an ordinary button.
  w32test::click_at(tb, r.left + 3, (r.top + r.bottom) / 2);
  // Exactly one command also proves that the earlier click on the arrow sent none.
  ASSERT_EQ(received_.commands.size(), 1u);
  EXPECT_EQ(received_.commands[0].first, 1);
}

TEST_F(ToolbarTest, AClickSendsTheCommandUnlessTheButtonIsDisabledOrReleasedOutside) {
  HWND tb = make();
  add(tb, {button(0, 1001), button(1, 1003)});
  w32test::click_at(tb, 5, 5);
  ASSERT_EQ(received_.commands.size(), 1u);
  EXPECT_EQ(received_.commands[0], std::make_pair(1001, 0));

  EXPECT_TRUE(SendMessageA(tb, TB_ENABLEBUTTON, 1003, FALSE));
  EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONENABLED, 1003, 0));
  RECT b = item(tb, 1);
  w32test::click_at(tb, b.left + 3, b.top + 3);
  // The count is still 1 from the first click; the disabled button added nothing.
  EXPECT_EQ(received_.commands.size(), 1u);
  // The button is enabled again so that the next case fails to send for one reason only: the
  // release is on another button than the press.
  SendMessageA(tb, TB_ENABLEBUTTON, 1003, TRUE);

  // Pressed on the first button, released on the second: nothing.
  POINT down{5, 5}, up{b.left + 3, b.top + 3};
  ClientToScreen(tb, &down);
  ClientToScreen(tb, &up);
  w32::display::mouse_move(down.x, down.y);
  w32::display::mouse_button(down.x, down.y, w32::display::Button::Left, true);
  w32test::pump_ui();
  EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONPRESSED, 1001, 0));
  w32::display::mouse_move(up.x, up.y);
  w32test::pump_ui();
  // The button comes up as soon as the mouse leaves it, though the mouse button is still held.
  EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONPRESSED, 1001, 0));
  w32::display::mouse_button(up.x, up.y, w32::display::Button::Left, false);
  w32test::pump_ui();
  EXPECT_EQ(received_.commands.size(), 1u);
  // The capture taken for the press must be given back even when the release is outside.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarTest, CheckButtonsToggleAndCheckGroupsKeepOneChecked) {
  HWND tb = make();
  add(tb, {button(0, 1, TBSTYLE_CHECK), button(1, 2, TBSTYLE_CHECKGROUP),
           button(2, 3, TBSTYLE_CHECKGROUP)});
  RECT r0 = item(tb, 0), r1 = item(tb, 1), r2 = item(tb, 2);
  w32test::click_at(tb, r0.left + 2, r0.top + 2);
  EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 1, 0));
  w32test::click_at(tb, r0.left + 2, r0.top + 2);
  EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 1, 0));

  // A second click on the checked member of a group must not uncheck it, unlike the plain check
  // button above.
  w32test::click_at(tb, r1.left + 2, r1.top + 2);
  w32test::click_at(tb, r1.left + 2, r1.top + 2);
  EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 2, 0));
  w32test::click_at(tb, r2.left + 2, r2.top + 2);
  EXPECT_FALSE(SendMessageA(tb, TB_ISBUTTONCHECKED, 2, 0));
  EXPECT_TRUE(SendMessageA(tb, TB_ISBUTTONCHECKED, 3, 0));
  // The whole state is compared, so checking must leave the enabled bit alone.
  EXPECT_EQ(SendMessageA(tb, TB_GETSTATE, 3, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  // Two clicks on the check button, two on the first group button and one on the second make five
  // commands; the click that changed nothing counts too.
  EXPECT_EQ(received_.commands.size(), 5u);
}

TEST_F(ToolbarTest, TheHotButtonFollowsTheMouseAndClearsWhenItLeaves) {
  HWND tb = make();
  // The last button has state 0, which lacks TBSTATE_ENABLED.
  add(tb, {button(0, 1001), button(1, 1003), button(2, 1005, TBSTYLE_BUTTON, 0)});
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), -1);
  move_to(tb, item(tb, 1));
  // The answer is an index, not the command 1003.
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), 1);
  // Disabled buttons do not light up.
  move_to(tb, item(tb, 2));
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), -1);
  move_to(tb, item(tb, 0));
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), 0);

  // Leaving the toolbar is noticed by its poll.
  RECT wr;
  GetWindowRect(host_, &wr);
  // This point near the host's bottom right corner is off the toolbar, which therefore gets no
  // mouse message to tell it that the mouse has gone.
  w32::display::mouse_move(wr.right - 5, wr.bottom - 5);
  w32::wm::advance(150);
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), -1);
  EXPECT_NE(
      std::count(received_.notifications.begin(), received_.notifications.end(), TBN_HOTITEMCHANGE),
      0);

  // The parent may refuse a change.
  received_.hot_answer = 1;
  move_to(tb, item(tb, 1));
  EXPECT_EQ(SendMessageA(tb, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, ARestingMouseShowsTheTipTheParentGives) {
  HWND tb = make();
  add(tb, {button(0, 1001), button(1, 1003)});
  // The toolbar made this tip window itself, because make passes TBSTYLE_TOOLTIPS.
  HWND tip = reinterpret_cast<HWND>(SendMessageA(tb, TB_GETTOOLTIPS, 0, 0));
  ASSERT_TRUE(tip);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  received_.tip_text = "Snapshot  a picture";
  move_to(tb, item(tb, 1));
  // Moving onto the button is not enough; the tip waits until the mouse has rested there for its
  // delay.
  EXPECT_FALSE(IsWindowVisible(tip));
  w32::wm::advance(600);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(w32test::text_of(tip), "Snapshot  a picture");
  auto it =
      std::find(received_.notifications.begin(), received_.notifications.end(), TTN_GETDISPINFOA);
  ASSERT_NE(it, received_.notifications.end());
  // notify_ids runs parallel to notifications, so the same position gives the sender's id. For a
  // tip request that is the button's command, by which the parent picks the text.
  EXPECT_EQ(received_.notify_ids[static_cast<size_t>(it - received_.notifications.begin())], 1003u);
  // The tip sits below the cursor, outside the button.
  RECT tr, br = item(tb, 1);
  GetWindowRect(tip, &tr);
  POINT bottom{br.left, br.bottom};
  ClientToScreen(tb, &bottom);
  // The half height is negative here, so the bound is the middle of the button, which is the
  // height where move_to left the cursor.
  EXPECT_GT(tr.top, (bottom.y + (br.top - br.bottom) / 2));

  // A click puts it away; so does leaving.
  w32test::click_at(tb, br.left + 3, br.top + 3);
  EXPECT_FALSE(IsWindowVisible(tip));
  // No text, no tip.
  received_.tip_text = "";
  move_to(tb, item(tb, 0));
  w32::wm::advance(600);
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolbarTest, ATooltipCanWatchAWindowOfItsOwn) {
  HWND label = CreateWindowExA(0, "Button", "label", WS_CHILD | WS_VISIBLE, 20, 100, 80, 20, host_,
                               nullptr, nullptr, nullptr);
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, host_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip);
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  // TTF_IDISHWND makes uId a window handle, so no rectangle is needed. TTF_SUBCLASS lets the tip
  // watch the label's mouse messages itself, without anyone relaying them.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = host_;
  ti.uId = reinterpret_cast<UINT_PTR>(label);
  ti.lpszText = const_cast<LPSTR>("A label");
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  RECT lr;
  GetWindowRect(label, &lr);
  w32::display::mouse_move(lr.left + 10, lr.top + 5);
  w32test::pump_ui();
  w32::wm::advance(600);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(w32test::text_of(tip), "A label");
  // The structure still names the tool by hwnd and uId; only its text pointer is changed, from the
  // literal to a buffer that can be written to.
  char text[80] = {};
  ti.lpszText = text;
  EXPECT_TRUE(SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_STREQ(text, "A label");
  // The automatic pop delay puts it away.
  w32::wm::advance(6000);
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(tip);
  DestroyWindow(label);
}

TEST_F(ToolbarTest, ImagesShowThroughTheirMaskAndDisabledOnesAreEmbossed) {
  HWND tb = make();
  HIMAGELIST normal = ImageList_Create(24, 24, ILC_MASK | ILC_COLOR32, 3, 0);
  HIMAGELIST hot = ImageList_Create(24, 24, ILC_MASK | ILC_COLOR32, 3, 0);
  HBITMAP strip = comctl_test::make_strip(24, 3);
  // Magenta is the transparent colour. The return value is the index of the first image added, 0
  // for an empty list.
  ASSERT_EQ(ImageList_AddMasked(normal, strip, RGB(255, 0, 255)), 0);
  // The hot strip: the same squares in green.
  std::vector<COLORREF> green(24 * 72, RGB(255, 0, 255));
  for (int y = 6; y < 18; ++y)
    for (int x = 0; x < 72; ++x)
      if (x % 24 >= 6 && x % 24 < 18) green[static_cast<size_t>(y) * 72 + x] = RGB(0, 200, 0);
  HBITMAP hot_strip = comctl_test::make_bitmap(72, 24, green);
  ASSERT_EQ(ImageList_AddMasked(hot, hot_strip, RGB(255, 0, 255)), 0);
  SendMessageA(tb, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
  SendMessageA(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal));
  SendMessageA(tb, TB_SETBUTTONSIZE, 0, MAKELONG(32, 32));
  // The third button has state 0, so it is drawn disabled.
  add(tb, {button(0, 1), button(1, 2), button(2, 3, TBSTYLE_BUTTON, 0)});
  InvalidateRect(tb, nullptr, TRUE);

  RECT r0 = item(tb, 0), r1 = item(tb, 1), r2 = item(tb, 2);
  auto center = [](RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  COLORREF face = GetSysColor(COLOR_3DFACE);
  // Each image in the strip has its own shade, so the colour also tells which image was drawn: 20
  // for the first, 40 for the second.
  EXPECT_EQ(pixel_at(tb, center(r0).x, center(r0).y), RGB(20, 0, 0));
  EXPECT_EQ(pixel_at(tb, center(r1).x, center(r1).y), RGB(40, 0, 0));
  // The magenta around the square is not drawn.
  EXPECT_EQ(pixel_at(tb, r0.left + 5, r0.top + 5), face);
  // The disabled image: its square in the shadow colour.
  EXPECT_EQ(pixel_at(tb, center(r2).x, center(r2).y), GetSysColor(COLOR_3DSHADOW));
  // Under the mouse the hot image shows.
  move_to(tb, r1);
  EXPECT_EQ(pixel_at(tb, center(r1).x, center(r1).y), RGB(0, 200, 0));
  // The other button keeps its normal image; the hot list is used for the hot button alone.
  EXPECT_EQ(pixel_at(tb, center(r0).x, center(r0).y), RGB(20, 0, 0));

  // The toolbar goes first because it uses the lists without owning them.
  DestroyWindow(tb);
  ImageList_Destroy(normal);
  ImageList_Destroy(hot);
  DeleteObject(strip);
  DeleteObject(hot_strip);
}

TEST_F(ToolbarTest, ButtonInfoTextsAndStrings) {
  HWND tb = make();
  // The strings follow each other, each with its own null, and the literal's final null ends the
  // list. The answer is the index of the first string added.
  EXPECT_EQ(SendMessageA(tb, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("One\0Two\0")), 0);
  TBBUTTON b = button(0, 5);
  // Index 1 is the second string, "Two", whose length of 3 is returned below.
  b.iString = 1;
  add(tb, {b, button(1, 6)});
  char text[32] = {};
  EXPECT_EQ(SendMessageA(tb, TB_GETBUTTONTEXTA, 5, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_STREQ(text, "Two");

  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  // TBIF_BYINDEX makes the parameter an index, so this changes the second button and turns its
  // command from 6 into 1014.
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STYLE;
  info.idCommand = 1014;
  info.iImage = 8;
  info.fsStyle = TBSTYLE_BUTTON;
  EXPECT_TRUE(SendMessageA(tb, TB_SETBUTTONINFOA, 1, reinterpret_cast<LPARAM>(&info)));
  TBBUTTONINFOA back{};
  back.cbSize = sizeof back;
  back.dwMask = TBIF_IMAGE | TBIF_STATE;
  // Without TBIF_BYINDEX the lookup is by command, and the answer is the button's index.
  EXPECT_EQ(SendMessageA(tb, TB_GETBUTTONINFOA, 1014, reinterpret_cast<LPARAM>(&back)), 1);
  EXPECT_EQ(back.iImage, 8);
  // The state was not in the mask of the change, so it is still the one the button was added with.
  EXPECT_EQ(back.fsState, TBSTATE_ENABLED);
  EXPECT_EQ(SendMessageA(tb, TB_GETBUTTONINFOA, 6, reinterpret_cast<LPARAM>(&back)), -1);

  TBBUTTON got{};
  EXPECT_TRUE(SendMessageA(tb, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(got.idCommand, 1014);
  EXPECT_TRUE(SendMessageA(tb, TB_DELETEBUTTON, 0, 0));
  EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 1);
  EXPECT_FALSE(SendMessageA(tb, TB_DELETEBUTTON, 3, 0));
}

TEST_F(ToolbarTest, OldStyleBitmapsAndCreateToolbarEx) {
  HBITMAP strip = comctl_test::make_strip(16, 2);
  TBBUTTON buttons[] = {button(0, 10), button(1, 11)};
  // With no module given, the bitmap argument is a bitmap handle instead of a resource id. The
  // strip holds 2 images of 16 by 16 for buttons of 24 by 24.
  HWND tb = CreateToolbarEx(host_, WS_VISIBLE | TBSTYLE_FLAT, 3, 2, nullptr,
                            reinterpret_cast<UINT_PTR>(strip), buttons, 2, 24, 24, 16, 16,
                            sizeof(TBBUTTON));
  ASSERT_TRUE(tb);
  EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 2);
  HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessageA(tb, TB_GETIMAGELIST, 0, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  // Without CCS_NORESIZE it sits at the top of its parent, as wide as the parent.
  RECT tr, pc;
  GetWindowRect(tb, &tr);
  GetClientRect(host_, &pc);
  EXPECT_EQ(tr.right - tr.left, pc.right);
  DeleteObject(strip);
}

}  // namespace
