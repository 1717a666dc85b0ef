/*
 * The status bar: parts by their right edges, texts per part (part 0 is also the window's
 * text), the simple mode, and keeping to the bottom of its parent.
 */
#include <gtest/gtest.h>

#include "comctl_test_support.h"
#include "w32test/ui_input.h"

namespace {

// Checks a status bar on the host window through SB_* messages, its window text and its pixels.
// The fixture creates the bar with the text "Ready" and reads the text of a part back. The tests
// cover the bar's place in its parent, the division into parts, the separate text of simple mode
// and the painting. Mode changes are counted from the notifications the host collects in
// received_.
class StatusBarTest : public comctl_test::Host {
 protected:
  HWND make(DWORD style = 0) {
    HWND sb = CreateWindowExA(0, STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                              0, host_, reinterpret_cast<HMENU>(0xE801), nullptr, nullptr);
    EXPECT_TRUE(sb);
    return sb;
  }
  // The length message returns the length in its low word and the drawing style in its high word.
  // The buffer has one more character for the terminating null, which is cut off again: "Ready"
  // reads into 6 characters and is resized to 5.
  std::string text(HWND sb, int part) {
    LRESULT r = SendMessageA(sb, SB_GETTEXTLENGTHA, part, 0);
    std::string s(LOWORD(r) + 1, '\0');
    SendMessageA(sb, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(s.data()));
    s.resize(LOWORD(r));
    return s;
  }
};

TEST_F(StatusBarTest, KeepsToTheBottomOfItsParentAcrossItsWidth) {
  HWND sb = make();
  RECT pc, sr;
  GetClientRect(host_, &pc);
  GetWindowRect(sb, &sr);
  POINT tl{sr.left, sr.top};
  ScreenToClient(host_, &tl);
  EXPECT_EQ(tl.y + (sr.bottom - sr.top), pc.bottom);
  EXPECT_EQ(sr.right - sr.left, pc.right);
  EXPECT_GT(sr.bottom - sr.top, 12);

  // The parent passes its new size on; the bar follows.
  SetWindowPos(host_, nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
  // The size in the message is zero, so the bar must measure its parent itself.
  SendMessageA(sb, WM_SIZE, 0, 0);
  GetClientRect(host_, &pc);
  GetWindowRect(sb, &sr);
  EXPECT_EQ(sr.right - sr.left, pc.right);

  // A bar placed by its parent stays where it is put.
  HWND fixed = make(CCS_NORESIZE | CCS_NOPARENTALIGN);
  SetWindowPos(fixed, nullptr, 5, 5, 100, 20, SWP_NOZORDER);
  SendMessageA(fixed, WM_SIZE, 0, 0);
  GetWindowRect(fixed, &sr);
  EXPECT_EQ(sr.right - sr.left, 100);
}

TEST_F(StatusBarTest, PartsHaveTheirOwnTextsAndRectangles) {
  HWND sb = make();
  EXPECT_EQ(text(sb, 0), "Ready");  // the creation text is part 0's
  // Each entry is a right edge, so the parts run from 0 to 200, from 200 to 326, and from 326 to
  // the end of the bar.
  int edges[] = {200, 326, -1};
  EXPECT_TRUE(SendMessageA(sb, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int back[4] = {};
  // There is room for four edges, but the answer is the number of parts, 3.
  EXPECT_EQ(SendMessageA(sb, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(back[1], 326);
  EXPECT_EQ(back[2], -1);

  EXPECT_TRUE(SendMessageA(sb, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("320x240x24 (RGB)")));
  // The part's index and its drawing style share one parameter; the style comes back in the high
  // word of the length.
  EXPECT_TRUE(SendMessageA(sb, SB_SETTEXTA, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("0")));
  EXPECT_EQ(text(sb, 1), "320x240x24 (RGB)");
  EXPECT_EQ(HIWORD(SendMessageA(sb, SB_GETTEXTLENGTHA, 2, 0)), SBT_NOBORDERS);
  EXPECT_FALSE(SendMessageA(sb, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("x")));

  // WM_SETTEXT and WM_GETTEXT speak of part 0.
  SetWindowTextA(sb, "Capturing");
  EXPECT_EQ(text(sb, 0), "Capturing");
  EXPECT_EQ(w32test::text_of(sb), "Capturing");
  EXPECT_EQ(text(sb, 1), "320x240x24 (RGB)");

  RECT r1, r2, c;
  GetClientRect(sb, &c);
  ASSERT_TRUE(SendMessageA(sb, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1)));
  ASSERT_TRUE(SendMessageA(sb, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2)));
  // The three values are the horizontal border, the vertical border and the gap between parts; the
  // gap moves part 1's left edge past 200.
  int borders[3];
  SendMessageA(sb, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  EXPECT_EQ(r1.left, 200 + borders[2]);
  EXPECT_EQ(r1.right, 326);
  EXPECT_EQ(r2.right, c.right);  // -1 reaches the end
  EXPECT_FALSE(SendMessageA(sb, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r1)));

  // Fewer parts keep the texts of those that remain.
  int two[] = {100, -1};
  SendMessageA(sb, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(two));
  EXPECT_EQ(text(sb, 1), "320x240x24 (RGB)");
  // Without a buffer the message just returns the number of parts.
  EXPECT_EQ(SendMessageA(sb, SB_GETPARTS, 0, 0), 2);
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnText) {
  HWND sb = make();
  SendMessageA(sb, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(sb, SB_ISSIMPLE, 0, 0));
  SendMessageA(sb, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Menu help"));
  EXPECT_EQ(text(sb, SB_SIMPLEID), "Menu help");
  EXPECT_EQ(text(sb, 0), "Ready");
  SendMessageA(sb, SB_SIMPLE, FALSE, 0);
  EXPECT_FALSE(SendMessageA(sb, SB_ISSIMPLE, 0, 0));
  // One notification comes from entering simple mode and one from leaving it; setting the simple
  // text adds none.
  EXPECT_EQ(std::count(received_.notifications.begin(), received_.notifications.end(),
                       SBN_SIMPLEMODECHANGE),
            2);
}

TEST_F(StatusBarTest, TextsArePaintedInTheirParts) {
  HWND sb = make();
  int edges[] = {100, -1};
  SendMessageA(sb, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessageA(sb, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("WWWWWW"));
  RECT r1;
  SendMessageA(sb, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  // Pending painting must be done before the pixels are read.
  UpdateWindow(sb);
  HDC dc = GetDC(sb);
  int ink = 0;
  // The scan stays two pixels inside the part to keep off its border, and covers the start of the
  // text. A low threshold is enough, as the exact count depends on the font.
  for (int x = r1.left + 2; x < r1.left + 40; ++x)
    for (int y = r1.top + 2; y < r1.bottom - 2; ++y)
      if (GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT)) ++ink;
  ReleaseDC(sb, dc);
  EXPECT_GT(ink, 10);
}

}  // namespace
