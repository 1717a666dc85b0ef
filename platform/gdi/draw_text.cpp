/*
 * DrawTextA: text laid out in a rectangle: alignment, vertical centring of single lines,
 * word wrapping, tabs, mnemonic prefixes ("&File"), end ellipses and the size calculation
 * that dialogs and controls use to fit their text.
 */
#include <algorithm>

#include "gdi/fonts.h"
#include "gdi/raster.h"
#include "w32/kernel.h"
#include "w32/user_draw.h"

using namespace w32::gdi;

namespace {

// Draws or measures text in a rectangle. DrawTextA splits the decoded text into raw lines, strips
// the mnemonic markers, wraps and shortens where asked, and then either writes the size back for
// DT_CALCRECT or paints line by line. Line carries the text with its underline position through
// these steps, which have to move or drop the position when they cut the text. Layout supplies the
// widths to measuring and painting alike, so both agree on tabs and spacing.
struct Line {
  std::u32string text;
  int prefix = -1;  // index of the character to underline
};

struct Layout {
  FontInstance& font;
  int extra;
  int tab;  // tab stop spacing in pixels, 0 = tabs are not expanded

  int width(const std::u32string& s) const {
    int x = 0;
    for (char32_t c : s) {
      // A tab moves to the next stop, always forward: with tab = 40, x = 80 and x = 85 both become
      // 120.
      if (c == U'\t' && tab > 0)
        x = (x / tab + 1) * tab;
      else
        x += font.advance(c) + extra;
    }
    return x;
  }
  int offset_of(const std::u32string& s, size_t index) const { return width(s.substr(0, index)); }
};

// Removes the mnemonic markers: "&&" is a literal '&', "&x" underlines x.
Line strip_prefix(const std::u32string& s, bool keep) {
  Line line;
  if (keep) {
    line.text = s;
    return line;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'&' && i + 1 < s.size()) {
      ++i;
      // Taken before the character is appended, so it indexes the stripped text: "S&ave" becomes
      // "Save" with prefix 1. With several markers the last one wins.
      if (s[i] != U'&') line.prefix = static_cast<int>(line.text.size());
    } else if (s[i] == U'&') {
      continue;  // a trailing '&' shows nothing
    }
    line.text.push_back(s[i]);
  }
  return line;
}

// Greedy word wrap at blanks; a word wider than the rectangle stands alone on its line.
// Widths add up word by word, so a long text (a licence in an edit control) wraps in one pass.
std::vector<Line> wrap(const Line& in, const Layout& lay, int max_width) {
  std::vector<Line> out;
  const std::u32string& s = in.text;
  // Trims trailing blanks and rebases the underline position to the new line; a position outside
  // the kept part leaves the default -1.
  auto emit = [&](size_t start, size_t end) {
    size_t trimmed = end;
    while (trimmed > start && s[trimmed - 1] == U' ') --trimmed;
    Line line;
    line.text = s.substr(start, trimmed - start);
    if (in.prefix >= static_cast<int>(start) && in.prefix < static_cast<int>(trimmed))
      line.prefix = in.prefix - static_cast<int>(start);
    out.push_back(std::move(line));
  };
  size_t start = 0, end = 0;
  int width = 0;
  while (end < s.size()) {
    size_t word_end = end;
    while (word_end < s.size() && s[word_end] == U' ') ++word_end;
    size_t blanks_end = word_end;
    while (word_end < s.size() && s[word_end] != U' ') ++word_end;
    int blanks = lay.width(s.substr(end, blanks_end - end));
    int word = lay.width(s.substr(blanks_end, word_end - blanks_end));
    // The first word is taken whatever its width, since end > start fails; without that test an
    // over-wide one would emit an empty line before it. At a limit of 100, 60 + 5 + 40 = 105
    // breaks, and the new line starts with width 40.
    if (end > start && width + blanks + word > max_width) {
      emit(start, end);
      start = end = blanks_end;  // the blanks at a break belong to neither line
      width = word;
      end = word_end;
      continue;
    }
    width += blanks + word;
    end = word_end;
  }
  // Runs even for empty text, so a blank line keeps its height.
  emit(start, end);
  return out;
}

void add_ellipsis(Line& line, const Layout& lay, int max_width) {
  if (lay.width(line.text) <= max_width) return;
  const std::u32string dots = U"...";
  // Characters go from the end until the dots fit; if they never do, the dots stand alone.
  std::u32string t = line.text;
  while (!t.empty() && lay.width(t + dots) > max_width) t.pop_back();
  if (line.prefix >= static_cast<int>(t.size())) line.prefix = -1;
  line.text = t + dots;
}

}  // namespace

W32_API int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  if (!lprc || (!lpchText && cchText != 0)) return 0;
  // Held to the end, because the DC and the font cache behind font_of are shared.
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  FontInstance& font = font_of(*dc);
  const TEXTMETRICA& tm = font.metrics();
  int tab_chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
  if (tab_chars == 0) tab_chars = 8;
  Layout lay{font, dc->state.char_extra,
             (format & DT_EXPANDTABS) ? tab_chars * static_cast<int>(tm.tmAveCharWidth) : 0};
  // Has to follow the read of the count above: a count of 4 is 0x400, the same bit as DT_CALCRECT,
  // and would turn drawing into measuring.
  if (format & DT_TABSTOP) format &= ~0xFF00u;  // the tab count is not a set of flags

  std::u32string text = decode_text(lpchText, text_length(lpchText, cchText));
  bool single = format & DT_SINGLELINE;
  std::vector<std::u32string> raw;
  if (single) {
    std::u32string s;
    for (char32_t c : text)
      if (c != U'\r' && c != U'\n') s.push_back(c);
    raw.push_back(s);
  } else {
    std::u32string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\r' || text[i] == U'\n') {
        raw.push_back(cur);
        cur.clear();
        // CR LF counts as one break. Text ending in a break still yields an empty last line, which
        // adds to the height.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      } else {
        cur.push_back(text[i]);
      }
    }
    raw.push_back(cur);
  }

  int rect_width = lprc->right - lprc->left;
  std::vector<Line> lines;
  for (const auto& r : raw) {
    Line line = strip_prefix(r, format & DT_NOPREFIX);
    if ((format & DT_WORDBREAK) && !single) {
      for (auto& l : wrap(line, lay, rect_width)) lines.push_back(l);
    } else {
      lines.push_back(line);
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (auto& l : lines) add_ellipsis(l, lay, rect_width);

  int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int total = line_height * static_cast<int>(lines.size());
  int max_width = 0;
  for (const auto& l : lines) max_width = std::max(max_width, lay.width(l.text));

  int top = lprc->top;
  // In a 40-pixel rectangle a 16-pixel line moves down by 12; a line taller than the rectangle
  // gets a negative shift and overhangs both edges.
  if (single && (format & DT_VCENTER))
    top = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
  else if (single && (format & DT_BOTTOM))
    top = lprc->bottom - line_height;
  // A moved single line reports its bottom edge measured from the rectangle's top, 12 + 16 = 28 in
  // that case.
  int result = (format & (DT_VCENTER | DT_BOTTOM)) && single ? top + total - lprc->top : total;

  if (format & DT_CALCRECT) {
    lprc->right = lprc->left + max_width;
    lprc->bottom = lprc->top + total;
    return total;
  }

  Target t;
  open_target(*dc, t);
  if (t.empty()) return result;
  if (!(format & DT_NOCLIP)) t.clip = rects_intersect(t.clip, {t.to_surface(*lprc)});
  uint32_t color = t.pixel(dc->state.text);
  uint32_t bk = t.pixel(dc->state.bk);
  bool prefix_only = format & DT_PREFIXONLY;
  int y = top;
  for (const auto& l : lines) {
    int w = lay.width(l.text);
    int x = lprc->left;
    if (format & DT_CENTER)
      x = lprc->left + (rect_width - w) / 2;
    else if (format & DT_RIGHT)
      x = lprc->right - w;
    POINT o = t.to_surface(x, y);
    int baseline = o.y + tm.tmAscent;
    // Must precede the glyphs, which it would otherwise cover; it spans the text's own width and
    // tmHeight, not any external leading.
    if (dc->state.bk_mode == OPAQUE && !prefix_only && w > 0)
      fill_solid(t, RECT{o.x, o.y, o.x + w, o.y + tm.tmHeight}, bk);
    if (!prefix_only) {
      // Draw tab-separated pieces at their stops.
      size_t start = 0;
      // The loop ends when no further tab is found. offset_of counts the tab before start, so a
      // piece begins at its stop: with stops of 40 and an 8-pixel A, the B of "A\tB" lands at 40.
      while (start <= l.text.size()) {
        size_t tab = lay.tab > 0 ? l.text.find(U'\t', start) : std::u32string::npos;
        size_t end = tab == std::u32string::npos ? l.text.size() : tab;
        int px = o.x + lay.offset_of(l.text, start);
        draw_run(t, font, px, baseline, l.text.substr(start, end - start), nullptr, lay.extra,
                 color);
        if (tab == std::u32string::npos) break;
        start = tab + 1;
      }
    }
    // The underline spans the character's advance without the extra spacing, and is still drawn
    // under DT_PREFIXONLY, where the text itself is skipped.
    if (l.prefix >= 0 && !(format & DT_HIDEPREFIX)) {
      int ux = o.x + lay.offset_of(l.text, static_cast<size_t>(l.prefix));
      int uw = font.advance(l.text[static_cast<size_t>(l.prefix)]);
      int uy = baseline + font.underline_offset();
      Paint p;
      p.null = false;
      p.color = color;
      fill_rect(t, RECT{ux, uy, ux + uw, uy + font.line_thickness()}, p);
    }
    y += line_height;
  }
  return result;
}
