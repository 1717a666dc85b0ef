/*
 * The command table: prompts and tool tips, the enable rules the toolbar follows, the two
 * pop-up menus and where they open, exit and close, and the toolbar's repaint when it moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/commctrl.h"
#include "w32/display.h"
#include "w32/user_menus.h"
#include "w32/wm.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

// Runs the frame with its camera connected and drives its commands by WM_COMMAND, injected mouse
// and key input or direct flag changes, then reads the toolbar, status bar, menus and windows
// back. Menus and dialogs are modal, so a test registers its responders before the input that
// opens them; a responder looks at the open window and ends it, which lets the blocked call
// return. Button states follow the frame's enable flags after an idle pass, and hover effects need
// the clock moved on.
class LumoraCommandTableTest : public LumoraTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
  }
  // Reads the state the toolbar has now, so after a flag changes call OnIdle(0) first, or the
  // answer is the one from the last idle pass.
  bool button_enabled(UINT id) {
    return frame()->m_wndToolBar.GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id));
  }
};

// The index is the button's place on the toolbar and its picture's index too: 1003 at index 1 is
// the capture button, and 1001 at 0 and 1014 at 8 open the two menus.
const UINT kToolbarOrder[] = {1001, 1003, 1005, 1007, 1013, 1011, 1100, 1038, 1014};

TEST_F(LumoraCommandTableTest, TheToolbarHoldsTheNineCommandsInOrder) {
  CToolBarCtrl& bar = frame()->m_wndToolBar.GetToolBarCtrl();
  // An assertion that stops the test, since the loop below asks for buttons 0 to 8 by position.
  ASSERT_EQ(bar.GetButtonCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame()->m_wndToolBar.GetItemID(i), kToolbarOrder[i]);
    TBBUTTON b{};
    ASSERT_TRUE(bar.GetButton(i, &b));
    EXPECT_EQ(b.iBitmap, i);
  }
}

TEST_F(LumoraCommandTableTest, PromptsAndToolTipsComeFromTheStringOfTheCommand) {
  // One string resource gives both texts: the prompt stands before the line break and the tip
  // after it.
  struct Case {
    UINT id;
    const char* prompt;
    const char* tip;
  };
  // Both columns are compared exactly, spaces and capitals included: 1005 has one space in the
  // prompt and two in the tip, and 1009 differs in a single capital.
  const Case cases[] = {
      {1001, "Options", "Options"},
      {1003, "Full motion capture", "Full motion capture"},
      {1005, "Snapshot a picture", "Snapshot  a picture"},
      {1007, "Playback a AVI file", "Playback a AVI file"},
      {1013, "Increase video size", "Increase video size"},
      {1011, "Decrease video size", "Decrease video size"},
      {1100, "Full  Screen", "Full  Screen"},
      {1038, "Enhance snap shot", "Enhance snap shot"},
      {1014, "Help / About", "Help / About"},
      {61214, "video format", "video format"},
      {61215, "video source", "video source"},
      {61217, "audio format", "audio format"},
      {61219, "Capture setting", "Capture setting"},
      {61220, "Preference", "Preference"},
      {61221, "Exit", "Exit"},
      {1009, "Send a mail", "send a mail"},
      {61216, "video compress", "video compress"},
      {61218, "Set to preview mode", "Set to preview mode"},
      {57612, "Send the active document through electronic mail", "Send Mail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(frame()->GetMessageString(c.id), c.prompt);
    std::string s = AfxLoadString(c.id);
    // For 1005 the break is at 18, so the tip starts at 19. Without a break, npos + 1 wraps to 0
    // and the whole string is compared.
    EXPECT_EQ(s.substr(s.find('\n') + 1), c.tip);
  }
}

TEST_F(LumoraCommandTableTest, WhileACaptureRunsOnlyTheCaptureButtonIsEnabled) {
  // The idle pass updates the buttons from the frame's flags; this first one sets the starting
  // point of all nine enabled.
  app_->OnIdle(0);
  for (UINT id : kToolbarOrder) EXPECT_TRUE(button_enabled(id)) << id;

  // What the start of a capture does to the flags.
  CMainFrame* f = frame();
  // No capture is started here: clearing these six flags by hand is enough to disable the eight
  // buttons other than 1003.
  f->m_bEnableSnapshot = f->m_bEnablePlayback = f->m_bEnableDecrease = f->m_bEnableIncrease = 0;
  f->m_bEnableOthers = f->m_bEnableOptions = 0;
  app_->OnIdle(0);
  for (UINT id : kToolbarOrder) EXPECT_EQ(button_enabled(id), id == 1003) << id;

  // The Options menu cannot be reached: clicking its button opens nothing.
  w32test::Responders responders;
  // "#32768" is the window class of pop-up menus. Should one open, it is ended at once, so the
  // test cannot hang in the menu's own loop, and acted() counts it.
  responders.when(
      "#32768", "", [](HWND) { EndMenu(); }, 0);
  CRect b;
  // The item's rectangle is in the toolbar's client coordinates, while the injected mouse works in
  // screen coordinates.
  f->m_wndToolBar.GetItemRect(0, &b);
  f->m_wndToolBar.ClientToScreen(&b);
  auto click = [&] {
    w32::display::mouse_button(b.left + 5, b.top + 5, w32::display::Button::Left, true);
    w32::display::mouse_button(b.left + 5, b.top + 5, w32::display::Button::Left, false);
    w32::wm::pump();
  };
  click();
  EXPECT_EQ(responders.acted(), 0);

  // Once the capture has ended, the same click opens it.
  f->m_bEnableOptions = 1;
  // The other five flags are still 0, so this shows the Options button following its own flag.
  app_->OnIdle(0);
  EXPECT_TRUE(button_enabled(1001));
  click();
  EXPECT_EQ(responders.acted(), 1);
}

TEST_F(LumoraCommandTableTest, PointingAtAButtonShowsItsPromptInTheStatusBar) {
  // Item 2 is 1005, chosen well since its prompt and tip differ by a space and cannot be mistaken
  // for each other.
  CRect b;
  frame()->m_wndToolBar.GetItemRect(2, &b);
  frame()->m_wndToolBar.ClientToScreen(&b);
  w32::display::mouse_move(b.left + 5, b.top + 5);
  // The tip appears after a delay, so the clock must pass it before anything is read.
  Advance(1000);
  EXPECT_EQ(status(), "Snapshot a picture");
  // The tool tip is the text after the line break.
  HWND tip = nullptr;
  // Walks the top-level windows in z-order. Hidden tip windows may exist as well, so a match must
  // also be visible.
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (std::string(cls) == "tooltips_class32" && IsWindowVisible(h)) tip = h;
  }
  ASSERT_NE(tip, nullptr);
  char text[64] = {};
  GetWindowTextA(tip, text, sizeof text);
  EXPECT_STREQ(text, "Snapshot  a picture");
}

TEST_F(LumoraCommandTableTest, ThePopUpMenusListTheirItemsInOrder) {
  struct Item {
    UINT id;  // 0: separator
    const char* text;
  };
  const std::vector<Item> options = {{61214, "Video format"},
                                     {61215, "Video source"},
                                     {61216, "Video compression"},
                                     {0, ""},
                                     {61217, "Audio format"},
                                     {0, ""},
                                     {61219, "Capture setting"},
                                     {61220, "Preference"},
                                     {0, ""},
                                     {61221, "Exit"}};
  const std::vector<Item> help = {{1022, "Help"}, {0, ""}, {1024, "About"}};
  for (auto [menu, items] : {std::pair{frame()->m_menuOptions.m_hMenu, options},
                             std::pair{frame()->m_menuHelp.m_hMenu, help}}) {
    // Separators count as items: 10 for Options, 3 for Help. The loop goes by position, so a wrong
    // count stops the test.
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      char text[64] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      // A separator has no command or text to compare, so its flag is checked instead.
      if (items[i].id == 0) {
        EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR);
      } else {
        EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(i)), items[i].id);
        EXPECT_STREQ(text, items[i].text);
      }
    }
  }
}

TEST_F(LumoraCommandTableTest, TheMenusOpenUnderTheToolbarAtTheirPlaces) {
  CRect client, rebar, button;
  frame()->GetClientRect(&client);
  // Moved to screen coordinates to match the menus' window rectangles; the button's rectangle
  // stays as it is because just its width and height are used.
  frame()->ClientToScreen(&client);
  frame()->m_wndReBar.GetWindowRect(&rebar);
  frame()->m_wndToolBar.GetItemRect(0, &button);
  std::vector<RECT> opened;
  w32test::Responders responders;
  // The final 0 lets this one responder answer both menus below. The rectangle must be taken
  // before EndMenu, while the menu window still exists.
  responders.when(
      "#32768", "",
      [&](HWND menu) {
        RECT r;
        GetWindowRect(menu, &r);
        opened.push_back(r);
        EndMenu();
      },
      0);
  frame()->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
  frame()->SendMessage(WM_COMMAND, ID_HELP_ABOUT_MENU, 0);
  ASSERT_EQ(opened.size(), 2u);
  // Options hangs from its left edge, 2 pixels in from the client area and 2 below the whole
  // rebar.
  EXPECT_EQ(opened[0].left, client.left + 2);
  EXPECT_EQ(opened[0].top, client.top + rebar.Height() + 2);
  // Help is placed by its right edge, at the end of the nine buttons: with buttons 40 wide, that
  // is client.left + 360. Its top is measured from the button's height, not the rebar's.
  EXPECT_EQ(opened[1].right, client.left + 9 * button.Width());
  EXPECT_EQ(opened[1].top, client.top + button.Height() + 2);
}

TEST_F(LumoraCommandTableTest, AHighlightedMenuItemShowsItsPromptInTheStatusBar) {
  struct Case {
    int button;  // the toolbar button that opens the menu
    int item;    // the item the mouse then rests on
    const char* prompt;
  };
  const Case cases[] = {
      {0, 0, "video format"}, {0, 1, "video source"}, {8, 0, ""},  // the help items have no prompts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    CRect b;
    frame()->m_wndToolBar.GetItemRect(c.button, &b);
    frame()->m_wndToolBar.ClientToScreen(&b);
    // A value no status bar shows: the Help case expects an empty prompt, so starting empty would
    // pass even if nothing had been read.
    std::string shown = "(not read)";
    w32test::Responders responders;
    // Three responders for the same menu act once each, in the order registered: point at the
    // item, let time pass, then read and close.
    responders.when("#32768", "", [&](HWND menu) {
      RECT item;
      GetMenuItemRect(frame()->m_hWnd,
                      c.button ? frame()->m_menuHelp.m_hMenu : frame()->m_menuOptions.m_hMenu,
                      static_cast<UINT>(c.item), &item);
      (void)menu;
      w32::display::mouse_move(item.left + 10, (item.top + item.bottom) / 2);
    });
    // The mouse rests there: the toolbar notices it left, its timers run.
    responders.when("#32768", "", [](HWND) { w32::wm::advance(1000); });
    // The status is read before EndMenu, since the prompt goes with the highlighted item and
    // "Ready" comes back later.
    responders.when("#32768", "", [&](HWND) {
      shown = status();
      EndMenu();
    });
    w32::display::mouse_move(b.left + 5, b.top + 5);
    Advance(200);
    w32::display::mouse_button(b.left + 5, b.top + 5, w32::display::Button::Left, true);
    w32::display::mouse_button(b.left + 5, b.top + 5, w32::display::Button::Left, false);
    Advance(10);
    EXPECT_EQ(responders.acted(), 3);
    EXPECT_EQ(shown, c.prompt);
    // Leaves the toolbar so that the prompt gives way to "Ready" and the next case starts from the
    // same state.
    w32::display::mouse_move(1, 1);
    Advance(1000);
    EXPECT_EQ(status(), "Ready");
  }
}

TEST_F(LumoraCommandTableTest, ExitReleasesTheCameraAndEndsTheProgram) {
  // The handle is kept in a local so that the same window can be tested after the program has
  // ended.
  HWND cap = g_hCapWnd;
  ASSERT_TRUE(IsWindow(cap));
  frame()->SendMessage(WM_COMMAND, ID_EXIT, 0);
  EXPECT_TRUE(DrainUntilQuit());
  EXPECT_FALSE(IsWindow(cap));
  EXPECT_FALSE(CaptureWindowExists());
}

TEST_F(LumoraCommandTableTest, ExitChosenFromTheOptionsMenuEndsTheProgram) {
  w32test::Responders responders;
  // No EndMenu is needed: Return chooses the item, which closes the menu and lets the SendMessage
  // below return.
  responders.when("#32768", "", [](HWND) {
    // Up from no selection is the last item, Exit.
    for (int vk : {VK_UP, VK_RETURN}) {
      w32::display::key(vk, true);
      w32::display::key(vk, false);
    }
  });
  frame()->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
  EXPECT_EQ(responders.acted(), 1);
  EXPECT_TRUE(DrainUntilQuit());
}

TEST_F(LumoraCommandTableTest, ClosingTheFrameClosesEveryViewerAndPlaybackWindowFirst) {
  std::vector<int> closed;
  // Stands in for a viewer or playback window. It logs WM_CLOSE and does not pass it on, so the
  // window stays; other messages go to CWnd, so creation works as usual.
  class Child : public CWnd {
   public:
    Child(std::vector<int>* log, int tag) : log_(log), tag_(tag) {}
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_CLOSE) {
        log_->push_back(tag_);
        return 0;  // the window decides for itself when to go
      }
      return CWnd::WindowProc(m, w, l);
    }
    std::vector<int>* log_;
    int tag_;
  };
  auto make = [&](int tag) {
    auto* c = new Child(&closed, tag);
    // Created without a parent and not visible, so the frame can reach these windows through its
    // slot arrays but not as its children.
    c->CreateEx(0, AfxRegisterWndClass(0), "child", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr);
    return c;
  };
  // Slots are filled with gaps, including 0, 19 and 99, so empty ones must be passed over.
  // Playback tags add 100: slot 3 logs 103, slot 99 logs 199.
  for (int slot : {0, 5, 19}) frame()->pBrowser[slot] = make(slot);
  for (int slot : {3, 99}) frame()->m_pPlaybackWnd[slot] = make(100 + slot);
  ASSERT_TRUE(CloseAndEnd());
  // The order matters: viewers by rising slot, then playback windows by rising slot.
  std::vector<int> want = {0, 5, 19, 103, 199};
  EXPECT_EQ(closed, want);
}

TEST_F(LumoraCommandTableTest, TheTimedSnapshotCommandMovesTheFrameToTheTopLeft) {
  RECT before = window_rect(frame()->m_hWnd);
  w32test::Responders r;
  RECT after{};
  // The frame is measured while the dialog is open, which shows the move comes before it; Cancel
  // then leaves without starting anything.
  r.when("#32770", "Enhance Still Image Capture Setting", [&](HWND dlg) {
    after = window_rect(frame()->m_hWnd);
    w32test::click_button(dlg, IDCANCEL);
  });
  frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
  // Checked first, because without the dialog the zeroed rectangle would say nothing about the
  // frame.
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(after.left, 0);
  EXPECT_EQ(after.top, 20);
  EXPECT_EQ(width(after), width(before));
  EXPECT_EQ(height(after), height(before));
}

TEST_F(LumoraCommandTableTest, HelpNamesTheProgramsHelpFile) {
  frame()->SendMessage(WM_COMMAND, ID_HELP_CONTENTS, 0);
  const std::string& help = frame()->m_strHelpFile;
  // Guards the subtraction below: on a shorter name size() - 4 would wrap around and substr would
  // throw.
  ASSERT_GE(help.size(), 4u);
  EXPECT_EQ(help.substr(help.size() - 4), ".HLP");
}

TEST_F(LumoraCommandTableTest, MovingTheToolbarRepaintsTheParentUnderIt) {
  CFlatToolBar& bar = frame()->m_wndToolBar;
  CWnd* parent = bar.GetParent();
  ASSERT_NE(parent, nullptr);
  // Works off paints still pending from the start, so that the parent has no update region and a
  // later one can come just from the move.
  w32::wm::pump();
  RECT update;
  ASSERT_FALSE(GetUpdateRect(parent->m_hWnd, &update, FALSE));
  CRect r;
  bar.GetWindowRect(&r);
  // Converted to the parent's client coordinates, which both SetWindowPos and the update rectangle
  // use.
  parent->ScreenToClient(&r);
  // With SWP_NOMOVE and SWP_NOSIZE the position and size given are ignored, so this call must
  // leave the parent untouched.
  bar.SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_FALSE(GetUpdateRect(parent->m_hWnd, &update, FALSE));  // nothing moved
  bar.SetWindowPos(nullptr, r.left + 1, r.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  ASSERT_TRUE(GetUpdateRect(parent->m_hWnd, &update, FALSE));
  // For a bar spanning 0 to 360 moved to 1 to 361, the update must begin at 1 or before and reach
  // at least 360.
  EXPECT_LE(update.left, r.left + 1);
  EXPECT_GE(update.right, r.right);
  MSG m;
  // The bar's own frame must be repainted too; PM_NOREMOVE looks for the queued message and leaves
  // it there.
  EXPECT_TRUE(PeekMessageA(&m, bar.m_hWnd, WM_NCPAINT, WM_NCPAINT, PM_NOREMOVE));
}

}  // namespace
}  // namespace lumora_test
