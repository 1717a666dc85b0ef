/*
 * The edit control: typing, the text limit, the notifications, keyboard and mouse editing,
 * sideways scrolling, and the read-only multi-line edit with its scroll bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32/display.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Lets the plain window procedure reach the codes of the running test; null outside a test.
std::vector<int>* g_codes = nullptr;

// Keeps only the notification code, not the sender's id, so with several edits on the parent their
// codes land in one list.
LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && g_codes) g_codes->push_back(HIWORD(w));
  return DefWindowProcA(h, m, w, l);
}

class EditTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_codes = &codes_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "EditParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "EditParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 300, nullptr, nullptr, nullptr, nullptr);
    // A negative height asks for a character height of 11 pixels rather than a cell height. Every
    // edit gets this font, so text widths do not depend on the default one.
    font_ =
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so that notifications from edits going away are not
    // recorded. The font is deleted last, since the edits use it until then.
    g_codes = nullptr;
    DestroyWindow(parent_);
    DeleteObject(font_);
  }
  // Makes an edit, gives it the font and the focus, and only then clears the record: SetFocus
  // itself causes EN_SETFOCUS, and EN_KILLFOCUS from an earlier edit. A test therefore counts from
  // zero. The edits belong to the parent and go with it.
  HWND edit(DWORD style, int w = 150, int h = 21) {
    HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | style, 10, 10, w,
                             h, parent_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    SetFocus(e);
    codes_.clear();
    return e;
  }
  int count(int code) const {
    return static_cast<int>(std::count(codes_.begin(), codes_.end(), code));
  }
  // The selection as (start, end) with the end exclusive; two equal numbers mean a bare caret at
  // that position.
  std::pair<DWORD, DWORD> sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  std::vector<int> codes_;
  HWND parent_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(EditTest, TypingNotifiesAndStopsAtTheLimit) {
  HWND e = edit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
  // Seven characters against a limit of five: "abcde" gives one EN_UPDATE and one EN_CHANGE each,
  // while "f" and "g" are refused with one EN_MAXTEXT each.
  w32test::type("abcdefg");
  EXPECT_EQ(text_of(e), "abcde");
  EXPECT_EQ(count(EN_CHANGE), 5);
  EXPECT_EQ(count(EN_UPDATE), 5);
  EXPECT_EQ(count(EN_MAXTEXT), 2);
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), TRUE);
  // Text set by the program is not limited, and a single-line edit reports the change.
  codes_.clear();
  SetWindowTextA(e, "a longer text");
  EXPECT_EQ(text_of(e), "a longer text");
  EXPECT_EQ(count(EN_CHANGE), 1);
  // The typing above set the modified flag; setting the text from the program clears it.
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), FALSE);
  // A multi-line edit does not.
  HWND m = edit(ES_MULTILINE, 150, 60);
  SetWindowTextA(m, "one\r\ntwo");
  EXPECT_EQ(count(EN_CHANGE), 0);
  EXPECT_EQ(SendMessageA(m, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, KeyboardEditing) {
  HWND e = edit(ES_AUTOHSCROLL);
  w32test::type("hello world");
  w32test::press(VK_HOME);
  EXPECT_EQ(sel(e), std::make_pair(0u, 0u));
  // Moves the caret to 1, the fixed end of the selection that Shift+End then extends to 11, the
  // length of "hello world".
  w32test::press(VK_RIGHT);
  w32test::press(VK_END, nullptr, true);  // Shift+End selects to the end
  EXPECT_EQ(sel(e), std::make_pair(1u, 11u));
  w32test::type("\b");  // Backspace removes the selection
  EXPECT_EQ(text_of(e), "h");
  // The text is now "hey" with the caret at 3. Left puts it at 2, so Delete removes the "y".
  w32test::type("ey");
  w32test::press(VK_LEFT);
  w32test::press(VK_DELETE);
  EXPECT_EQ(text_of(e), "he");
  // Control is held as a real key around the character, so that the key state agrees with the
  // Ctrl+Z being typed.
  w32::display::key(VK_CONTROL, true);
  w32test::type("\x1a");  // Ctrl+Z undoes the last change
  w32::display::key(VK_CONTROL, false);
  EXPECT_EQ(text_of(e), "hey");
  // An end of -1 stands for the end of the text, so 0 and -1 select all three characters.
  SendMessageA(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(sel(e), std::make_pair(0u, 3u));
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Holiday.avi"));
  EXPECT_EQ(text_of(e), "Holiday.avi");
  EXPECT_EQ(sel(e), std::make_pair(11u, 11u));
  // Copy and paste within the process.
  SendMessageA(e, EM_SETSEL, 0, 7);
  SendMessageA(e, WM_COPY, 0, 0);
  // Copying leaves "Holiday" selected, and a paste would replace it. Moving to a bare caret at 11
  // makes the paste append.
  SendMessageA(e, EM_SETSEL, 11, 11);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(e), "Holiday.aviHoliday");
}

TEST_F(EditTest, WithoutAutoScrollTextThatDoesNotFitIsRefused) {
  HWND narrow = edit(0, 40);
  w32test::type("abcdefghijklmnopqrstuvwxyz");
  std::string shown = text_of(narrow);
  // How many letters fit in 40 pixels depends on the font's widths, so only the bounds are
  // checked: some were accepted and some refused.
  EXPECT_GT(shown.size(), 2u);
  EXPECT_LT(shown.size(), 26u);
  EXPECT_GT(count(EN_MAXTEXT), 0);
  HWND scrolling = edit(ES_AUTOHSCROLL, 40);
  w32test::type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(text_of(scrolling), "abcdefghijklmnopqrstuvwxyz");
  // The caret stays in view: the first visible character is no longer the first.
  EXPECT_GT(SendMessageA(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, NumbersOnlyAndReadOnly) {
  HWND n = edit(ES_NUMBER);
  // Characters other than digits are dropped one by one, and the digits around them are still
  // taken.
  w32test::type("1a2-3");
  EXPECT_EQ(text_of(n), "123");
  HWND r = edit(ES_READONLY);
  // Read-only stops the user's typing and Backspace, not the program, so the text can still be
  // set.
  SetWindowTextA(r, "fixed");
  w32test::type("x\b");
  EXPECT_EQ(text_of(r), "fixed");
  SendMessageA(r, EM_SETREADONLY, FALSE, 0);
  // The caret is put behind the five characters of "fixed" so that the typed mark lands at the
  // end.
  SendMessageA(r, EM_SETSEL, 5, 5);
  w32test::type("!");
  EXPECT_EQ(text_of(r), "fixed!");
}

TEST_F(EditTest, ClickPlacesTheCaretAndGetsTheFocus) {
  HWND a = edit(ES_AUTOHSCROLL);
  SetWindowTextA(a, "abcdef");
  HWND b = edit(ES_AUTOHSCROLL);
  // Both edits are created at the same place; the second is moved down so that it does not cover
  // the first when that is clicked.
  MoveWindow(b, 10, 50, 150, 21, TRUE);
  EXPECT_EQ(GetFocus(), b);
  codes_.clear();
  // Far right of the text: the caret goes to the end.
  w32test::click_at(a, 140, 8);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(sel(a), std::make_pair(6u, 6u));
  // One code comes from the edit losing the focus and one from the edit gaining it; both reach the
  // same parent and the same list.
  EXPECT_EQ(count(EN_KILLFOCUS), 1);
  EXPECT_EQ(count(EN_SETFOCUS), 1);
  w32test::click_at(a, 0, 8);
  EXPECT_EQ(sel(a), std::make_pair(0u, 0u));
}

TEST_F(EditTest, ReadOnlyMultiLineScrollsWithItsBar) {
  HWND e = edit(ES_MULTILINE | ES_READONLY | WS_VSCROLL, 200, 80);
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "Line " + std::to_string(i) + " of the licence agreement\r\n";
  SetWindowTextA(e, text.c_str());
  int lines = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
  // A lower bound only: the final line break starts one more, empty line, and wrapping may add
  // others.
  EXPECT_GE(lines, 40);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  // The bar counts in lines from 0, so its largest position is the line count less one, and nPage
  // is the number of lines in view.
  EXPECT_EQ(si.nMax, lines - 1);
  EXPECT_GT(si.nPage, 2u);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageA(e, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(si.nPage));
  // The bar's down arrow, clicked with the mouse, moves one line.
  RECT wr;
  GetWindowRect(e, &wr);
  // Aims at the lower arrow: in from the right by the 2-pixel edge and half the bar's width, and
  // up from the bottom by the edge and 4 more pixels.
  int x = wr.right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2, y = wr.bottom - 2 - 4;
  w32::display::mouse_move(x, y);
  w32::display::mouse_button(x, y, w32::display::Button::Left, true);
  w32::display::mouse_button(x, y, w32::display::Button::Left, false);
  w32::wm::pump();
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(si.nPage) + 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), static_cast<int>(si.nPage) + 1);
  // Long lines wrap.
  HWND w = edit(ES_MULTILINE, 80, 80);
  SetWindowTextA(w, "a few words that cannot fit on one line of this edit");
  EXPECT_GT(SendMessageA(w, EM_GETLINECOUNT, 0, 0), 2);
  // EM_GETLINE reads the buffer's size from its first word, so that word is filled in before the
  // call.
  char line[64] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  // The line is copied without a terminating null, so the string is built from the returned
  // length.
  LRESULT n = SendMessageA(w, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::string(line, static_cast<size_t>(n)).substr(0, 5), "a few");
}

}  // namespace
