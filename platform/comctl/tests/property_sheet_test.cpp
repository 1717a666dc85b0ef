/*
 * Wizard sheets: the order of the page notifications on Next, Back, Finish and Cancel, the
 * answers that keep a page or choose another, the button set pages ask for, relabelled and
 * hidden buttons, titles from the pages, and the sheet's result.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "w32/commctrl.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// How a test and `page_proc` talk: the test fills in `answers` and `buttons`, and the pages append
// to `log`. Keys are the page number, counted from 1, and the notification's name.
struct Script {
  std::vector<std::string> log;
  std::map<std::string, LRESULT> answers;  // "2:WIZNEXT" -> the page's answer
  std::map<int, DWORD> buttons;            // page -> the set it asks for when it becomes active
};
Script* g_script = nullptr;

// A code not listed becomes "?", so an unexpected notification still shows up in the log and fails
// an exact comparison.
const char* name_of(UINT code) {
  switch (code) {
    case PSN_SETACTIVE:
      return "SETACTIVE";
    case PSN_KILLACTIVE:
      return "KILLACTIVE";
    case PSN_WIZNEXT:
      return "WIZNEXT";
    case PSN_WIZBACK:
      return "WIZBACK";
    case PSN_WIZFINISH:
      return "WIZFINISH";
    case PSN_QUERYCANCEL:
      return "QUERYCANCEL";
    case PSN_RESET:
      return "RESET";
    case PSN_HELP:
      return "HELP";
  }
  return "?";
}

// Serves all the pages; each one knows its number from the `lParam` of its PROPSHEETPAGE, stored
// at WM_INITDIALOG and read back for every notification.
INT_PTR CALLBACK page_proc(HWND page, UINT msg, WPARAM, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(l);
    SetWindowLongPtrA(page, DWLP_USER, psp->lParam);
    g_script->log.push_back(std::to_string(psp->lParam) + ":INIT");
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  auto* nm = reinterpret_cast<NMHDR*>(l);
  int n = static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
  std::string key = std::to_string(n) + ":" + name_of(nm->code);
  g_script->log.push_back(key);
  HWND sheet = GetParent(page);
  // Posted, so the button set is applied only when messages are next pumped, after the activation
  // in progress has returned.
  if (nm->code == PSN_SETACTIVE && g_script->buttons.count(n))
    PostMessageA(sheet, PSM_SETWIZBUTTONS, 0, g_script->buttons[n]);
  auto it = g_script->answers.find(key);
  // A dialog procedure answers WM_NOTIFY through DWLP_MSGRESULT and returns TRUE to say so.
  // Writing 0 when nothing is scripted also clears the previous notification's answer.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, it == g_script->answers.end() ? 0 : it->second);
  return TRUE;
}

class WizardTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_script = &script_;
    const char* captions[] = {"Welcome", "Software License Agreement",
                              "Choose Destination Location"};
    // Registers templates 130 to 132, one per page. The captions matter because the tests expect
    // them as the wizard's title, and the modal test finds each page by them.
    for (int i = 0; i < 3; ++i) {
      w32::dlg::Template t;
      t.style = WS_CHILD | WS_CAPTION | WS_DISABLED | DS_SETFONT;
      t.caption = captions[i];
      t.cx = 200 + i * 10;
      t.cy = 120;
      t.items = {w32::dlg::ltext("Page text", 100, 7, 7, 150, 8),
                 w32::dlg::edit_text(static_cast<WORD>(1000 + i), 7, 20, 100, 14, WS_TABSTOP)};
      w32::dlg::register_template(nullptr, static_cast<UINT>(130 + i), t);
    }
    for (int i = 0; i < 3; ++i) {
      PROPSHEETPAGEA& p = pages_[i];
      // The array has no initializer, so each entry is cleared before its fields are set.
      p = {};
      p.dwSize = sizeof p;
      p.pszTemplate = MAKEINTRESOURCEA(130 + i);
      p.pfnDlgProc = page_proc;
      // Counted from 1, which leaves 0 free for `current` to mean that no page is showing.
      p.lParam = i + 1;
    }
    header_.dwSize = sizeof header_;
    // PSH_PROPSHEETPAGE says the pages come as an array of structures in `ppsp`, not as handles.
    // PSH_MODELESS makes PropertySheetA return the window at once, as `open` needs.
    header_.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE | PSH_MODELESS;
    header_.pszCaption = "Skivra-USB 300";
    header_.nPages = 3;
    header_.ppsp = pages_;
    script_.buttons = {
        {1, PSWIZB_NEXT}, {2, PSWIZB_BACK | PSWIZB_NEXT}, {3, PSWIZB_BACK | PSWIZB_FINISH}};
  }
  void TearDown() override {
    // The sheet must go while the script is still set, since `page_proc` uses `g_script`
    // unchecked.
    if (IsWindow(sheet_)) DestroyWindow(sheet_);
    g_script = nullptr;
  }
  HWND open() {
    sheet_ = reinterpret_cast<HWND>(PropertySheetA(&header_));
    EXPECT_TRUE(sheet_);
    // Lets the posted PSM_SETWIZBUTTONS of the first page arrive before a test looks at the
    // buttons.
    w32test::pump_ui(sheet_);
    return sheet_;
  }
  HWND button(int id) { return GetDlgItem(sheet_, id); }
  void press(int id) { w32test::click(button(id), sheet_); }
  int current() {
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page ? static_cast<int>(GetWindowLongPtrA(page, DWLP_USER)) : 0;
  }
  // Empties the log as it returns it, so each expectation covers only what happened since the last
  // call.
  std::vector<std::string> take_log() {
    auto l = script_.log;
    script_.log.clear();
    return l;
  }
  Script script_;
  PROPSHEETPAGEA pages_[3];
  PROPSHEETHEADERA header_{};
  HWND sheet_ = nullptr;
};

TEST_F(WizardTest, NextBackAndFinishAskThePagesInTurn) {
  open();
  // Pages are created on their first visit, so nothing is logged for pages 2 and 3 yet.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"1:INIT", "1:SETACTIVE"}));
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(text_of(sheet_), "Welcome");  // a wizard's title is its page's
  EXPECT_FALSE(IsWindowEnabled(button(ID_WIZBACK)));
  EXPECT_TRUE(IsWindowEnabled(button(ID_WIZNEXT)));
  EXPECT_FALSE(IsWindowVisible(button(ID_WIZFINISH)));

  press(ID_WIZNEXT);
  // The old page is asked, then deactivated, before the new one is created and activated.
  EXPECT_EQ(take_log(),
            (std::vector<std::string>{"1:WIZNEXT", "1:KILLACTIVE", "2:INIT", "2:SETACTIVE"}));
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(text_of(sheet_), "Software License Agreement");
  EXPECT_TRUE(IsWindowEnabled(button(ID_WIZBACK)));

  press(ID_WIZBACK);
  // No INIT this time: page 1 was kept when it was left.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"2:WIZBACK", "2:KILLACTIVE", "1:SETACTIVE"}));
  EXPECT_EQ(current(), 1);

  press(ID_WIZNEXT);
  press(ID_WIZNEXT);
  take_log();
  EXPECT_EQ(current(), 3);
  // Finish takes Next's place.
  EXPECT_TRUE(IsWindowVisible(button(ID_WIZFINISH)));
  EXPECT_FALSE(IsWindowVisible(button(ID_WIZNEXT)));
  RECT fin, nxt;
  GetWindowRect(button(ID_WIZFINISH), &fin);
  GetWindowRect(button(ID_WIZNEXT), &nxt);
  // A hidden window still has a rectangle, so the two positions can be compared although Next is
  // no longer visible.
  EXPECT_EQ(fin.left, nxt.left);
  // Enter presses the default button, which is now Finish.
  w32test::press(VK_RETURN, sheet_);
  // Finishing sends no KILLACTIVE to the last page.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"3:WIZFINISH"}));
  // 1 means finished. No page is current any more, which tells the owner of a modeless sheet that
  // it may destroy it.
  EXPECT_EQ(SendMessageA(sheet_, PSM_GETRESULT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
}

TEST_F(WizardTest, PagesKeepTheWizardOrSendItElsewhere) {
  open();
  take_log();
  // A refused Next stays; a refused kill-activation stays too.
  script_.answers["1:WIZNEXT"] = -1;
  press(ID_WIZNEXT);
  // The refusal comes before KILLACTIVE, so the page is never asked to give up being active.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"1:WIZNEXT"}));
  script_.answers.erase("1:WIZNEXT");
  script_.answers["1:KILLACTIVE"] = TRUE;
  press(ID_WIZNEXT);
  EXPECT_EQ(current(), 1);
  script_.answers.erase("1:KILLACTIVE");

  // A page that refuses to become active is skipped in the direction of travel.
  script_.answers["2:SETACTIVE"] = -1;
  // Next from page 1 passes over page 2 to page 3, and Back below passes over it again to page 1.
  press(ID_WIZNEXT);
  EXPECT_EQ(current(), 3);
  take_log();
  press(ID_WIZBACK);
  EXPECT_EQ(current(), 1);
  script_.answers.erase("2:SETACTIVE");

  // Next may name the page to go to by its template.
  script_.answers["1:WIZNEXT"] = 132;
  press(ID_WIZNEXT);
  EXPECT_EQ(current(), 3);
  // A refused Finish keeps the page.
  script_.answers["3:WIZFINISH"] = TRUE;
  press(ID_WIZFINISH);
  EXPECT_EQ(current(), 3);
  // -1 while the wizard is still undecided, against 1 for finished and 0 for cancelled.
  EXPECT_EQ(SendMessageA(sheet_, PSM_GETRESULT, 0, 0), -1);
}

TEST_F(WizardTest, CancelAsksThePageAndResetsThemAll) {
  open();
  press(ID_WIZNEXT);
  take_log();
  // TRUE from QUERYCANCEL vetoes the cancel: no page gets RESET and the wizard stays on page 2.
  script_.answers["2:QUERYCANCEL"] = TRUE;
  press(IDCANCEL);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"2:QUERYCANCEL"}));
  EXPECT_EQ(current(), 2);
  // Esc is Cancel too.
  w32test::press(VK_ESCAPE, sheet_);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"2:QUERYCANCEL"}));
  script_.answers.clear();
  press(IDCANCEL);
  // Only the current page is asked, but each page created so far is reset. Page 3 was never
  // visited, so it hears nothing.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"2:QUERYCANCEL", "1:RESET", "2:RESET"}));
  EXPECT_EQ(SendMessageA(sheet_, PSM_GETRESULT, 0, 0), 0);
}

TEST_F(WizardTest, PagesReachTheSheetsButtonsToRelabelAndHideThem) {
  open();
  SetWindowTextA(button(ID_WIZNEXT), "Yes");
  SetWindowTextA(button(IDCANCEL), "No");
  EXPECT_EQ(text_of(button(ID_WIZNEXT)), "Yes");
  EXPECT_EQ(text_of(button(IDCANCEL)), "No");
  // Without its Cancel button the wizard cannot be cancelled from the keyboard or the frame.
  ShowWindow(button(IDCANCEL), SW_HIDE);
  take_log();
  // Neither Esc nor WM_CLOSE may even produce a QUERYCANCEL, so the log must stay empty after
  // pumping.
  w32test::press(VK_ESCAPE, sheet_);
  SendMessageA(sheet_, WM_CLOSE, 0, 0);
  w32test::pump_ui(sheet_);
  EXPECT_TRUE(take_log().empty());
  // Setting a finish text shows Finish alone.
  SendMessageA(sheet_, PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>("Done"));
  EXPECT_EQ(text_of(button(ID_WIZFINISH)), "Done");
  EXPECT_FALSE(IsWindowVisible(button(ID_WIZBACK)));
  EXPECT_FALSE(IsWindowVisible(button(ID_WIZNEXT)));
}

TEST_F(WizardTest, AModalWizardReturnsHowItEnded) {
  header_.dwFlags &= ~PSH_MODELESS;
  // Static so that the lambda can set it without a capture; only a captureless lambda converts to
  // the callback's function pointer.
  static HWND seen = nullptr;
  header_.dwFlags |= PSH_USECALLBACK;
  header_.pfnCallback = [](HWND h, UINT msg, LPARAM) -> int {
    if (msg == PSCB_INITIALIZED) seen = h;
    return 0;
  };
  // The modal call does not return until the wizard ends, so the clicks are set up beforehand,
  // each tied to the title of the page it acts on.
  w32test::Responders r;
  r.when("#32770", "Welcome", [](HWND h) { w32test::click_button(h, ID_WIZNEXT); });
  r.when("#32770", "Software License Agreement",
         [](HWND h) { w32test::click_button(h, ID_WIZNEXT); });
  r.when("#32770", "Choose Destination Location",
         [](HWND h) { w32test::click_button(h, ID_WIZFINISH); });
  EXPECT_EQ(PropertySheetA(&header_), 1);
  // The callback ran with the sheet's window, and that window is gone by the time the call
  // returns.
  EXPECT_TRUE(seen);
  EXPECT_FALSE(IsWindow(seen));

  r.when("#32770", "Welcome", [](HWND h) { w32test::click_button(h, IDCANCEL); });
  EXPECT_EQ(PropertySheetA(&header_), 0);
}

TEST_F(WizardTest, BadSheetsAreRefused) {
  // Works on copies, because `header_` is still needed intact by `open` below.
  PROPSHEETHEADERA h = header_;
  h.dwFlags &= ~PSH_WIZARD;
  EXPECT_EQ(PropertySheetA(&h), -1);
  h = header_;
  h.nPages = 0;
  EXPECT_EQ(PropertySheetA(&h), -1);
  EXPECT_EQ(PropertySheetA(nullptr), -1);
  // A page whose template does not exist is passed over.
  pages_[0].pszTemplate = MAKEINTRESOURCEA(999);
  open();
  // No template 999 is registered, so the wizard starts on the second page instead of failing.
  EXPECT_EQ(current(), 2);

  HPROPSHEETPAGE page = CreatePropertySheetPageA(&pages_[1]);
  ASSERT_TRUE(page);
  // This page was never given to a sheet, so the test has to free it itself.
  EXPECT_TRUE(DestroyPropertySheetPage(page));
  PROPSHEETPAGEA tiny{};
  // A `dwSize` too small to hold the structure's required fields is refused with null.
  tiny.dwSize = 4;
  EXPECT_EQ(CreatePropertySheetPageA(&tiny), nullptr);
}

}  // namespace
