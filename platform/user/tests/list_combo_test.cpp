/*
 * List boxes and combo boxes: items, sorting, selection and searching, the notifications for
 * what the user does (and not for what the program does), the drop-down list used with the
 * mouse and the keyboard, and the edit of a drop-down combo box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "w32/display.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Controls are created as children of a plain parent window, driven by messages or by simulated
// mouse and keys, and checked by their state and by the WM_COMMAND notifications the parent
// receives. The window procedure has no access to the fixture, so it records through this pointer
// into the running test's vector. It is set before the parent is created and cleared before the
// parent is destroyed. Tests empty the record at chosen points, so a count covers just the steps
// since then.
std::vector<std::pair<int, int>>* g_commands = nullptr;

// Stores each WM_COMMAND as a pair of control identifier (low word) and notification code (high
// word), then lets the default procedure handle the message. Nothing is recorded while the pointer
// is null.
LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && g_commands) g_commands->emplace_back(LOWORD(w), HIWORD(w));
  return DefWindowProcA(h, m, w, l);
}

class ListComboTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_commands = &commands_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ListParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "ListParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // Cleared first, so notifications sent while the children are being destroyed are not
    // recorded.
    g_commands = nullptr;
    DestroyWindow(parent_);
  }
  // Creates a child control whose identifier travels in the menu argument, as Windows expects for
  // child windows. For a combo box, h includes the drop-down list. The record is emptied
  // afterwards, which also drops what earlier controls had sent.
  HWND make(const char* cls, DWORD style, int id, int y, int h) {
    HWND c = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 150, h,
                             parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                             nullptr);
    commands_.clear();
    return c;
  }
  // Matches both identifier and code, so controls sharing the parent do not disturb each other's
  // counts.
  int count(int id, int code) const {
    return static_cast<int>(
        std::count(commands_.begin(), commands_.end(), std::make_pair(id, code)));
  }
  std::vector<std::pair<int, int>> commands_;
  HWND parent_ = nullptr;
};

// Reads one item's text; pass CB_GETLBTEXT for a combo box. The buffer holds 63 characters and the
// terminator, and it starts zeroed, so an index the control refuses gives an empty string.
std::string item(HWND list, int i, UINT get_text = LB_GETTEXT) {
  char buf[64] = {};
  SendMessageA(list, get_text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  return buf;
}

TEST_F(ListComboTest, ListBoxItemsSelectionAndSearch) {
  HWND l = make("ListBox", LBS_NOTIFY | LBS_SORT | WS_VSCROLL, 1, 10, 100);
  for (const char* s : {"WINDOWS", "apps", "Drivers", "snapshot"})
    SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  ASSERT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 4);
  // Sorting ignores case: apps, Drivers, snapshot, WINDOWS. A comparison by character code would
  // put the capitals first.
  EXPECT_EQ(item(l, 0), "apps");
  EXPECT_EQ(item(l, 1), "Drivers");
  EXPECT_EQ(item(l, 3), "WINDOWS");
  EXPECT_EQ(SendMessageA(l, LB_GETTEXTLEN, 3, 0), 7);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
  // A start of -1 searches from the first item. LB_FINDSTRING matches a prefix without regard to
  // case, so "win" finds WINDOWS at 3, while the exact search needs the whole text and fails.
  EXPECT_EQ(
      SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("win")), 3);
  EXPECT_EQ(
      SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("win")),
      LB_ERR);
  EXPECT_EQ(
      SendMessageA(l, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("S")), 2);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(count(1, LBN_SELCHANGE), 0);  // the program's changes are not notified
  EXPECT_EQ(SendMessageA(l, LB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 1, 0), 77);
  // Deleting apps returns the 3 items left and moves the others up by one: the selection goes from
  // 2 to 1, and the 77 stored with Drivers goes from index 1 to 0.
  EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 0, 0), 77);
  // Index 9 does not exist, so the call fails before any text is copied and the null buffer does
  // no harm.
  EXPECT_EQ(SendMessageA(l, LB_GETTEXT, 9, 0), LB_ERR);
  SendMessageA(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListComboTest, ListBoxClicksKeysAndDoubleClick) {
  // Without LBS_SORT the items keep the order in which they are added, which the indexes below
  // count on.
  HWND l = make("ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 1, 10, 100);
  for (const char* s : {"[..]", "[SYSTEM]", "[INF]", "readme.txt"})
    SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT r;
  SendMessageA(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // The item rectangle is in the list's client coordinates, as the click expects; the small
  // offsets land inside the row.
  w32test::click_at(l, r.left + 5, r.top + 2);
  EXPECT_EQ(GetFocus(), l);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(count(1, LBN_SELCHANGE), 1);
  EXPECT_EQ(count(1, LBN_SETFOCUS), 1);
  w32test::press(VK_DOWN);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 3);
  w32test::press(VK_HOME);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 0);
  // A typed letter selects the next item that starts with it. The other three begin with a
  // bracket, so "r" reaches readme.txt at 3.
  w32test::type("r");
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 3);
  // One for each user action that moved the selection: the click to 2, Down to 3, Home to 0 and
  // "r" to 3.
  EXPECT_EQ(count(1, LBN_SELCHANGE), 4);
  commands_.clear();
  SendMessageA(l, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  w32test::double_click_at(l, r.left + 5, r.top + 2);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(count(1, LBN_DBLCLK), 1);
}

TEST_F(ListComboTest, ComboBoxSelectStringByPrefixIgnoringCase) {
  HWND c = make("ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL, 1051, 10, 120);
  // The text arrives before the list exists, as the data exchange writes it.
  SetWindowTextA(c, "*.bmp");
  EXPECT_EQ(text_of(c), "*.bmp");
  // Setting the text of the edit is notified even when the program does it, unlike a change of
  // selection.
  EXPECT_EQ(count(1051, CBN_EDITCHANGE), 1);
  SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("*.JPG"));
  SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("*.BMP"));
  EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
  commands_.clear();
  // The prefix is matched without regard to case and the second item is found. The field then
  // takes the item's own spelling, so "*.bmp" becomes "*.BMP".
  EXPECT_EQ(
      SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("*.bmp")),
      1);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(text_of(c), "*.BMP");
  EXPECT_EQ(item(c, 1, CB_GETLBTEXT), "*.BMP");
  EXPECT_EQ(SendMessageA(c, CB_GETLBTEXTLEN, 0, 0), 5);
  EXPECT_EQ(
      SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("*.gif")),
      CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);  // unchanged
  EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(text_of(c), "*.JPG");
  EXPECT_EQ(count(1051, CBN_SELCHANGE), 0);
  // Selecting an item rewrote the field twice, yet neither counts as an edit.
  EXPECT_EQ(count(1051, CBN_EDITCHANGE), 0);
  SendMessageA(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 0);
  // Emptying the list clears the field as well as the items.
  EXPECT_EQ(text_of(c), "");
}

TEST_F(ListComboTest, DropDownComboEditsAndLimitsItsText) {
  HWND c = make("ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL, 1051, 10, 120);
  SendMessageA(c, CB_LIMITTEXT, 8, 0);
  SetFocus(c);
  // Taking the focus sends notifications of its own, so the record is emptied after it.
  commands_.clear();
  w32test::type("*.JPEGFILES");
  // Eleven characters are typed against a limit of 8. The last three are refused and send nothing,
  // which is why both counts below are 8.
  EXPECT_EQ(text_of(c), "*.JPEGFI");
  EXPECT_EQ(count(1051, CBN_EDITCHANGE), 8);
  EXPECT_EQ(count(1051, CBN_EDITUPDATE), 8);
  // The combo box's field is its edit; focus there counts as focus on the combo box.
  EXPECT_EQ(GetParent(GetFocus()), c);
}

TEST_F(ListComboTest, DropDownListWithTheMouseAndTheKeyboard) {
  HWND c = make("ComboBox", CBS_DROPDOWNLIST, 1136, 10, 120);
  for (const char* s : {"Bitmap Files (*.BMP)", "JPEG Files (*.JPG)", "All Files (*.*)"})
    SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  RECT cr;
  GetWindowRect(c, &cr);
  EXPECT_LT(cr.bottom - cr.top, 40);  // the window is the field; 120 was the list's height
  // A drop-down list's text is its selection.
  EXPECT_EQ(SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(text_of(c), "Bitmap Files (*.BMP)");
  commands_.clear();
  // Click the field: the list drops down.
  RECT client;
  GetClientRect(c, &client);
  // Eight pixels in from the right edge, at half height, is where the drop-down arrow sits.
  w32test::click_at(c, client.right - 8, client.bottom / 2);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  EXPECT_EQ(count(1136, CBN_DROPDOWN), 1);
  // The open list is a top-level window of its own, not a child of the parent, so FindWindowA can
  // find it by class.
  HWND list = FindWindowA("ComboLBox", nullptr);
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, cr.bottom);
  // Click the second item.
  int ih = static_cast<int>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
  // One and a half item heights down is the middle of the second row: with a height of 16 that is
  // 24, between 16 and 32.
  w32test::click_at(list, 10, ih + ih / 2);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(text_of(c), "JPEG Files (*.JPG)");
  // Just the last three notifications are compared, because their order matters: the choice is
  // accepted, the list closes, then the change is reported.
  std::vector<std::pair<int, int>> tail(commands_.end() - 3, commands_.end());
  std::vector<std::pair<int, int>> want = {
      {1136, CBN_SELENDOK}, {1136, CBN_CLOSEUP}, {1136, CBN_SELCHANGE}};
  EXPECT_EQ(tail, want);
  // Keys on the closed list change the selection at once.
  commands_.clear();
  w32test::press(VK_DOWN);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  w32test::press(VK_DOWN);  // already at the end
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  w32test::type("b");
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 0);
  // Down from 1 to 2 and "b" from 2 to 0 make two changes; the Down at the last item moved nothing
  // and sent nothing.
  EXPECT_EQ(count(1136, CBN_SELCHANGE), 2);
  // F4 opens, Esc closes without a change.
  w32test::press(VK_F4);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  w32test::press(VK_DOWN);
  w32test::press(VK_ESCAPE);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(count(1136, CBN_SELENDCANCEL), 1);
  // A click beside the open list closes it.
  w32test::press(VK_F4);
  // The combo box runs from 10 to 160 across, so x = 300 falls on the bare parent.
  w32test::click_at(parent_, 300, 250);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

// The wheel scrolls the list under the pointer by three lines a notch, and only that list.
TEST_F(ListComboTest, TheWheelScrollsTheListUnderThePointer) {
  HWND l = make("ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 1, 10, 100);
  // The second list starts at y = 150, below the first one's end at 110, so the pointer is over
  // one list at a time.
  HWND other = make("ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 2, 150, 100);
  for (HWND list : {l, other})
    for (int i = 0; i < 40; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  RECT r;
  GetWindowRect(l, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  struct Step {
    int notches, top;
  };
  // The steps build on each other, three lines a notch: 0 + 3 = 3, 3 + 6 = 9, 9 - 3 = 6. Five
  // notches up would give -9 and stop at 0, and one more stays there.
  for (const Step& s : {Step{-1, 3}, Step{-2, 9}, Step{1, 6}, Step{5, 0}, Step{1, 0}}) {
    w32::display::mouse_wheel(x, y, s.notches);
    w32test::pump_ui();
    EXPECT_EQ(SendMessageA(l, LB_GETTOPINDEX, 0, 0), s.top) << s.notches;
  }
  EXPECT_EQ(SendMessageA(other, LB_GETTOPINDEX, 0, 0), 0);
}

}  // namespace
