/*
 * Pictures of the classic look, rendered headless: a message box, a dialog with every kind of
 * standard control, and a window with its menu bar and an open pop-up menu. Each must decode
 * as a PNG of the window's size with real content (not one flat colour). With
 * W32_UI_SNAPSHOTS set to a folder, the pictures are kept there for people to look at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "w32/commctrl.h"
#include "w32/display.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace fs = std::filesystem;

namespace {

// Renders windows to PNG files and checks each file's header, dimensions and length. The snapshot
// helper pumps pending painting, saves the window and hands its outer size to check_png, while the
// desktop picture goes to check_png directly. The message box and the menu run their own loops, so
// their pictures are taken inside responders, which must also close what they photographed to let
// the loop end. The dialog is modeless and is photographed straight from the test body. An empty
// W32_UI_SNAPSHOTS counts the same as an unset one.
fs::path snapshot_path(const std::string& name) {
  const char* dir = std::getenv("W32_UI_SNAPSHOTS");
  // Without the variable, the test's own machine folder: gone with the test.
  fs::path d = dir && *dir ? fs::path(dir) : w32::machine::root() / "snapshots";
  fs::create_directories(d);
  return d / name;
}

// Each byte goes through unsigned char because plain char may be signed, and a byte of 0x80 or
// more would then fill the upper bits with ones. Bytes 00 00 03 20 give 800. The caller must make
// sure that at + 3 is inside the string.
uint32_t big_endian(const std::string& b, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Checks a saved picture: a PNG of the expected size that is not one flat colour (which
// would compress to very little).
void check_png(const fs::path& file, int width, int height, size_t least = 0) {
  // Zero asks for a floor that grows with the area: 200 bytes plus one for every 200 pixels. A 320
  // by 200 window must give more than 200 + 320 = 520 bytes.
  if (!least) least = 200 + static_cast<size_t>(width) * static_cast<size_t>(height) / 200;
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty string, which the next check catches.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Has to stop the function on failure, as the header reads below go up to byte 23.
  ASSERT_GT(bytes.size(), 24u) << file;
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file;
  // After the 8-byte signature come the first chunk's length at 8 and its type at 12, then the
  // width at 16 and the height at 20.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(bytes, 16), static_cast<uint32_t>(width)) << file;
  EXPECT_EQ(big_endian(bytes, 20), static_cast<uint32_t>(height)) << file;
  EXPECT_GT(bytes.size(), least) << file << " looks empty";
}

// Saves the window and checks what came out.
void snapshot(HWND h, const std::string& name) {
  // Lets pending paint messages run first, so the picture shows the finished window.
  w32::wm::pump();
  fs::path file = snapshot_path(name);
  ASSERT_TRUE(w32::display::save_window_png(h, file)) << name;
  RECT r;
  // The outer rectangle, since the picture includes the frame and caption.
  GetWindowRect(h, &r);
  check_png(file, r.right - r.left, r.bottom - r.top);
}

class SnapshotTest : public w32test::MachineTest {};

TEST_F(SnapshotTest, MessageBoxPicture) {
  w32test::Responders r;
  r.when("#32770", "Setup", [](HWND box) {
    // A failed ASSERT inside snapshot only leaves that helper, so the button below is still
    // clicked and MessageBoxA returns.
    snapshot(box, "message_box.png");
    w32test::click_button(box, IDNO);
  });
  MessageBoxA(
      nullptr,
      "The directory:\n\n'D:\\New'\n\ndoes not exist. Do you want the directory to be created?",
      "Setup", MB_YESNO | MB_ICONQUESTION);
  // The picture is checked only inside the responder, so this makes sure that it ran.
  EXPECT_EQ(r.acted(), 1);
}

TEST_F(SnapshotTest, DialogWithEveryControl) {
  using namespace w32::dlg;
  Template t;
  t.caption = "Every control";
  // Template sizes are dialog units, not pixels, so the expected picture size is taken from the
  // real window later.
  t.cx = 292;
  t.cy = 176;
  // The order matters: UDS_AUTOBUDDY ties the up-down control to the one created just before it,
  // edit 1000. WS_GROUP on the first radio button starts the group that the second one belongs to.
  t.items = {
      group_box("Capture", 100, 6, 4, 136, 78),
      ltext("Frame &rate:", 101, 12, 18, 46, 8),
      edit_text(1000, 62, 16, 40, 14, ES_AUTOHSCROLL | ES_NUMBER),
      control("", 1004, UPDOWN_CLASSA,
              UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 11, 14),
      auto_check_box("Enable capture &time limit", 1006, 12, 36, 118, 10),
      auto_check_box("Capture &audio", 1010, 12, 50, 118, 10, WS_DISABLED),
      auto_radio_button("Snapshot &after", 1039, 12, 64, 60, 10, WS_GROUP | WS_TABSTOP),
      auto_radio_button("&Series", 1045, 76, 64, 56, 10),
      ltext("Save as:", 102, 148, 8, 40, 8),
      combo_box(1051, 190, 6, 96, 60, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
      ltext("Type:", 103, 148, 26, 40, 8),
      combo_box(1052, 190, 24, 96, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
      list_box(1053, 148, 42, 138, 40, WS_VSCROLL | WS_TABSTOP),
      edit_text(1000 + 54, 6, 88, 280, 40, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
      icon(0, 104, 8, 134),
      ctext("Centred text", 105, 40, 138, 80, 8),
      control("", 106, "Static", SS_ETCHEDFRAME, 130, 132, 40, 20),
      control("", 107, "Static", SS_BLACKFRAME, 176, 132, 20, 20),
      def_push_button("OK", IDOK, 180, 156, 50, 14),
      push_button("Cancel", IDCANCEL, 236, 156, 50, 14),
      push_button("Disabled", 108, 124, 156, 50, 14, WS_DISABLED),
  };
  auto bytes = t.build();
  // The procedure returns FALSE for every message and leaves them all to the dialog's default
  // handling. The call returns at once with a modeless dialog, so the controls can be filled
  // before it is shown.
  HWND d = CreateDialogIndirectParamA(
      nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
      [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_TRUE(d);
  SendDlgItemMessageA(d, 104, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_INFORMATION)), 0);
  // The low word is the upper limit and the high word the lower one, so the range is 1 to 30.
  SendDlgItemMessageA(d, 1004, UDM_SETRANGE, 0, MAKELPARAM(30, 1));
  // UDS_SETBUDDYINT makes the control write the position into its buddy, so the edit shows 15.
  SendDlgItemMessageA(d, 1004, UDM_SETPOS, 0, MAKELPARAM(15, 0));
  CheckDlgButton(d, 1006, BST_CHECKED);
  CheckDlgButton(d, 1045, BST_CHECKED);
  for (const char* s : {"*.JPG", "*.BMP"})
    SendDlgItemMessageA(d, 1051, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // A start index of -1 searches from the top, and the match ignores case, so "*.bmp" selects
  // "*.BMP".
  SendDlgItemMessageA(d, 1051, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>("*.bmp"));
  for (const char* s : {"Bitmap Files (*.BMP)", "JPEG Files (*.JPG)"})
    SendDlgItemMessageA(d, 1052, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendDlgItemMessageA(d, 1052, CB_SETCURSEL, 1, 0);
  for (const char* s : {"snap001.bmp", "snap002.bmp", "snap003.bmp", "snap004.bmp", "snap005.bmp"})
    SendDlgItemMessageA(d, 1053, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendDlgItemMessageA(d, 1053, LB_SETCURSEL, 1, 0);
  std::string licence;
  // Twelve long lines overflow the box's 40 units of height, so its scroll bar has something to
  // scroll.
  for (int i = 1; i <= 12; ++i)
    licence += "Line " + std::to_string(i) +
               " of the software licence agreement, wrapped at the edge of the box.\r\n";
  SetDlgItemTextA(d, 1054, licence.c_str());
  ShowWindow(d, SW_SHOW);
  SetFocus(GetDlgItem(d, 1000));
  snapshot(d, "dialog_controls.png");
  DestroyWindow(d);
}

TEST_F(SnapshotTest, MenuBarAndPopup) {
  using namespace w32::menu;
  Template mt;
  mt.items = {popup("&File", {command("&Save", 32772), command("Save &As", 32773), separator(),
                              command("&delete", 32776, MF_GRAYED)}),
              popup("&Options", {command("&Preference", 61220, MF_CHECKED)})};
  HMENU m = LoadMenuIndirectA(mt.build().data());
  // The window takes the menu over and destroys it with itself, so the test makes no DestroyMenu
  // call.
  HWND w = CreateWindowExA(0, "#32770", "Kestrane Skivra-USB 300",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 320, 200,
                           nullptr, m, nullptr, nullptr);
  w32test::Responders r;
  // First the mouse moves onto "Save As"; once the menu loop has seen it, the pictures.
  r.when("#32768", "", [&](HWND) {
    RECT item;
    GetMenuItemRect(w, GetSubMenu(m, 0), 1, &item);
    w32::display::mouse_move(item.left + 5, item.top + 3);
  });
  r.when("#32768", "", [&](HWND popup_window) {
    w32::wm::pump();
    fs::path file = snapshot_path("menu.png");
    ASSERT_TRUE(w32::display::save_desktop_png(file));
    // Gives its own floor, because the default one grows with the screen: 800 by 600 would demand
    // more than 2600 bytes.
    check_png(file, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 2000);
    snapshot(popup_window, "menu_popup.png");
    // Esc closes the pop-up, a second Esc leaves the menu bar.
    for (int i = 0; i < 2; ++i) {
      w32::display::key(VK_ESCAPE, true);
      w32::display::key(VK_ESCAPE, false);
    }
  });
  RECT bar_item;
  GetMenuItemRect(w, m, 0, &bar_item);
  // Press and release land 4 pixels inside the corner of "&File". They are handled in pump_ui
  // below, where the menu opens and both responders act.
  w32::display::mouse_button(bar_item.left + 4, bar_item.top + 4, w32::display::Button::Left, true);
  w32::display::mouse_button(bar_item.left + 4, bar_item.top + 4, w32::display::Button::Left,
                             false);
  w32test::pump_ui();
  EXPECT_EQ(r.acted(), 2);
  DestroyWindow(w);
}

}  // namespace
