/*
 * The toolbar's state and the pieces its message handling, mouse handling and painting
 * share. One State per toolbar window, kept in the window's first extra slot.
 */
#ifndef W32_COMCTL_TOOLBAR_H
#define W32_COMCTL_TOOLBAR_H

#include <string>
#include <vector>

#include "w32/commctrl.h"

namespace w32::comctl::toolbar {

struct Button {
  int image = 0;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  INT_PTR string = -1;  // as the caller gave it
  std::string text;
  int cx = 0;  // a width of its own (TBIF_SIZE), 0 for the toolbar's
  RECT rect{};
};

struct State {
  HWND hwnd = nullptr;
  HWND notify = nullptr;  // TB_SETPARENT; null: the parent window
  std::vector<Button> buttons;
  HIMAGELIST images = nullptr, hot_images = nullptr, disabled_images = nullptr;
  HIMAGELIST own_images = nullptr;  // built from TB_ADDBITMAP, destroyed with the toolbar
  int bitmap_cx = 16, bitmap_cy = 15;
  int button_cx = 24, button_cy = 22;
  int min_width = 0, max_width = 0;
  int indent = 0;
  int pad_x = 7, pad_y = 6;
  DWORD ex_style = 0;
  UINT struct_size = sizeof(TBBUTTON);
  std::vector<std::string> strings;
  int hot = -1;
  int pressed = -1;  // the button held down with the mouse
  bool pressed_inside = false;
  bool leave_timer = false;
  HWND tooltip = nullptr;
  bool own_tooltip = false;
  std::vector<int> tool_ids;  // the tooltip's tools, one per button command
  HFONT font = nullptr;
};

constexpr int kDropArrowWidth = 14;
constexpr UINT_PTR kLeaveTimer = 0x7B01;

State* state(HWND hwnd);
HWND notify_target(const State& s);
DWORD style_of(const State& s);
// The width the toolbar gives a button of its own (not separators).
int button_width(const State& s, const Button& b);
// Places every button, then updates the tooltip's tools and repaints.
void relayout(State& s);
int hit_test(const State& s, POINT client);
int index_of(const State& s, int command);
LRESULT notify(State& s, NMHDR& hdr, UINT code);

// The button records (toolbar_buttons.cpp): TBBUTTON in and out, states, texts, bitmaps
// added the old way, and TBBUTTONINFO.
Button from_tbbutton(const State& s, const TBBUTTON& t);
TBBUTTON to_tbbutton(const Button& b);
TBBUTTON read_tbbutton(const State& s, const void* base, size_t i);
void invalidate_button(State& s, int i);
LRESULT set_flag(State& s, int command, BYTE flag, bool on);
LRESULT get_flag(const State& s, int command, BYTE flag);
int add_bitmap(State& s, HINSTANCE inst, UINT_PTR id);
LRESULT add_strings(State& s, WPARAM w, LPARAM l);
LRESULT get_button_info(State& s, WPARAM w, TBBUTTONINFOA* info);
LRESULT set_button_info(State& s, WPARAM w, const TBBUTTONINFOA* info);

// Mouse: hot tracking, pressing and clicking, tooltip relaying.
LRESULT on_mouse(State& s, UINT msg, WPARAM w, LPARAM l);
void on_leave_timer(State& s);
void set_hot(State& s, int index, DWORD flags);

// Painting.
void paint(State& s, HDC dc, const RECT& area);
void erase(State& s, HDC dc);

// Defines the window class (once per process; it survives a machine reset).
void register_class();

}  // namespace w32::comctl::toolbar

#endif
