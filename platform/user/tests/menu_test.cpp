/*
 * Menus: building and changing them, menu resources, the menu bar in a window's frame, and
 * pop-up menus used with the mouse and the keyboard (the command posted to the owner, or
 * returned).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/menu_internal.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

// Drives menus through the API and through simulated input, then checks what the owner window was
// told. The fixture's window procedure records command ids and opened pop-ups in vectors reached
// through file-level pointers, since a plain window procedure cannot see the fixture object. An
// open menu runs its own loop inside the call that started it, so input is either queued
// beforehand or sent by a responder that acts when a window of class #32768 appears. Commands are
// posted, not sent, so tests pump messages before they read the recorded ids.
std::vector<UINT>* g_commands = nullptr;
std::vector<HMENU>* g_popups = nullptr;
// Command id that OwnerProc greys in a pop-up as it opens; 0 switches this off. It is a global and
// outlives a test, so SetUp resets it.
UINT g_disable_on_init = 0;

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && g_commands) g_commands->push_back(LOWORD(w));
  if (m == WM_INITMENUPOPUP) {
    // For WM_INITMENUPOPUP, wParam is the handle of the pop-up about to open, which lets a test
    // compare it with GetSubMenu.
    if (g_popups) g_popups->push_back(reinterpret_cast<HMENU>(w));
    // As a frame updates its commands when a menu opens.
    if (g_disable_on_init) EnableMenuItem(reinterpret_cast<HMENU>(w), g_disable_on_init, MF_GRAYED);
  }
  return DefWindowProcA(h, m, w, l);
}

// The position counts from zero. Text is cut at 63 characters to leave room for the terminator,
// and the zeroed buffer gives an empty string when nothing is written.
std::string menu_text(HMENU m, UINT pos) {
  char buf[64] = {};
  GetMenuStringA(m, pos, buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

// The viewer's menu: one pop-up "File" with Save, Save As, a separator and delete.
w32::menu::Template viewer_menu() {
  using namespace w32::menu;
  Template t;
  // Tests rely on this order: position 0 is 32772, 1 is 32773, 2 is the separator and 3 is 32776.
  t.items = {popup("&File", {command("&Save", 32772), command("Save &As", 32773), separator(),
                             command("&delete", 32776)})};
  return t;
}

class MenuTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    // Set before the window is created, because CreateWindowExA already sends messages to
    // OwnerProc.
    g_commands = &commands_;
    g_popups = &popups_;
    g_disable_on_init = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MenuOwner";
    RegisterClassA(&wc);
    owner_ = CreateWindowExA(0, "MenuOwner", "Kestrane Skivra-USB 300",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 320,
                             240, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // Cleared before DestroyWindow, so messages sent during destruction are not recorded and no
    // pointer to this fixture's vectors stays behind for the next test.
    g_commands = nullptr;
    g_popups = nullptr;
    DestroyWindow(owner_);
  }
  static void click_screen(const RECT& r) {
    // Aims at the centre, rounded down: a rectangle from 5 to 6 gives x = 5, so even a one-pixel
    // rectangle is hit on its own pixel.
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    w32::display::mouse_move(x, y);
    w32::display::mouse_button(x, y, w32::display::Button::Left, true);
    w32::display::mouse_button(x, y, w32::display::Button::Left, false);
  }
  // Gives each key a press and a release, in order. The keys act on whichever menu loop reads them
  // next.
  static void keys(const std::vector<int>& vks) {
    for (int vk : vks) {
      w32::display::key(vk, true);
      w32::display::key(vk, false);
    }
  }
  std::vector<UINT> commands_;
  std::vector<HMENU> popups_;
  HWND owner_ = nullptr;
};

TEST_F(MenuTest, BuildingAndChangingMenus) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 1, "&Open"));
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING | MF_GRAYED, 2, "E&xit\tAlt+F4");
  // With MF_POPUP the id argument carries the sub-menu's handle. From here the bar owns the
  // pop-up, which is why destroying the bar later ends both.
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(bar, 0), MF_ERROR);  // a pop-up has no command
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 2), 2u);
  EXPECT_EQ(menu_text(file, 2), "E&xit\tAlt+F4");
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  // By command, the search goes into the pop-ups.
  EXPECT_EQ(EnableMenuItem(bar, 2, MF_ENABLED), MF_GRAYED);
  // The result is the state before the call, so this sees the MF_ENABLED just set and puts the
  // grey back.
  EXPECT_EQ(EnableMenuItem(bar, 2, MF_GRAYED), MF_ENABLED);
  // An unknown id gives -1, which cannot be confused with MF_ENABLED, whose value is 0.
  EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(bar, 1, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 3u);  // a pop-up reports its item count
  // The insertion point is found by command although the call names the bar: id 2 is inside the
  // pop-up, and the new item goes in front of it. The pop-up then holds 1, separator, 3, 2, so id
  // 3 is at position 2.
  ASSERT_TRUE(InsertMenuA(bar, 2, MF_BYCOMMAND, 3, "&Close"));
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 2), 3u);
  // Replaces the id together with the text, so position 2 answers 33 from now on.
  ASSERT_TRUE(ModifyMenuA(file, 3, MF_BYCOMMAND | MF_STRING, 33, "C&lose all"));
  EXPECT_EQ(GetMenuItemID(file, 2), 33u);
  ASSERT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(file), 3);
  HMENU extra = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(extra), "&Extra");
  // Once detached, the pop-up no longer goes with the bar, so the test has to destroy it itself at
  // the end.
  ASSERT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(extra));  // removed, not destroyed
  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // sub-menus go with their menu
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  DestroyMenu(extra);
}

TEST_F(MenuTest, MenusFromResources) {
  // The menu is found again by the same module and id pair; 172 is never registered here, so
  // loading it gives null.
  w32::menu::register_menu(nullptr, 171, viewer_menu());
  HMENU m = LoadMenuA(nullptr, MAKEINTRESOURCEA(171));
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 1);
  EXPECT_EQ(menu_text(m, 0), "&File");
  HMENU file = GetSubMenu(m, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 32772u);
  EXPECT_EQ(GetMenuItemID(file, 1), 32773u);
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(menu_text(file, 3), "&delete");
  DestroyMenu(m);
  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(172)), nullptr);
  // The platform's in-memory form directly.
  auto bytes = viewer_menu().build();
  HMENU direct = LoadMenuIndirectA(bytes.data());
  ASSERT_TRUE(direct);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(direct, 0), 3), 32776u);
  DestroyMenu(direct);
}

TEST_F(MenuTest, MenuBarTakesItsHeightFromTheClientArea) {
  RECT before, after;
  GetClientRect(owner_, &before);
  // The built bytes are a temporary that lives only until this statement ends, while the menu is
  // used long after it.
  HMENU m = LoadMenuIndirectA(viewer_menu().build().data());
  ASSERT_TRUE(SetMenu(owner_, m));
  EXPECT_EQ(GetMenu(owner_), m);
  GetClientRect(owner_, &after);
  // A client rectangle starts at 0, so the difference of the bottoms is the height lost: exactly
  // one menu row.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  RECT item;
  ASSERT_TRUE(GetMenuItemRect(owner_, m, 0, &item));
  RECT wr;
  GetWindowRect(owner_, &wr);
  // Item rectangles are in screen coordinates. The bar lies below the frame and caption, and the
  // frame is the fixed kind because the owner has no sizing border.
  EXPECT_EQ(item.top, wr.top + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
  ASSERT_TRUE(SetMenu(owner_, nullptr));
  GetClientRect(owner_, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  HWND child = CreateWindowExA(0, "MenuOwner", "", WS_CHILD, 0, 0, 10, 10, owner_, nullptr, nullptr,
                               nullptr);
  // A child window cannot have a menu bar, so the call fails and the menu stays with the test,
  // which destroys it next.
  EXPECT_FALSE(SetMenu(child, m));
  DestroyMenu(m);
}

TEST_F(MenuTest, ClickingTheBarOpensThePopupAndAnItemPostsItsCommand) {
  HMENU m = LoadMenuIndirectA(viewer_menu().build().data());
  SetMenu(owner_, m);
  w32::wm::pump();
  w32test::Responders r;
  // Registered before the click, because the pop-up opens and closes within the loop which that
  // click starts.
  r.when("#32768", "", [&](HWND) {
    RECT item;
    ASSERT_TRUE(GetMenuItemRect(owner_, GetSubMenu(m, 0), 1, &item));  // "Save As"
    click_screen(item);
  });
  RECT bar_item;
  GetMenuItemRect(owner_, m, 0, &bar_item);
  click_screen(bar_item);
  w32::wm::pump();
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0], GetSubMenu(m, 0));
  std::vector<UINT> want = {32773};
  EXPECT_EQ(commands_, want);
  // The loop must also tidy up after the choice: the pop-up window is gone and the bar item is no
  // longer highlighted.
  EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
  EXPECT_FALSE(GetMenuState(m, 0, MF_BYPOSITION) & MF_HILITE);
  // A window destroys the menu attached to it, so the menu is detached first and then destroyed
  // once, here.
  SetMenu(owner_, nullptr);
  DestroyMenu(m);
}

TEST_F(MenuTest, TheMenuBarWithTheKeyboard) {
  HMENU m = LoadMenuIndirectA(viewer_menu().build().data());
  SetMenu(owner_, m);
  w32test::Responders r;  // the keys are queued before the menu loop starts
  // F10, then Down opens "File" on its first item, Down, Enter.
  keys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_TRUE(w32::menus::menu_bar_key(owner_, WM_SYSKEYDOWN, VK_F10));
  w32::wm::pump();
  std::vector<UINT> want = {32773};
  EXPECT_EQ(commands_, want);
  // Alt+F opens "File" at once; "d" picks "&delete".
  commands_.clear();
  // Queued before the call for the same reason as the keys above: the menu loop reads it while
  // menu_bar_key is still running.
  w32::display::text("d");
  EXPECT_TRUE(w32::menus::menu_bar_key(owner_, WM_SYSCHAR, 'f'));
  w32::wm::pump();
  want = {32776};
  EXPECT_EQ(commands_, want);
  // False means the key was not used; the only title on the bar answers to "f".
  EXPECT_FALSE(w32::menus::menu_bar_key(owner_, WM_SYSCHAR, 'q'));  // no such mnemonic
  SetMenu(owner_, nullptr);
  DestroyMenu(m);
}

TEST_F(MenuTest, PopupWithTheKeyboard) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 21, "&Red");
  AppendMenuA(sub, MF_STRING, 22, "&Green");
  AppendMenuA(m, MF_STRING, 11, "&One");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, 12, "&Two");
  AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Colour");
  struct Case {
    std::vector<int> keys;
    std::string chars;
    UINT want;
  };
  // In the second case Up wraps from no selection to the last item, "Colour", Right opens it on
  // "Red" and Down moves to "Green", 22. In the fourth, "c" opens "Colour" and "r" picks "Red",
  // 21. Esc gives 0, the result for no choice.
  const Case cases[] = {
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "", 12},  // the separator is skipped
      {{VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, "", 22},
      {{}, "t", 12},
      {{}, "cr", 21},
      {{VK_DOWN, VK_ESCAPE}, "", 0},
  };
  for (const Case& c : cases) {
    w32test::Responders r;
    r.when("#32768", "", [&](HWND) {
      keys(c.keys);
      if (!c.chars.empty()) w32::display::text(c.chars);
    });
    commands_.clear();
    // With TPM_RETURNCMD the BOOL carries the chosen command id, hence the cast in the comparison.
    BOOL got = TrackPopupMenu(m, TPM_RETURNCMD | TPM_LEFTALIGN, 150, 150, 0, owner_, nullptr);
    EXPECT_EQ(static_cast<UINT>(got), c.want) << c.chars << c.keys.size();
    w32::wm::pump();
    EXPECT_TRUE(commands_.empty());  // TPM_RETURNCMD: nothing posted
  }
  DestroyMenu(m);
}

TEST_F(MenuTest, PopupWithTheMouseAlignmentAndDisabledItems) {
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 11, "&One");
  AppendMenuA(m, MF_STRING, 12, "&Two");
  g_disable_on_init = 12;  // the owner greys "Two" when the menu opens
  w32test::Responders r;
  RECT shown{};
  r.when("#32768", "", [&](HWND menu_window) {
    // Read while the menu is open, as its window no longer exists when TrackPopupMenu returns.
    GetWindowRect(menu_window, &shown);
    RECT two;
    GetMenuItemRect(owner_, m, 1, &two);
    // This click comes first on purpose: if a disabled item closed the menu, the click on "One"
    // would find nothing and 11 would never be posted.
    click_screen(two);  // disabled: nothing happens
    RECT one;
    GetMenuItemRect(owner_, m, 0, &one);
    click_screen(one);
  });
  // Without TPM_RETURNCMD the result only tells that the menu was shown, so dismissing it below
  // also gives TRUE. With TPM_RIGHTALIGN, x = 300 is the menu's right edge.
  EXPECT_TRUE(TrackPopupMenu(m, TPM_RIGHTALIGN, 300, 120, 0, owner_, nullptr));
  EXPECT_EQ(shown.right, 300);
  EXPECT_EQ(shown.top, 120);
  w32::wm::pump();
  std::vector<UINT> want = {11};
  EXPECT_EQ(commands_, want);
  // A click beside the menu dismisses it without a command.
  commands_.clear();
  g_disable_on_init = 0;
  w32test::Responders r2;
  // The point (5, 700) lies outside both the menu and the owner, which ends at x = 420 and y =
  // 340.
  r2.when("#32768", "", [&](HWND) { click_screen(RECT{5, 700, 6, 701}); });
  EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 300, 120, 0, owner_, nullptr));
  w32::wm::pump();
  EXPECT_TRUE(commands_.empty());
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner_, nullptr));
  DestroyMenu(m);
}

}  // namespace
