/*
 * Rebar layout: bands in rows (a band with RBBS_BREAK starts a new one), each band as long as
 * it asks within its minimum, the last band of a row taking what is left, and rows as high as
 * their tallest child (all rows alike unless RBS_VARHEIGHT). The children are moved into
 * their bands; a change of the bar's height is reported to the parent with RBN_HEIGHTCHANGE.
 */
#include <algorithm>

#include "comctl/rebar.h"

namespace w32::comctl::rebar {

// Measures bands and turns their requested sizes into rectangles. The small helpers build on each
// other: gripper, image and title make the header, header, child and edges make the minimum width,
// and layout combines these with the bar's client width. It stores the results in each Band, moves
// the children, resizes the bar itself and last tells the notification target of a new height. Hit
// testing reads the stored rectangles, so it reflects the last layout.
State* state(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}
HWND notify_target(const State& s) {
  return s.notify ? s.notify : GetParent(s.hwnd);
}
DWORD style_of(const State& s) {
  return static_cast<DWORD>(GetWindowLongA(s.hwnd, GWL_STYLE));
}
bool visible(const Band& b) {
  return !(b.style & RBBS_HIDDEN);
}

// RBBS_NOGRIPPER outranks RBBS_GRIPPERALWAYS, which outranks RBBS_FIXEDSIZE. Without them the
// answer depends on the other bands: hiding one of two removes the other's gripper and narrows its
// header.
bool shows_gripper(const State& s, const Band& b) {
  if (b.style & RBBS_NOGRIPPER) return false;
  if (b.style & RBBS_GRIPPERALWAYS) return true;
  if (b.style & RBBS_FIXEDSIZE) return false;
  return std::count_if(s.bands.begin(), s.bands.end(), visible) > 1;
}

static int text_width(const State& s, const std::string& text) {
  if (text.empty()) return 0;
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, s.font);
  SIZE sz{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return sz.cx;
}

static int text_height(const State& s) {
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, s.font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return tm.tmHeight;
}

// An explicit width overrides all measuring. Otherwise a gripper, a 16-pixel icon and a 40-pixel
// title add up to 9 + 20 + 44 = 73.
int header_width(const State& s, const Band& b) {
  if (b.header_set) return static_cast<int>(b.header);
  int w = shows_gripper(s, b) ? kGripperWidth : 0;
  int cx, cy;
  if (b.image >= 0 && s.images && ImageList_GetIconSize(s.images, &cx, &cy)) w += cx + 4;
  if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) w += text_width(s, b.text) + 4;
  return w;
}

static int edge(const Band& b) {
  return (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0;
}

// The floor for layout, dragging and RB_MINIMIZEBAND alike: header 9, child minimum 100 and a
// child edge give 9 + 100 + 4 = 113.
int min_width(const State& s, const Band& b) {
  return header_width(s, b) + static_cast<int>(b.min_cx) + 2 * edge(b);
}

static int child_height(const Band& b) {
  int h = static_cast<int>(b.min_cy);
  // With min_cy 20, cy_child 40 and cy_max 30 the child gets 30; a cy_max of 0 means no limit.
  if ((b.style & RBBS_VARIABLEHEIGHT) && b.cy_child > b.min_cy) {
    h = static_cast<int>(b.cy_child);
    if (b.cy_max > 0) h = std::min(h, static_cast<int>(b.cy_max));
  }
  return h;
}

static int band_height(const State& s, const Band& b) {
  int h = child_height(b) + 2 * edge(b);
  if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) h = std::max(h, text_height(s) + 4);
  return h;
}

// Returns -1 over gaps and empty space and then leaves on_gripper untouched, so callers set it to
// false first.
int band_at(const State& s, POINT p, bool* on_gripper) {
  for (size_t i = 0; i < s.bands.size(); ++i) {
    const Band& b = s.bands[i];
    if (!visible(b) || !PtInRect(&b.rect, p)) continue;
    if (on_gripper) *on_gripper = shows_gripper(s, b) && p.x < b.rect.left + kGripperWidth;
    return static_cast<int>(i);
  }
  return -1;
}

void layout(State& s) {
  // Moving children sends messages at once, and one that leads back here must not start a second
  // pass over half-placed bands.
  if (s.in_layout) return;
  s.in_layout = true;
  RECT client;
  GetClientRect(s.hwnd, &client);
  int width = client.right - client.left;
  bool borders = (style_of(s) & RBS_BANDBORDERS) != 0;
  int gap = borders ? kBandGap : 0;

  std::vector<std::vector<size_t>> rows;
  for (size_t i = 0; i < s.bands.size(); ++i) {
    if (!visible(s.bands[i])) continue;
    // The first visible band opens a row even without RBBS_BREAK, so no row is ever empty.
    if (rows.empty() || (s.bands[i].style & RBBS_BREAK)) rows.emplace_back();
    rows.back().push_back(i);
  }
  int uniform = 0;
  for (auto& row : rows)
    for (size_t i : row) uniform = std::max(uniform, band_height(s, s.bands[i]));

  int y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto& row = rows[r];
    int row_h = 0;
    if (style_of(s) & RBS_VARHEIGHT)
      for (size_t i : row) row_h = std::max(row_h, band_height(s, s.bands[i]));
    else
      row_h = uniform;
    std::vector<int> w(row.size());
    int total = gap * static_cast<int>(row.size() - 1);
    for (size_t k = 0; k < row.size(); ++k) {
      const Band& b = s.bands[row[k]];
      w[k] = std::max(static_cast<int>(b.cx), min_width(s, b));
      total += w[k];
    }
    // Too long: the bands give way from the right, down to their minimum.
    for (size_t k = row.size(); k-- > 0 && total > width;) {
      // With 300 pixels and two bands of 200 whose minimum is 150, the last gives 50 and then the
      // first gives 50. The requested cx stays as it was, so a wider bar restores the lengths.
      int give = std::min(total - width, w[k] - min_width(s, s.bands[row[k]]));
      if (give > 0) {
        w[k] -= give;
        total -= give;
      }
    }
    if (total < width) w.back() += width - total;
    int x = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      Band& b = s.bands[row[k]];
      b.row = static_cast<int>(r);
      b.rect = RECT{x, y, x + w[k], y + row_h};
      int ch = child_height(b);
      int left = x + header_width(s, b) + edge(b);
      // Centres the child: 22 pixels high in a row of 30, it starts 4 down.
      int top = y + (row_h - ch) / 2;
      if (b.style & RBBS_TOPALIGN) top = y + edge(b);
      b.child_rect = RECT{left, top, std::max(left, x + w[k] - edge(b)), top + ch};
      x += w[k] + gap;
    }
    y += row_h + (r + 1 < rows.size() ? gap : 0);
  }
  for (Band& b : s.bands) {
    if (!b.child || !IsWindow(b.child)) continue;
    if (!visible(b)) {
      ShowWindow(b.child, SW_HIDE);
      continue;
    }
    const RECT& c = b.child_rect;
    SetWindowPos(b.child, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  s.rows = static_cast<int>(rows.size());
  // Compared before the new height is stored, so the notification below still knows of the change.
  bool changed = y != s.height;
  s.height = y;
  InvalidateRect(s.hwnd, nullptr, TRUE);
  // Released before the bar resizes itself, because the resulting WM_SIZE has to lay the bands out
  // again for the new width.
  s.in_layout = false;

  if (!(style_of(s) & CCS_NORESIZE)) {
    // A rebar that places itself stays as wide as its parent and as high as its rows.
    HWND parent = GetParent(s.hwnd);
    RECT pc{}, wr;
    if (parent) GetClientRect(parent, &pc);
    GetWindowRect(s.hwnd, &wr);
    int want_w = parent ? pc.right - pc.left : wr.right - wr.left;
    // Resizing only on a difference ends that recursion: the nested pass finds the size already
    // right.
    if (want_w != wr.right - wr.left || s.height != wr.bottom - wr.top) {
      POINT at{wr.left, wr.top};
      if (parent) ScreenToClient(parent, &at);
      // CCS_BOTTOM occupies both low bits and shares one with CCS_TOP, hence the comparison
      // instead of a bit test.
      bool bottom = (style_of(s) & 3) == CCS_BOTTOM;
      int top = (style_of(s) & CCS_NOPARENTALIGN) ? at.y : bottom ? pc.bottom - s.height : 0;
      SetWindowPos(s.hwnd, nullptr, 0, top, want_w, s.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Sent last, so the receiver sees the bar at its final size.
  if (changed) {
    NMHDR nm{s.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)), RBN_HEIGHTCHANGE};
    if (HWND target = notify_target(s))
      SendMessageA(target, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  }
}

}  // namespace w32::comctl::rebar
