/*
 * The rebar's state and what its message handling, layout and painting share. One State per
 * rebar window, kept in the window's first extra slot.
 */
#ifndef W32_COMCTL_REBAR_H
#define W32_COMCTL_REBAR_H

#include <string>
#include <vector>

#include "w32/commctrl.h"

namespace w32::comctl::rebar {

struct Band {
  UINT style = 0;
  COLORREF fore = CLR_DEFAULT, back = CLR_DEFAULT;
  std::string text;
  int image = -1;
  HWND child = nullptr;
  UINT min_cx = 0, min_cy = 0;
  UINT cx = 0;  // the band's length, its header included
  HBITMAP bitmap = nullptr;
  UINT id = 0;
  UINT cy_child = 0, cy_max = 0, cy_integral = 0;
  UINT ideal = 0;
  LPARAM lparam = 0;
  UINT header = 0;
  bool header_set = false;
  // Placed by the layout.
  RECT rect{};
  RECT child_rect{};
  int row = 0;
};

struct State {
  HWND hwnd = nullptr;
  HWND notify = nullptr;  // RB_SETPARENT; null: the parent window
  std::vector<Band> bands;
  HIMAGELIST images = nullptr;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  HFONT font = nullptr;
  HWND tooltips = nullptr;
  int height = 0;  // of the last layout
  int rows = 0;
  bool in_layout = false;
  int drag = -1;  // the band whose gripper is being dragged
  int drag_x = 0;
};

constexpr int kGripperWidth = 9;  // margin, the grip's 3-pixel ridge, margin
constexpr int kBandGap = 2;       // the etched border between bands and rows
constexpr int kChildEdge = 2;     // RBBS_CHILDEDGE space around the child

State* state(HWND hwnd);
HWND notify_target(const State& s);
DWORD style_of(const State& s);
bool visible(const Band& b);
bool shows_gripper(const State& s, const Band& b);
int header_width(const State& s, const Band& b);
int min_width(const State& s, const Band& b);
// Places the bands and their children; tells the parent when the bar's height changed.
void layout(State& s);
int band_at(const State& s, POINT p, bool* on_gripper);

void erase(State& s, HDC dc);
void paint(State& s, HDC dc);

void register_class();

}  // namespace w32::comctl::rebar

#endif
