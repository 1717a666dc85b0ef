/*
 * Test input as a user would give it; see ui_input.h.
 */
#include "w32test/ui_input.h"

#include "w32/display.h"
#include "w32/wm.h"

namespace w32test {

// Handles the messages waiting now and returns when none is left; the limit stops a window that
// keeps posting new ones from hanging the test.
void pump_ui(HWND dialog) {
  MSG m;
  for (int n = 0; n < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      // Taking WM_QUIT off the queue would hide it from the program's own loop, so it is posted
      // again, and the return keeps this loop from fetching it once more.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    // Checked for every message, because an earlier one may have destroyed the dialog.
    if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void click_at(HWND window, int x, int y, HWND dialog) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  w32::display::mouse_move(p.x, p.y);
  w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
  w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
  pump_ui(dialog);
}

void double_click_at(HWND window, int x, int y, HWND dialog) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  // The pump waits until both clicks are given, so its work cannot stretch the time between them.
  for (int i = 0; i < 2; ++i) {
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
    w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
  }
  pump_ui(dialog);
}

void click(HWND window, HWND dialog) {
  RECT c;
  GetClientRect(window, &c);
  click_at(window, c.right / 2, c.bottom / 2, dialog);
}

namespace {

BOOL CALLBACK find_open_list(HWND h, LPARAM lp) {
  // A closed combo box keeps its list as a hidden window, so only a visible one counts.
  if (class_of(h) == "ComboLBox" && IsWindowVisible(h)) {
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool choose_in_combo(HWND combo, const std::string& text, HWND dialog) {
  // Starting at -1 searches from the first entry; a missing text gives a negative index and the
  // combo stays closed.
  const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) return false;
  click(combo, dialog);
  HWND list = nullptr;
  EnumWindows(find_open_list, reinterpret_cast<LPARAM>(&list));
  if (!list) return false;
  // The entry scrolled into view, then clicked in its middle.
  SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  // Near the end of the list the entry cannot become the top one, so the real top is asked for.
  // With index 9, top 5 and height 16 the click lands at y = 4 * 16 + 8 = 72.
  const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  RECT c;
  GetClientRect(list, &c);
  click_at(list, c.right / 2, static_cast<int>(index - top) * height + height / 2, dialog);
  return SendMessageA(combo, CB_GETCURSEL, 0, 0) == index;
}

void press(int vk, HWND dialog, bool shift) {
  if (shift) w32::display::key(VK_SHIFT, true);
  w32::display::key(vk, true);
  // Pumped before the release, so the key press is handled while Shift is still down.
  pump_ui(dialog);
  w32::display::key(vk, false);
  if (shift) w32::display::key(VK_SHIFT, false);
  pump_ui(dialog);
}

void type(const std::string& text, HWND dialog) {
  w32::display::text(text);
  pump_ui(dialog);
}

std::string text_of(HWND window) {
  int n = GetWindowTextLengthA(window);
  // One more than the length, for the terminating zero that is cut off again below.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(window, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string class_of(HWND window) {
  char buf[128] = {};
  GetClassNameA(window, buf, sizeof buf);
  return buf;
}

}  // namespace w32test
