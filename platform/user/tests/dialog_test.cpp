/*
 * The dialog manager: templates in dialog units, modal and modeless dialogs, WM_INITDIALOG,
 * the keyboard (Tab order, groups, Enter, Esc, mnemonics), the default button, the item
 * helpers, and the adjustment of a driver's dialog found by its title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/resources.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::class_of;
using w32test::text_of;

// What the dialog procedure saw, for the tests to read.
struct Seen {
  LPARAM init_param = 0;
  // The control WM_INITDIALOG names in wParam, which receives the focus if the procedure returns
  // TRUE.
  HWND init_focus = nullptr;
  std::vector<std::pair<int, int>> commands;  // (id, code)
};
// A dialog procedure is a plain function without a context argument, so it reaches the running
// test's record through this pointer. It is null between tests, and RecordingProc checks for that.
Seen* g_seen = nullptr;

INT_PTR CALLBACK RecordingProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      if (g_seen) {
        g_seen->init_param = lp;
        g_seen->init_focus = reinterpret_cast<HWND>(wp);
      }
      // TRUE leaves it to the dialog manager to focus the control passed in wParam.
      return TRUE;
    case WM_COMMAND:
      if (g_seen) g_seen->commands.emplace_back(LOWORD(wp), HIWORD(wp));
      // Notifications such as EN_SETFOCUS also arrive as WM_COMMAND, so the code is tested along
      // with the id before the dialog is ended.
      if (HIWORD(wp) == BN_CLICKED &&
          (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL || LOWORD(wp) == 30)) {
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// A settings-like dialog: a label, two edits, a group of radio buttons, a check box, OK/Cancel.
w32::dlg::Template settings_template() {
  using namespace w32::dlg;
  Template t;
  t.caption = "Settings";
  t.cx = 200;
  t.cy = 120;
  // The order matters to several tests: it is the Tab order, and a label's mnemonic leads to the
  // control after it. WS_GROUP on 20, 22 and OK makes the two radio buttons a group of their own.
  // Adding or moving an item changes what the keyboard tests expect.
  t.items = {
      ltext("&Name:", 100, 7, 9, 30, 8),
      edit_text(10, 40, 7, 80, 14, ES_AUTOHSCROLL),
      edit_text(11, 40, 25, 80, 14),
      auto_radio_button("&Small", 20, 7, 45, 50, 10, WS_GROUP | WS_TABSTOP),
      auto_radio_button("&Large", 21, 7, 57, 50, 10),
      auto_check_box("&Sound", 22, 7, 72, 60, 10, WS_GROUP),
      def_push_button("OK", IDOK, 143, 7, 50, 14, WS_GROUP),
      push_button("Cancel", IDCANCEL, 143, 24, 50, 14),
  };
  return t;
}

class DialogTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    bytes_ = settings_template().build();
  }
  // seen_ dies with the fixture, so the global pointer must not outlive it.
  void TearDown() override { g_seen = nullptr; }
  // Points into bytes_, so the template is valid as long as the fixture and bytes_ is not changed.
  LPCDLGTEMPLATEA tmpl() const { return reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()); }
  // The template lacks WS_VISIBLE, so the dialog is shown explicitly, then pumped so its pending
  // messages are handled before the test looks. The 77 is what WM_INITDIALOG should receive as
  // lParam. The caller destroys the window.
  HWND modeless() {
    HWND d = CreateDialogIndirectParamA(nullptr, tmpl(), nullptr, RecordingProc, 77);
    ShowWindow(d, SW_SHOW);
    w32test::pump_ui(d);
    return d;
  }
  Seen seen_;
  std::vector<uint8_t> bytes_;
};

TEST_F(DialogTest, TemplateBecomesADialogOfItsClassWithControlsInDialogUnits) {
  HWND d = modeless();
  ASSERT_TRUE(d);
  EXPECT_EQ(class_of(d), "#32770");
  EXPECT_EQ(text_of(d), "Settings");
  EXPECT_EQ(FindWindowA("#32770", "Settings"), d);
  EXPECT_TRUE(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(seen_.init_param, 77);
  EXPECT_EQ(seen_.init_focus, GetDlgItem(d, 10));  // the first tab stop
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 10));

  // Base units of the 8-point dialog font, and every control where MapDialogRect puts it.
  RECT unit{0, 0, 4, 8};
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height, so a 4 by 8 rectangle maps to exactly one base unit. The ranges leave room for
  // small differences in font metrics.
  ASSERT_TRUE(MapDialogRect(d, &unit));
  EXPECT_GE(unit.right, 5);
  EXPECT_LE(unit.right, 8);
  EXPECT_GE(unit.bottom, 12);
  EXPECT_LE(unit.bottom, 16);
  RECT client;
  GetClientRect(d, &client);
  RECT want{0, 0, 200, 120};
  MapDialogRect(d, &want);
  // A template's cx and cy give the client area; the frame and caption come on top, so the window
  // rectangle would not match.
  EXPECT_EQ(client.right, want.right);
  EXPECT_EQ(client.bottom, want.bottom);
  RECT ok_want{143, 7, 143 + 50, 7 + 14};
  MapDialogRect(d, &ok_want);
  RECT ok;
  GetWindowRect(GetDlgItem(d, IDOK), &ok);
  POINT o{0, 0};
  ClientToScreen(d, &o);
  // GetWindowRect answers in screen coordinates, so the dialog's client origin is subtracted
  // before comparing with the template's place.
  EXPECT_EQ(ok.left - o.x, ok_want.left);
  EXPECT_EQ(ok.top - o.y, ok_want.top);
  EXPECT_EQ(ok.right - ok.left, ok_want.right - ok_want.left);
  EXPECT_EQ(class_of(GetDlgItem(d, 10)), "Edit");
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, 10), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  // An edit control is not a dialog and has no base units, so the call must fail.
  EXPECT_FALSE(MapDialogRect(GetDlgItem(d, 10), &unit));
  DestroyWindow(d);
}

// DialogBoxIndirectParamA returns after EndDialog, so whatever must be observed while the dialog
// is open is recorded by a responder, which runs inside the modal loop.
TEST_F(DialogTest, ModalDialogRunsUntilEndDialogWithItsOwnerDisabled) {
  HWND owner = CreateWindowExA(0, "#32770", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  w32test::Responders r;
  // Starts as the wrong answer, so the test fails if the responder never runs.
  bool owner_enabled_inside = true;
  r.when("#32770", "Settings", [&](HWND d) {
    owner_enabled_inside = IsWindowEnabled(owner);
    w32test::click_button(d, IDOK);
  });
  INT_PTR result = DialogBoxIndirectParamA(nullptr, tmpl(), owner, RecordingProc, 5);
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(owner_enabled_inside);
  // The owner must be enabled again and active once the dialog is gone, or the user would be left
  // with a window that takes no input.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindowA("#32770", "Settings"), nullptr);
  EXPECT_EQ(seen_.init_param, 5);
  EXPECT_EQ(GetActiveWindow(), owner);
  DestroyWindow(owner);
}

TEST_F(DialogTest, DialogsFromResourcesAndTheirFailures) {
  w32::dlg::register_template(nullptr, 155, settings_template());
  w32test::Responders r;
  r.when("#32770", "Settings", [](HWND d) { w32test::click_button(d, IDCANCEL); });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(155), nullptr, RecordingProc, 0), IDCANCEL);
  // A missing template is reported differently by the two calls: -1 from the modal one, since 0
  // could be a result of EndDialog, and null from the modeless one.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, RecordingProc, 0), nullptr);
  HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(155), nullptr, RecordingProc, 0);
  ASSERT_TRUE(d);
  EXPECT_FALSE(IsWindowVisible(d));  // the template is not WS_VISIBLE
  DestroyWindow(d);
}

// EndDialog is called here before the modal loop has begun. The result 42 must be kept until the
// call returns, and the loop must notice that the dialog has already ended.
TEST_F(DialogTest, EndDialogDuringInitReturnsAtOnceWithoutShowing) {
  auto proc = [](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      EndDialog(d, 42);
      return TRUE;
    }
    return FALSE;
  };
  w32test::Responders r;  // nothing to answer: the loop must not wait
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tmpl(), nullptr, proc, 0), 42);
  EXPECT_EQ(r.acted(), 0);
}

TEST_F(DialogTest, EnterEscAndTheDefaultButton) {
  struct Case {
    int key;
    int focus_id;  // where the focus is when the key goes down
    int want;
  };
  const Case cases[] = {
      {VK_RETURN, 10, IDOK},            // the default button
      {VK_ESCAPE, 10, IDCANCEL},        // always Cancel
      {VK_RETURN, IDCANCEL, IDCANCEL},  // a focused push button is the one Enter presses
  };
  for (const Case& c : cases) {
    w32test::Responders r;
    // Capturing c by reference is sound because the dialog runs to its end within this iteration.
    r.when("#32770", "Settings", [&](HWND d) {
      SetFocus(GetDlgItem(d, c.focus_id));
      // The key goes in as display input rather than as a message sent to a control, so the
      // dialog's own keyboard handling decides which button is pressed.
      w32::display::key(c.key, true);
      w32::display::key(c.key, false);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tmpl(), nullptr, RecordingProc, 0), c.want) << c.key;
  }
}

TEST_F(DialogTest, FocusedPushButtonIsDrawnAsTheDefault) {
  HWND d = modeless();
  HWND ok = GetDlgItem(d, IDOK), cancel = GetDlgItem(d, IDCANCEL);
  // The button type is a value in the low bits of the style, not a set of flags, so it is masked
  // out and compared as a whole.
  EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  SetFocus(cancel);
  EXPECT_EQ(GetWindowLongA(cancel, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  SetFocus(GetDlgItem(d, 11));
  // An edit cannot be the default button, so the look returns to the dialog's default id, OK.
  EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(cancel, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // DM_SETDEFID moves the default.
  SendMessageA(d, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
  // The focus is still in edit 11, so Cancel gets the look from the new default id and not from
  // being focused.
  EXPECT_EQ(GetWindowLongA(cancel, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  DestroyWindow(d);
}

TEST_F(DialogTest, TabVisitsTabStopsInTemplateOrderAndShiftTabGoesBack) {
  HWND d = modeless();
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    // The focus is noted before each Tab, so six rounds record six stops, and the sixth press is
    // the one that wraps to the start.
    visited.push_back(GetDlgCtrlID(GetFocus()));
    w32test::press(VK_TAB, d);
  }
  // Edits, then the group's tab stop (the first radio: neither is checked), the check box,
  // OK, Cancel; labels and the second radio are not tab stops.
  std::vector<int> want = {10, 11, 20, 22, IDOK, IDCANCEL};
  EXPECT_EQ(visited, want);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 10);  // round again
  // The last argument holds Shift down, which reverses the direction: from the first stop it wraps
  // to the last.
  w32test::press(VK_TAB, d, true);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  // A disabled control is skipped.
  EnableWindow(GetDlgItem(d, 11), FALSE);
  SetFocus(GetDlgItem(d, 10));
  w32test::press(VK_TAB, d);
  // With 11 disabled, the next stop after 10 is the radio group at 20.
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 20);
  DestroyWindow(d);
}

TEST_F(DialogTest, TabSelectsAnEditsTextAndLeavingItSendsKillFocus) {
  HWND d = modeless();
  HWND name = GetDlgItem(d, 10);
  w32test::type("Holiday", d);
  EXPECT_EQ(text_of(name), "Holiday");
  // Drops what creating the dialog and typing produced, so the checks below see just what the Tab
  // causes.
  seen_.commands.clear();
  w32test::press(VK_TAB, d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 11));
  // Searches the whole record, so the test does not depend on the order of the two notifications.
  auto has = [&](int id, int code) {
    for (auto& c : seen_.commands)
      if (c.first == id && c.second == code) return true;
    return false;
  };
  EXPECT_TRUE(has(10, EN_KILLFOCUS));
  EXPECT_TRUE(has(11, EN_SETFOCUS));
  // Back with Shift+Tab: the whole text is selected, so typing replaces it.
  w32test::press(VK_TAB, d, true);
  DWORD a = 0, b = 0;
  SendMessageA(name, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  // "Holiday" has 7 characters, so a full selection runs from 0 to 7.
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 7u);
  w32test::type("X", d);
  EXPECT_EQ(text_of(name), "X");
  DestroyWindow(d);
}

// An arrow key does two things at once in a group of automatic radio buttons: it moves the focus
// and checks the button it reaches, which unchecks the other.
TEST_F(DialogTest, ArrowsMoveWithinAGroupAndCheckAutomaticRadioButtons) {
  HWND d = modeless();
  HWND small = GetDlgItem(d, 20), large = GetDlgItem(d, 21);
  SetFocus(small);
  w32test::press(VK_DOWN, d);
  EXPECT_EQ(GetFocus(), large);
  EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_CHECKED);
  w32test::press(VK_DOWN, d);  // wraps within the group, not into the check box
  EXPECT_EQ(GetFocus(), small);
  EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_UNCHECKED);
  // Tab now enters the group at its checked button.
  SetFocus(GetDlgItem(d, 11));
  // The arrows left 20 checked, so 21 is checked here; otherwise entering at the checked button
  // could not be told from entering at the first one.
  CheckRadioButton(d, 20, 21, 21);
  w32test::press(VK_TAB, d);
  EXPECT_EQ(GetFocus(), large);
  DestroyWindow(d);
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsLeadToTheirControl) {
  HWND d = modeless();
  SetFocus(GetDlgItem(d, IDOK));  // a control that takes no characters
  seen_.commands.clear();
  w32test::type("s", d);  // "&Small" comes first after OK in dialog order... wraps to it
  // "&Sound" (22) has the same letter. The search goes from OK past Cancel and round to the start,
  // where 20 comes before 22.
  EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_CHECKED);
  w32test::type("l", d);
  EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_UNCHECKED);
  w32test::type("n", d);  // the label "&Name:" hands the focus to its edit
  // A label cannot take the focus, so its mnemonic passes it to the next control in template
  // order.
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 10));
  w32test::type("n", d);  // in the edit, letters are text
  EXPECT_EQ(text_of(GetDlgItem(d, 10)), "n");
  DestroyWindow(d);
}

TEST_F(DialogTest, ItemHelpers) {
  HWND d = modeless();
  EXPECT_TRUE(SetDlgItemTextA(d, 10, "hello"));
  char buf[16];
  EXPECT_EQ(GetDlgItemTextA(d, 10, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "hello");
  // A buffer of 3 holds two characters and the terminator, and the result counts what was copied,
  // not the 5 characters of the whole text.
  EXPECT_EQ(GetDlgItemTextA(d, 10, buf, 3), 2u);
  EXPECT_STREQ(buf, "he");
  EXPECT_EQ(GetDlgItemTextA(d, 999, buf, sizeof buf), 0u);
  // The buffer still held "he", so this shows that a missing control empties it.
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(SetDlgItemTextA(d, 999, "x"));

  struct IntCase {
    const char* text;
    BOOL is_signed;
    UINT want;
    BOOL ok;
  };
  // Spaces around the number are accepted, but anything else left over fails the whole conversion,
  // and a failure gives 0. The limits follow the signed flag: 4294967295 fits unsigned, 2147483648
  // is one too many for signed, and -2147483648 just fits, with the bits 0x80000000.
  const IntCase ints[] = {
      {"42", FALSE, 42, TRUE},
      {"  -7 ", TRUE, static_cast<UINT>(-7), TRUE},
      {"-7", FALSE, 0, FALSE},
      {"12abc", FALSE, 0, FALSE},
      {"", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
      {"1,000", FALSE, 0, FALSE},
  };
  for (const IntCase& c : ints) {
    SetDlgItemTextA(d, 10, c.text);
    // 2 is neither TRUE nor FALSE, so the comparison fails if the call leaves it unwritten.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 10, &ok, c.is_signed), c.want) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // The same bits read unsigned would be 4294967291; the signed flag is what makes the text "-5".
  SetDlgItemInt(d, 10, static_cast<UINT>(-5), TRUE);
  EXPECT_EQ(text_of(GetDlgItem(d, 10)), "-5");
  SetDlgItemInt(d, 10, 4000000000u, FALSE);
  EXPECT_EQ(text_of(GetDlgItem(d, 10)), "4000000000");

  EXPECT_TRUE(CheckDlgButton(d, 22, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, 22), BST_CHECKED);
  EXPECT_TRUE(CheckRadioButton(d, 20, 21, 20));
  EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_UNCHECKED);
  EXPECT_EQ(SendDlgItemMessageA(d, 22, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(d, 999, BM_GETCHECK, 0, 0), 0);
  DestroyWindow(d);
}

// RecordingProc does nothing for WM_CLOSE itself, so the result proves that the close box reached
// it as WM_COMMAND with IDCANCEL and BN_CLICKED.
TEST_F(DialogTest, CloseBoxAndWmCloseMeanCancel) {
  w32test::Responders r;
  r.when("#32770", "Settings", [](HWND d) { SendMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tmpl(), nullptr, RecordingProc, 0), IDCANCEL);
}

// The adjustment the camera program makes to a driver's "Video Source" dialog while it is open:
// found by class and title from a timer, OK hidden, Cancel labelled with OK's caption.
TEST_F(DialogTest, DriverDialogFoundByTitleGetsOneButtonWithOksCaption) {
  using namespace w32::dlg;
  Template t;
  t.caption = "Video Source";
  t.cx = 180;
  t.cy = 80;
  t.items = {def_push_button("OK", IDOK, 20, 55, 50, 14),
             push_button("Cancel", IDCANCEL, 100, 55, 50, 14)};
  auto bytes = t.build();

  // Static because a timer callback takes no captures, and a lambda may name a static without
  // capturing it. It is set to null again below since it keeps its value when the test is repeated
  // in one process.
  static HWND adjusted = nullptr;
  adjusted = nullptr;
  auto timer = [](HWND, UINT, UINT_PTR id, DWORD) {
    // A timer without a window gets its id from the system, so the id handed to the callback is
    // the one to kill, not the 197 asked for. Killing it first makes it fire once, even if the
    // dialog is not found.
    KillTimer(nullptr, id);
    HWND d = FindWindowA("#32770", "Video Source");
    if (!d) return;
    char caption[64];
    GetWindowTextA(GetDlgItem(d, IDOK), caption, sizeof caption);
    ShowWindow(GetDlgItem(d, IDOK), SW_HIDE);
    SetWindowTextA(GetDlgItem(d, IDCANCEL), caption);
    InvalidateRect(GetDlgItem(d, IDCANCEL), nullptr, TRUE);
    adjusted = d;
  };
  // Set before the dialog exists: the timer is due after 5 ms, and the responder advances time by
  // 10, so it fires while the dialog is open.
  SetTimer(nullptr, 197, 5, timer);
  w32test::Responders r;
  std::string label_when_clicked;
  bool ok_visible = true;
  r.when("#32770", "Video Source", [&](HWND d) {
    // Let the timer fire inside the dialog's loop first.
    w32::wm::advance(10);
    ASSERT_EQ(adjusted, d);
    // Noted here because the controls are gone once the modal call returns.
    ok_visible = IsWindowVisible(GetDlgItem(d, IDOK));
    label_when_clicked = text_of(GetDlgItem(d, IDCANCEL));
    // Changing the caption does not change the id, so the button that now reads "OK" still ends
    // the dialog with IDCANCEL.
    w32test::click(GetDlgItem(d, IDCANCEL));
  });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                    nullptr, RecordingProc, 0),
            IDCANCEL);
  EXPECT_FALSE(ok_visible);
  EXPECT_EQ(label_when_clicked, "OK");
}

TEST_F(DialogTest, TemplatesOfThePlatformsExtendedFormRead) {
  // A DLGTEMPLATEEX written by hand: one button, font with weight.
  std::vector<uint8_t> b;
  // The template is a sequence of little-endian 16-bit words, so the low byte goes first; w32v
  // likewise puts the low word first.
  auto w16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto w32v = [&](uint32_t v) {
    w16(static_cast<uint16_t>(v));
    w16(static_cast<uint16_t>(v >> 16));
  };
  // Template strings are UTF-16 with a zero word at the end. Widening byte by byte is enough for
  // the ASCII texts used here.
  auto str = [&](const char* s) {
    for (; *s; ++s) w16(static_cast<unsigned char>(*s));
    w16(0);
  };
  // The version and then 0xFFFF mark the extended form; a plain template begins with its style
  // instead.
  w16(1);
  w16(0xFFFF);
  w32v(0);  // help id
  w32v(0);  // ex style
  w32v(WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME);
  // The number of items, followed by x, y, width and height in dialog units. It must equal the
  // items written below, since the reader has no other way to know where they end.
  w16(1);
  w16(10);
  w16(10);
  w16(100);
  w16(50);
  w16(0);  // menu
  w16(0);  // class
  str("Extended");
  // These font fields are present because the style has DS_SETFONT. The extended form adds weight,
  // italic and character set between the point size and the face name.
  w16(8);
  w16(FW_BOLD);
  b.push_back(0);
  b.push_back(1);
  str("MS Sans Serif");
  while (b.size() % 4) b.push_back(0);
  // Each item starts on a 4-byte boundary, hence the padding above. In this form the help id and
  // extended style come before the style, and the control id is 32 bits wide.
  w32v(0);
  w32v(0);
  w32v(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP);
  w16(5);
  w16(5);
  w16(40);
  w16(14);
  w32v(1234);
  // 0xFFFF announces a class given by number instead of by name; 0x0080 is the predefined button
  // class.
  w16(0xFFFF);
  w16(0x0080);
  str("Go");
  // No creation data follows the item.
  w16(0);
  HWND d = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(b.data()), nullptr,
                                      RecordingProc, 0);
  ASSERT_TRUE(d);
  EXPECT_EQ(text_of(d), "Extended");
  HWND go = GetDlgItem(d, 1234);
  ASSERT_TRUE(go);
  EXPECT_EQ(class_of(go), "Button");
  EXPECT_EQ(text_of(go), "Go");
  DestroyWindow(d);
}

// A dialog whose template gives no place opens centred on its owner (on the screen without
// one); a template's own place is from the owner's client area.
TEST_F(DialogTest, ADialogWithoutAPlaceOfItsOwnIsCentredOnItsOwner) {
  HWND owner = CreateWindowExA(0, "#32770", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600,
                               500, nullptr, nullptr, nullptr, nullptr);
  // x and y both 0 stand for a template without a place of its own.
  struct Case {
    short x, y;
    bool owned;
  };
  for (const Case& c : {Case{0, 0, true}, Case{0, 0, false}, Case{10, 20, true}}) {
    w32::dlg::Template t = settings_template();
    t.x = c.x;
    t.y = c.y;
    const std::vector<uint8_t> bytes = t.build();
    HWND d = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                        c.owned ? owner : nullptr, RecordingProc, 0);
    ASSERT_NE(d, nullptr);
    RECT dr, o;
    GetWindowRect(d, &dr);
    if (c.owned)
      GetWindowRect(owner, &o);
    else
      o = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (c.x == 0 && c.y == 0) {
      // For example, a dialog 400 wide on the owner at 100 with width 600 opens at 100 + (600 -
      // 400) / 2 = 200.
      EXPECT_EQ(dr.left, o.left + (o.right - o.left - (dr.right - dr.left)) / 2) << c.owned;
      EXPECT_EQ(dr.top, o.top + (o.bottom - o.top - (dr.bottom - dr.top)) / 2) << c.owned;
    } else {
      POINT client{0, 0};
      ClientToScreen(owner, &client);
      // With a base width of 5 to 8 pixels, 10 dialog units are about 12 to 20 pixels, so the
      // dialog lies right of the client origin and well within 40 pixels of it. Centring on the
      // owner would put it elsewhere unless the two were nearly the same width.
      EXPECT_GT(dr.left, client.x);
      EXPECT_GT(dr.top, client.y);
      EXPECT_LT(dr.left, client.x + 40);
    }
    DestroyWindow(d);
  }
  DestroyWindow(owner);
}

}  // namespace
