/*
 * MessageBoxA as a dialog a test can find and answer: buttons and results per type, the
 * default button, Esc, the icon, several lines of text, the owner held while it is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

std::vector<std::string> button_texts(HWND box) {
  std::vector<std::string> out;
  for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
    if (HWND b = GetDlgItem(box, id)) out.push_back(text_of(b));
  return out;
}

class MessageBoxTest : public w32test::MachineTest {};

TEST_F(MessageBoxTest, FoundByCaptionAndAnsweredYes) {
  w32test::Responders r;
  std::string text;
  r.when("#32770", "Kestrane Skivra-USB 300", [&](HWND box) {
    text = text_of(GetDlgItem(box, 0xFFFF));
    w32test::click_button(box, IDYES);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "File : Live0.AVI already exist!. Do you want to over-write it?",
                        "Kestrane Skivra-USB 300", MB_YESNO),
            IDYES);
  EXPECT_EQ(text, "File : Live0.AVI already exist!. Do you want to over-write it?");
  EXPECT_EQ(r.acted(), 1);
}

TEST_F(MessageBoxTest, EveryTypeHasItsButtonsAndResults) {
  struct Case {
    UINT type;
    std::vector<std::string> buttons;  // in id order OK, Cancel, Abort, Retry, Ignore, Yes, No
    int click;
  };
  const Case cases[] = {
      {MB_OK, {"OK"}, IDOK},
      {MB_OKCANCEL, {"OK", "Cancel"}, IDCANCEL},
      {MB_YESNO, {"&Yes", "&No"}, IDNO},
      {MB_YESNOCANCEL, {"Cancel", "&Yes", "&No"}, IDYES},
      {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, IDIGNORE},
      {MB_RETRYCANCEL, {"Cancel", "&Retry"}, IDRETRY},
  };
  for (const Case& c : cases) {
    w32test::Responders r;
    std::vector<std::string> seen;
    r.when("#32770", "Setup", [&](HWND box) {
      seen = button_texts(box);
      w32test::click(GetDlgItem(box, c.click));
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Setup", c.type), c.click) << c.type;
    EXPECT_EQ(seen, c.buttons) << c.type;
  }
}

TEST_F(MessageBoxTest, DefaultButtonAnswersEnterAndEscNeedsACancel) {
  struct Case {
    UINT type;
    int key;
    int want;  // 0: the key does nothing, then the test clicks the first button
  };
  const Case cases[] = {
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, VK_RETURN, IDRETRY},
      {MB_YESNO, VK_RETURN, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_YESNO, VK_ESCAPE, 0},
      {MB_ABORTRETRYIGNORE, VK_ESCAPE, 0},
  };
  for (const Case& c : cases) {
    w32test::Responders r;
    r.when("#32770", "Question", [&](HWND) {
      w32::display::key(c.key, true);
      w32::display::key(c.key, false);
    });
    int fallback = (c.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDABORT;
    if (!c.want)
      r.when("#32770", "Question", [&](HWND box) { w32test::click_button(box, fallback); });
    // The second rule only acts once the key left the box open.
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", c.type), c.want ? c.want : fallback)
        << c.type;
  }
}

TEST_F(MessageBoxTest, IconLinesCaptionAndOwner) {
  HWND owner = CreateWindowExA(0, "#32770", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  w32test::Responders r;
  bool owner_enabled = true;
  bool has_icon = false;
  int text_height = 0;
  r.when("#32770", "Error", [&](HWND box) {
    owner_enabled = IsWindowEnabled(owner);
    HWND icon = GetDlgItem(box, 0x14);
    has_icon = icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
    RECT tr;
    GetClientRect(GetDlgItem(box, 0xFFFF), &tr);
    text_height = tr.bottom;
    w32test::click_button(box, IDOK);
  });
  // A null caption is "Error".
  EXPECT_EQ(MessageBoxA(owner, "The specified directory:\n\n'Q:\\New'\n\nis invalid.", nullptr,
                        MB_OK | MB_ICONEXCLAMATION),
            IDOK);
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(has_icon);
  EXPECT_GT(text_height, 4 * 11);  // five lines, blank ones included
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x7777), "x", "y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(owner);
}

// Dark pixels per text line of the box's text control, as painted on screen.
std::vector<int> ink_per_line(HWND text, int lines) {
  RECT r;
  GetClientRect(text, &r);
  HDC dc = GetDC(text);
  std::vector<int> ink(static_cast<size_t>(lines), 0);
  int line_h = r.bottom / lines;
  for (int y = 0; y < line_h * lines; ++y)
    for (int x = 0; x < r.right; ++x)
      if ((GetPixel(dc, x, y) & 0xFFFFFF) == 0) ++ink[static_cast<size_t>(y / line_h)];
  ReleaseDC(text, dc);
  return ink;
}

TEST_F(MessageBoxTest, EveryLineOfTheTextIsPainted) {
  // The text control is created small and sized to the text before the box shows: all of it
  // must be painted, not only the area it had at first.
  w32test::Responders r;
  std::vector<int> ink;
  int right_half = 0;
  r.when("#32770", "Lumora", [&](HWND box) {
    w32::wm::pump();
    HWND text = GetDlgItem(box, 0xFFFF);
    ink = ink_per_line(text, 3);
    RECT tr;
    GetClientRect(text, &tr);
    HDC dc = GetDC(text);
    for (int y = 0; y < tr.bottom; ++y)
      for (int x = tr.right / 2; x < tr.right; ++x)
        if ((GetPixel(dc, x, y) & 0xFFFFFF) == 0) ++right_half;
    ReleaseDC(text, dc);
    w32test::click_button(box, IDOK);
  });
  MessageBoxA(nullptr,
              "Can't find drivers for the camera named in the settings.\n"
              "Check that the camera is plugged in and its driver installed,\n"
              "then start the program again.",
              "Lumora", MB_OK | MB_ICONHAND);
  ASSERT_EQ(ink.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_GT(ink[static_cast<size_t>(i)], 40) << "line " << i;
  EXPECT_GT(right_half, 40);
}

TEST_F(MessageBoxTest, TaskModalBoxWithoutOwnerHoldsTheThreadsWindows) {
  HWND main = CreateWindowExA(0, "#32770", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  w32test::Responders r;
  bool main_enabled = true;
  r.when("#32770", "Recorder", [&](HWND box) {
    main_enabled = IsWindowEnabled(main);
    w32test::click_button(box, IDOK);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Open failed", "Recorder", MB_OK | MB_TASKMODAL), IDOK);
  EXPECT_FALSE(main_enabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  DestroyWindow(main);
}

}  // namespace
