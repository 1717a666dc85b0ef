/*
 * Buttons and statics on their own: what a click is (press and release inside, mouse or
 * space bar), what each kind of button does with it, BM_* state, group boxes and labels that
 * let clicks through, and pictures of static controls from resources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "w32/display.h"
#include "w32/gdi.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/ui_input.h"

namespace {

std::vector<std::pair<int, int>>* g_commands = nullptr;
int g_parent_clicks = 0;

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && g_commands) g_commands->emplace_back(LOWORD(w), HIWORD(w));
  if (m == WM_LBUTTONDOWN) ++g_parent_clicks;
  return DefWindowProcA(h, m, w, l);
}

class ButtonStaticTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_commands = &commands_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ButtonParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "ButtonParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    g_commands = nullptr;
    DestroyWindow(parent_);
  }
  HWND make(const char* cls, DWORD style, int id, int x, int y, int w = 100, int h = 20,
            const char* text = "b") {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  int clicks(int id) const {
    return static_cast<int>(
        std::count(commands_.begin(), commands_.end(), std::make_pair(id, BN_CLICKED)));
  }
  std::vector<std::pair<int, int>> commands_;
  HWND parent_ = nullptr;
};

TEST_F(ButtonStaticTest, EachKindOfButtonOnAClick) {
  struct Case {
    DWORD style;
    std::vector<UINT> checks_after_clicks;  // BM_GETCHECK after each of three clicks
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, {0, 0, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // not automatic: the program
                                 // checks it
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_RADIOBUTTON, {0, 0, 0}},
      {BS_AUTORADIOBUTTON, {1, 1, 1}},
  };
  int id = 10;
  for (const Case& c : cases) {
    HWND b = make("Button", c.style, ++id, 10, 10);
    commands_.clear();
    for (UINT want : c.checks_after_clicks) {
      w32test::click(b);
      EXPECT_EQ(static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)), want) << c.style;
    }
    EXPECT_EQ(clicks(id), 3) << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonStaticTest, AClickIsAPressAndAReleaseInside) {
  HWND b = make("Button", BS_AUTOCHECKBOX, 7, 10, 10);
  RECT br;
  GetWindowRect(b, &br);
  POINT in{br.left + 5, br.top + 5}, out{300, 200};
  // Pressed inside, released outside: no click, and the button is drawn released again.
  w32::display::mouse_move(in.x, in.y);
  w32::display::mouse_button(in.x, in.y, w32::display::Button::Left, true);
  w32::wm::pump();
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetCapture(), b);
  w32::display::mouse_move(out.x, out.y);
  w32::display::mouse_button(out.x, out.y, w32::display::Button::Left, false);
  w32::wm::pump();
  EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(clicks(7), 0);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The space bar clicks the focused button; BM_CLICK does as the user would.
  EXPECT_EQ(GetFocus(), b);
  w32test::press(VK_SPACE);
  EXPECT_EQ(clicks(7), 1);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks(7), 2);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A disabled button does not click.
  EnableWindow(b, FALSE);
  SendMessageA(b, BM_CLICK, 0, 0);
  w32test::click(b);
  EXPECT_EQ(clicks(7), 2);
}

TEST_F(ButtonStaticTest, RadioGroupsAndTheirTabStops) {
  HWND a = make("Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 21, 10, 10);
  HWND b = make("Button", BS_AUTORADIOBUTTON, 22, 10, 40);
  HWND c = make("Button", BS_AUTORADIOBUTTON, 23, 10, 70);
  HWND other = make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 24, 10, 100);
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
  w32test::click(b);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  w32test::click(c);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  // The checked button of a group is its tab stop.
  EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonStaticTest, GroupBoxesAndPlainLabelsLetClicksThrough) {
  // As in a dialog: the group box first, the controls in it after, so they lie above it.
  HWND group = make("Button", BS_GROUPBOX, 32, 10, 10, 200, 100, "Group");
  HWND inside = make("Button", BS_PUSHBUTTON, 31, 20, 30, 60, 20);
  HWND label = make("Static", SS_LEFT, 33, 10, 150, 100, 20, "label");
  HWND notify = make("Static", SS_LEFT | SS_NOTIFY, 34, 10, 200, 100, 20, "link");
  g_parent_clicks = 0;
  w32test::click_at(parent_, 40, 40);  // on the button inside the group
  EXPECT_EQ(clicks(31), 1);
  w32test::click_at(parent_, 150, 80);  // on the group box itself: the parent's
  w32test::click(label);
  EXPECT_EQ(g_parent_clicks, 2);
  EXPECT_EQ(SendMessageA(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  w32test::click(notify);
  EXPECT_EQ(std::count(commands_.begin(), commands_.end(), std::make_pair(34, STN_CLICKED)), 1);
  EXPECT_EQ(g_parent_clicks, 2);
  EXPECT_TRUE(IsWindow(inside));
}

TEST_F(ButtonStaticTest, PicturesOfStaticsComeFromResources) {
  // A 16 x 8 24-bit bitmap resource, id 140.
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 16 * 3 * 8, 0x80);
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = 16;
  bi.biHeight = 8;
  bi.biPlanes = 1;
  bi.biBitCount = 24;
  std::memcpy(dib.data(), &bi, sizeof bi);
  ASSERT_TRUE(w32::gdi::register_resource_bitmap(nullptr, 140, dib.data(), dib.size()));
  using namespace w32::dlg;
  Template t;
  t.caption = "Pictures";
  t.cx = 100;
  t.cy = 60;
  Item bitmap = control("", 10, "Static", SS_BITMAP, 5, 5, 80, 40);
  bitmap.text_id = 140;
  t.items = {bitmap, icon(32516 /* the system's information icon */, 11, 5, 30)};
  auto bytes = t.build();
  HWND d = CreateDialogIndirectParamA(
      nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
      [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_TRUE(d);
  HWND b = GetDlgItem(d, 10);
  EXPECT_TRUE(SendMessageA(b, STM_GETIMAGE, IMAGE_BITMAP, 0));
  RECT r;
  GetClientRect(b, &r);
  EXPECT_EQ(r.right, 16);  // sized to its picture
  EXPECT_EQ(r.bottom, 8);
  HWND i = GetDlgItem(d, 11);
  EXPECT_TRUE(SendMessageA(i, STM_GETICON, 0, 0));
  GetClientRect(i, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  HICON other = LoadIconA(nullptr, IDI_QUESTION);
  HANDLE old =
      reinterpret_cast<HANDLE>(SendMessageA(i, STM_SETICON, reinterpret_cast<WPARAM>(other), 0));
  EXPECT_TRUE(old);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(i, STM_GETICON, 0, 0)), other);
  DestroyWindow(d);
}

}  // namespace
