/*
 * The shared pieces of the standard controls; see control_support.h.
 */
#include "user/controls/control_support.h"

#include <algorithm>
#include <mutex>

#include "gdi/internal.h"
#include "kernel/internal.h"
#include "user/internal.h"
#include "user/paint_internal.h"
#include "user/window_manager.h"
#include "w32/user_draw.h"

namespace w32::controls {

// Sends synchronously: the parent's handler has run when this returns and may have destroyed the
// control, so a caller must check before touching its state again. WM_COMMAND carries only the low
// 16 bits of the id, so 0x10005 arrives as 5; the handle in lParam still tells the controls apart.
void notify_parent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH parent_brush(HWND control, HDC dc, UINT msg) {
  HWND parent = GetParent(control);
  HBRUSH b = nullptr;
  if (parent)
    b = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  // A brush from the parent ends the work here: the text and background colours its handler set on
  // the DC must stay as they are.
  if (b) return b;
  // What the platform's default window procedure answers.
  bool window_colours = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(window_colours ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window_colours ? COLOR_WINDOW : COLOR_3DFACE));
  // System colour brushes belong to the system and a parent's brush to the parent, so the caller
  // must not delete the result in either case.
  return GetSysColorBrush(window_colours ? COLOR_WINDOW : COLOR_3DFACE);
}

HFONT default_font() {
  return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

FontScope::FontScope(HDC dc, HFONT font) : dc_(dc), old_(nullptr) {
  // A null font selects the default one. The font must outlive this object, because it stays
  // selected until the destructor puts the old one back.
  old_ = SelectObject(dc_, font ? font : default_font());
}
FontScope::~FontScope() {
  if (old_) SelectObject(dc_, old_);
}

bool is_utf8(std::string_view s) {
  return w32::text::is_utf8(s);
}

// Keeps a memory DC with the font selected for as long as the object lives. The metrics are read
// once and the cached widths hold for this font alone, so a control whose font changes needs a new
// object. The font is not owned.
TextWidths::TextWidths(HFONT font) : font_(font ? font : default_font()) {
  dc_ = CreateCompatibleDC(nullptr);
  SelectObject(dc_, font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  height_ = tm.tmHeight;
  ascent_ = tm.tmAscent;
}

TextWidths::~TextWidths() {
  if (dc_) DeleteDC(dc_);
}

// The bytes of the character are the cache key, so the DC is asked only the first time each one is
// met.
int TextWidths::char_width(std::string_view ch) {
  std::string key(ch);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  SIZE sz{0, 0};
  GetTextExtentPoint32A(dc_, key.data(), static_cast<int>(key.size()), &sz);
  cache_.emplace(std::move(key), sz.cx);
  return sz.cx;
}

int TextWidths::width(std::string_view text) {
  if (text.empty()) return 0;
  // A text that is not UTF-8 as a whole reads byte by byte (the Western code page).
  bool utf8 = is_utf8(text);
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    // char_length gives at least 1 here because i is inside the text, so the loop always advances.
    size_t n = utf8 ? char_length(text, i) : 1;
    w += char_width(text.substr(i, n));
    i += n;
  }
  return w;
}

// Returns 0 only at or past the end. A stray continuation byte, a sequence cut off by the end or
// one with a bad continuation byte counts as 1, so callers can step through malformed text.
size_t TextWidths::char_length(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[pos]);
  size_t len = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 1;
  if (pos + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[pos + k]) & 0xC0) != 0x80) return 1;
  return len;
}

// Steps back over at most three continuation bytes, then accepts that start only if its character
// ends exactly at pos. For C3 A9 and pos 2 it returns 0; for 'a' followed by a stray A9 the
// character at 0 is one byte long, so it returns 1.
size_t TextWidths::prev_char(std::string_view s, size_t pos) {
  if (pos == 0) return 0;
  size_t p = pos - 1;
  size_t back = 0;
  while (p > 0 && back < 3 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) {
    --p;
    ++back;
  }
  return char_length(s, p) == pos - p ? p : pos - 1;
}

void fill_sys(HDC dc, const RECT& r, int sys_color) {
  FillRect(dc, &r, GetSysColorBrush(sys_color));
}

void fill_color(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

namespace {
// x1 is excluded, as FillRect leaves out the right and bottom edges; vline treats y1 the same way.
void hline(HDC dc, int x0, int x1, int y, int sys) {
  fill_sys(dc, RECT{x0, y, x1, y + 1}, sys);
}
void vline(HDC dc, int x, int y0, int y1, int sys) {
  fill_sys(dc, RECT{x, y0, x + 1, y1}, sys);
}
}  // namespace

RECT draw_button_face(HDC dc, RECT r, bool pushed, bool default_frame) {
  fill_sys(dc, r, COLOR_3DFACE);
  if (default_frame) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (pushed) {
    if (default_frame) {
      // The pushed default button: a single shadow line inside the black outline.
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
      // DrawEdge works on a copy, so r still holds the outer bounds when it is inset below.
      RECT e = r;
      DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
    }
  } else {
    RECT e = r;
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  }
  // The inset is 2 in every state, even for the single shadow line, so the content area keeps its
  // size when pushed. A 75 x 23 face returns 71 x 19, or 69 x 17 with the default frame.
  InflateRect(&r, -2, -2);
  return r;
}

void draw_arrow(HDC dc, const RECT& r, Arrow dir, bool enabled) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // A solid triangle, 4 rows for a 16-pixel button, scaled down for small ones.
  int rows = std::max(2, std::min((dir == Arrow::Up || dir == Arrow::Down ? w : h) / 4, 4));
  int cx = r.left + w / 2, cy = r.top + h / 2;
  // Row i reaches half = rows - 1 - i to each side of the centre. With four rows the lines are 7,
  // 5, 3 and 1 pixels long, starting at the base; for Down they run from cy - 2 to cy + 1.
  auto draw = [&](int ox, int oy, int sys) {
    for (int i = 0; i < rows; ++i) {
      int half = rows - 1 - i;
      switch (dir) {
        case Arrow::Down:
          hline(dc, cx - half + ox - 1, cx + half + ox, cy - rows / 2 + i + oy, sys);
          break;
        case Arrow::Up:
          hline(dc, cx - half + ox - 1, cx + half + ox, cy + rows / 2 - i + oy - 1, sys);
          break;
        case Arrow::Right:
          vline(dc, cx - rows / 2 + i + ox, cy - half + oy - 1, cy + half + oy, sys);
          break;
        case Arrow::Left:
          vline(dc, cx + rows / 2 - i + ox - 1, cy - half + oy - 1, cy + half + oy, sys);
          break;
      }
    }
  };
  // The highlight copy goes first, one pixel down and right, so that the shadow-coloured arrow
  // covers it and leaves only an embossed rim.
  if (!enabled) draw(1, 1, COLOR_3DHILIGHT);
  draw(0, 0, enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW);
}

void draw_check_box(HDC dc, int x, int y, UINT state, bool pushed, bool enabled) {
  RECT box{x, y, x + 13, y + 13};
  RECT e = box;
  DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  // The 9 x 9 area inside the two-pixel edge.
  RECT in{x + 2, y + 2, x + 11, y + 11};
  bool grey_inside = pushed || !enabled || state == BST_INDETERMINATE;
  fill_sys(dc, in, grey_inside ? COLOR_3DFACE : COLOR_WINDOW);
  if (state == BST_CHECKED || state == BST_INDETERMINATE) {
    // An indeterminate box shows the same mark as a checked one, but in shadow colour on the grey
    // inside.
    int ink = (!enabled || state == BST_INDETERMINATE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
    // The classic check mark: 7 columns, 3 pixels tall each, falling then rising.
    static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
    // Column 0 covers y + 5 to y + 7, column 2 the lowest part, y + 7 to y + 9, and column 6 ends
    // at y + 3 to y + 5, which leaves a one-pixel margin inside the edge.
    for (int i = 0; i < 7; ++i) vline(dc, x + 3 + i, y + 3 + kDrop[i], y + 6 + kDrop[i], ink);
  }
}

void draw_radio_button(HDC dc, int x, int y, bool checked, bool pushed, bool enabled) {
  // The 12 x 12 classic radio button, row by row: s = shadow, d = dark shadow, h = highlight,
  // l = light, w = inside, . = nothing.
  static const char* kRows[12] = {
      "....ssss....", "..ssddddss..", ".sdd....ddh.", ".sd......lh.",
      "sd........lh", "sd........lh", "sd........lh", "sd........lh",
      ".sl......lh.", ".hll....llh.", "..hhllllhh..", "....hhhh....",
  };
  int inside = (pushed || !enabled) ? COLOR_3DFACE : COLOR_WINDOW;
  for (int r = 0; r < 12; ++r) {
    const char* row = kRows[r];
    // Fill the inside span of the row first.
    int first = -1, last = -1;
    for (int c = 0; c < 12; ++c)
      if (row[c] != '.') {
        if (first < 0) first = c;
        last = c;
      }
    // The span between the outermost marked pixels is filled before the ring is drawn over it, so
    // the '.' cells inside keep this colour. The first and last rows hold only ring pixels and
    // need no fill.
    if (r > 0 && r < 11 && first >= 0) hline(dc, x + first, x + last + 1, y + r, inside);
    for (int c = 0; c < 12; ++c) {
      int sys = -1;
      switch (row[c]) {
        case 's':
          sys = COLOR_3DSHADOW;
          break;
        case 'd':
          sys = COLOR_3DDKSHADOW;
          break;
        case 'h':
          sys = COLOR_3DHILIGHT;
          break;
        case 'l':
          sys = COLOR_3DFACE;
          break;
      }
      if (sys >= 0) fill_sys(dc, RECT{x + c, y + r, x + c + 1, y + r + 1}, sys);
    }
  }
  if (checked) {
    int ink = enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW;
    // Two crossing bars, 2 x 4 and 4 x 2, make a 4 x 4 dot without its corners.
    fill_sys(dc, RECT{x + 5, y + 4, x + 7, y + 8}, ink);
    fill_sys(dc, RECT{x + 4, y + 5, x + 8, y + 7}, ink);
  }
}

void draw_focus(HDC dc, const RECT& r) {
  DrawFocusRect(dc, &r);
}

// The first marked character wins, and a lone "&" at the very end stays in the text. "&Save &&
// E&xit" gives "Save & Exit" and 'S'. draw_label parses markers by the same rules, so a change
// here belongs there too.
std::string strip_mnemonic(std::string_view text, char* mnemonic) {
  std::string out;
  if (mnemonic) *mnemonic = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && mnemonic && !*mnemonic) *mnemonic = text[i];
    }
    out.push_back(text[i]);
  }
  return out;
}

int draw_label(HDC dc, std::string_view text, RECT r, UINT fmt, bool enabled, COLORREF color) {
  std::string shown(text);
  // Byte offset in the stripped text, not in the original: "Sa&ve" becomes "Save" with 2.
  int underline_at = -1;
  if (!(fmt & DT_NOPREFIX)) {
    shown.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && i + 1 < text.size()) {
        ++i;
        if (text[i] != '&' && underline_at < 0) underline_at = static_cast<int>(shown.size());
      }
      shown.push_back(text[i]);
    }
  }
  // The markers are already gone; without this flag DrawTextA would take the "&" left from "&&"
  // for a new marker.
  fmt |= DT_NOPREFIX;
  int old_mode = SetBkMode(dc, TRANSPARENT);
  auto draw_at = [&](int dx, int dy, COLORREF c) {
    RECT rr = r;
    OffsetRect(&rr, dx, dy);
    SetTextColor(dc, c);
    return DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &rr, fmt);
  };
  // The embossed look needs the highlight drawn first, with the grey text on top of it.
  if (!enabled) draw_at(1, 1, GetSysColor(COLOR_3DHILIGHT));
  COLORREF ink = enabled ? color : GetSysColor(COLOR_GRAYTEXT);
  int h = draw_at(0, 0, ink);
  // The underline of a single-line label's mnemonic; several lines go without one.
  if (underline_at >= 0 && shown.find('\n') == std::string::npos) {
    // Measures the line without the alignment flags, then works out below where DrawTextA placed
    // it. A line wider than r gets no underline.
    RECT calc = r;
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &calc,
              (fmt & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    int line_width = calc.right - calc.left;
    if (line_width <= r.right - r.left) {
      SIZE before{0, 0}, ch{0, 0};
      GetTextExtentPoint32A(dc, shown.c_str(), underline_at, &before);
      size_t n = TextWidths::char_length(shown, static_cast<size_t>(underline_at));
      GetTextExtentPoint32A(dc, shown.c_str() + underline_at, static_cast<int>(n), &ch);
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      int x = r.left;
      // In a 100-pixel rectangle a 40-pixel line starts 30 pixels in.
      if (fmt & DT_CENTER) x = r.left + ((r.right - r.left) - line_width) / 2;
      if (fmt & DT_RIGHT) x = r.right - line_width;
      int y = r.top;
      if ((fmt & DT_SINGLELINE) && (fmt & DT_VCENTER))
        y = r.top + ((r.bottom - r.top) - tm.tmHeight) / 2;
      if ((fmt & DT_SINGLELINE) && (fmt & DT_BOTTOM)) y = r.bottom - tm.tmHeight;
      // Leaves one row free below the baseline. With a 23-pixel rectangle at 0, height 16 and
      // ascent 13, centred text starts at 3 and the underline lies in row 17.
      int uy = y + tm.tmAscent + 1;
      RECT u{x + before.cx, uy, x + before.cx + ch.cx, uy + 1};
      fill_color(dc, u, ink);
    }
  }
  SetBkMode(dc, old_mode);
  return h;
}

// Takes client coordinates and adds the client origin to reach surface coordinates. Does nothing
// when the window or its surface is not found.
void make_see_through(HWND control, const RECT& r) {
  auto w = w32::user::find(control);
  auto s = w32::user::window_surface(control);
  if (!w || !s) return;
  RECT client = w->client;
  COLORREF face = GetSysColor(COLOR_3DFACE);
  // The top byte marks the pixel as showing the parent; the rest is what it shows meanwhile.
  uint32_t pixel = 0x01000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  // The surface lock covers both the flag and the pixels.
  std::lock_guard<std::recursive_mutex> g(gdi::surface_mutex());
  s->see_through = true;
  // Clipped to the surface and the client area, so that no write lands outside the rows or on the
  // window's border.
  int x0 = std::max<LONG>(0, client.left + r.left),
      x1 = std::min<LONG>(s->width, client.left + r.right);
  int y0 = std::max<LONG>(0, client.top + r.top),
      y1 = std::min<LONG>(s->height, client.top + r.bottom);
  x1 = std::min<int>(x1, client.right);
  y1 = std::min<int>(y1, client.bottom);
  // max(x0, x1) turns a rectangle clipped to nothing into an empty range instead of a reversed
  // one.
  for (int y = y0; y < y1; ++y) std::fill(s->row(y) + x0, s->row(y) + std::max(x0, x1), pixel);
}

// A control that uses state_of needs extra to be at least kStateBytes, since its pointer lives at
// offset 0 of the extra bytes. The background brush stays null, which leaves erasing to the
// control's own procedure.
void register_control_class(const char* name, WNDPROC proc, UINT style, int extra, LPCSTR cursor) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.lpszClassName = name;
  w32::user::register_system_class(wc);
}

}  // namespace w32::controls
