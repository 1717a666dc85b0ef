/*
 * The "Edit" class: single-line edits (scrolling sideways with ES_AUTOHSCROLL, refusing text
 * that does not fit without it) and multi-line edits (word-wrapped, with a vertical scroll
 * bar), with the caret, the selection, keyboard and mouse editing, one level of undo, the text
 * limit and the notifications (EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT,
 * EN_VSCROLL).
 *
 * Offsets are the A functions' bytes, as on the platform; the caret steps over a UTF-8
 * sequence as one character when the text is UTF-8. Line breaks are "\r\n" (a lone "\n" or
 * "\r" breaks a line too, rather than showing as a box). As on the platform, WM_SETTEXT sends
 * EN_CHANGE for a single-line edit and not for a multi-line one.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "kernel/internal.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "user/controls/scroll_bars.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::controls {
namespace {

// Limits count bytes and bind only edits made with by_user set. Text set through WM_SETTEXT or
// EM_REPLACESEL may be longer.
constexpr size_t kDefaultLimit = 32767;
// Stored when EM_LIMITTEXT passes zero.
constexpr size_t kNoLimit = 0x7FFFFFFE;

// The text a cut or copy left, for paste within this process.
std::string& clipboard() {
  // Allocated once and never freed, so it stays valid during static destruction at exit. Every
  // edit in the process shares this one string.
  static auto* c = new std::string;
  return *c;
}

// One displayed line, as byte offsets into text_. The gap between end and next holds what is not
// drawn: a line break, or the blanks at a wrap. With room for three equal-width characters, "ab
// cd" gives {0, 2, 3} and {3, 5, 5}.
struct Line {
  size_t start = 0, end = 0;  // the visible characters
  size_t next = 0;            // where the following line starts
};

// Holds the text and view state of one window. Messages enter through handle(). Edits go through
// replace_selection(), set_text() or undo, which update text_ and then call changed() to rebuild
// lines_, scroll, repaint and notify. lines_ is derived from text_, the font, the style and the
// format width, so a change to any of these needs layout() before code indexes lines_. After
// layout() it holds at least one line.
class Edit {
 public:
  explicit Edit(HWND h) : h_(h) {}

  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

 private:
  // Read from the window on each call, so a style changed by EM_SETREADONLY or by the program
  // takes effect without a cached flag to refresh.
  DWORD style() const { return static_cast<DWORD>(GetWindowLongA(h_, GWL_STYLE)); }
  bool multiline() const { return (style() & ES_MULTILINE) != 0; }
  bool readonly() const { return (style() & ES_READONLY) != 0; }
  // caret_ is the moving end of the selection and anchor_ the fixed one. Either may be the
  // smaller, and equal values mean no selection.
  size_t sel_start() const { return std::min(caret_, anchor_); }
  size_t sel_end() const { return std::max(caret_, anchor_); }
  TextWidths& widths() {
    // Built on first use for the current font. WM_SETFONT drops it so that the next measurement
    // uses the new font.
    if (!widths_) widths_ = std::make_unique<TextWidths>(font_);
    return *widths_;
  }
  // At least 1, because callers divide by it.
  int line_height() { return std::max(1, widths().height()); }

  RECT format_rect();
  std::string shown(size_t from, size_t to) const;
  int text_width(size_t from, size_t to) { return widths().width(shown(from, to)); }
  void layout();
  size_t line_of(size_t pos) const;
  int visible_lines();
  POINT pos_of(size_t offset);
  size_t offset_at(POINT p);
  size_t snap(size_t pos) const;
  size_t next_char(size_t pos) const;
  size_t prev_char(size_t pos) const;
  size_t word_left(size_t pos) const;
  size_t word_right(size_t pos) const;

  void notify(WORD code) { notify_parent(h_, code); }
  void changed(bool send_change);
  void update_scroll_bar();
  void scroll_to_caret();
  void scroll_lines(int delta);
  void move_caret(size_t pos, bool extend);
  bool replace_selection(std::string text, bool by_user, bool can_undo);
  void set_text(const char* text);
  void key_down(WPARAM vk);
  void char_typed(unsigned char c);
  void paint();
  void draw_line(HDC dc, const RECT& fr, int y, size_t from, size_t to, int x0, bool show_sel);

  HWND h_;
  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
  // In bytes, not characters.
  size_t limit_ = kDefaultLimit;
  int scroll_x_ = 0;
  // Index into lines_ of the first line shown; stays 0 in a single-line edit.
  int top_line_ = 0;
  std::vector<Line> lines_;
  HFONT font_ = nullptr;
  std::unique_ptr<TextWidths> widths_;
  bool focused_ = false;
  bool selecting_ = false;
  bool modified_ = false;
  // Zero shows the real text; any other value is drawn in place of each byte.
  char password_ = 0;
  // The whole text before the last undoable edit, not a difference. It is meaningful only while
  // can_undo_ is set.
  std::string undo_text_;
  size_t undo_caret_ = 0;
  bool can_undo_ = false;
  int margin_left_ = 1, margin_right_ = 1;
  // The x position that Up, Down and the page keys aim for, so that passing through a short line
  // does not lose the column. -1 means none is remembered; horizontal moves, clicks and edits
  // reset it.
  int desired_x_ = -1;
};

// Returns the area for text in client coordinates. A single-line edit gets a band one line high,
// centred vertically: a client 30 high with a line height of 16 gives top 7 and bottom 23. A
// multi-line edit keeps the full client height.
RECT Edit::format_rect() {
  RECT c;
  GetClientRect(h_, &c);
  c.left += margin_left_;
  c.right -= margin_right_;
  // Margins wider than the window would otherwise give a negative width to the wrapping and
  // scrolling arithmetic.
  if (c.right < c.left) c.right = c.left;
  if (!multiline()) {
    int lh = line_height();
    int top = std::max<LONG>(0, (c.bottom - c.top - lh) / 2);
    c.top = top;
    c.bottom = top + lh;
  }
  return c;
}

// Returns the text as drawn and measured. Each byte maps to exactly one byte, either a mask
// character or a blank for a control character, so offsets into the result match offsets into
// text_. A tab therefore takes the width of one blank.
std::string Edit::shown(size_t from, size_t to) const {
  from = std::min(from, text_.size());
  // Out-of-range offsets shrink to an empty range, which keeps substr from throwing.
  to = std::clamp(to, from, text_.size());
  if (password_) return std::string(to - from, password_);
  std::string s = text_.substr(from, to - from);
  for (char& ch : s)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  return s;
}

// Rebuilds lines_ from text_. The outer loop takes one paragraph per pass, and the inner loop cuts
// a paragraph into wrapped lines. The starts come out in ascending order, which line_of() depends
// on.
void Edit::layout() {
  lines_.clear();
  if (!multiline()) {
    // A single-line edit is one line over the whole text, so code that indexes lines_ works for
    // both kinds.
    lines_.push_back(Line{0, text_.size(), text_.size()});
    return;
  }
  RECT fr = format_rect();
  int width = fr.right - fr.left;
  bool wrap = !(style() & ES_AUTOHSCROLL);
  size_t i = 0;
  for (;;) {
    // One paragraph: up to the next break.
    size_t brk = text_.find_first_of("\r\n", i);
    size_t para_end = brk == std::string::npos ? text_.size() : brk;
    size_t after = para_end;
    if (brk != std::string::npos) {
      after = brk + 1;
      // "\r\n" counts as one break. Stepping over only the "\r" would make the "\n" start an extra
      // empty line.
      if (text_[brk] == '\r' && brk + 1 < text_.size() && text_[brk + 1] == '\n') after = brk + 2;
    }
    size_t start = i;
    while (wrap && start < para_end) {
      // The longest run that fits, broken after a blank where possible.
      int w = 0;
      size_t p = start, last_blank = std::string::npos;
      while (p < para_end) {
        size_t n = TextWidths::char_length(text_, p);
        int cw = widths().width(shown(p, p + n));
        // The p > start test accepts one character even when it is wider than the window. Without
        // it the cut could equal start and the loop would never advance.
        if (w + cw > width && p > start) break;
        w += cw;
        if (text_[p] == ' ' || text_[p] == '\t') last_blank = p;
        p += n;
      }
      // The rest of the paragraph fits, so the push after this loop adds it together with its line
      // break.
      if (p >= para_end) break;
      // Cut after the last blank that fitted. A word longer than the line has no blank to use and
      // is split at p.
      size_t cut = last_blank != std::string::npos && last_blank >= start ? last_blank + 1 : p;
      // Blanks at the wrap belong to this line but are left out of its visible part, so they do
      // not count in its width.
      size_t vis = cut;
      while (vis > start && (text_[vis - 1] == ' ' || text_[vis - 1] == '\t')) --vis;
      lines_.push_back(Line{start, vis, cut});
      start = cut;
    }
    lines_.push_back(Line{start, para_end, after});
    if (brk == std::string::npos) break;
    i = after;
    // Text that ends in a break gets an empty last line for the caret to stand on: "a\r\n" gives
    // {0, 1, 3} and {3, 3, 3}.
    if (i >= text_.size()) {
      lines_.push_back(Line{i, i, i});
      break;
    }
  }
}

// Finds the last line whose start is not beyond pos. An offset inside a line break or the hidden
// blanks of a wrap belongs to the line before it, while an offset equal to a line's start belongs
// to that line.
size_t Edit::line_of(size_t pos) const {
  for (size_t k = 0; k + 1 < lines_.size(); ++k)
    if (pos < lines_[k + 1].start) return k;
  return lines_.empty() ? 0 : lines_.size() - 1;
}

// Counts whole lines only and is at least 1, so paging always asks for some movement even in a
// very low window.
int Edit::visible_lines() {
  RECT fr = format_rect();
  return std::max(1, static_cast<int>((fr.bottom - fr.top) / line_height()));
}

POINT Edit::pos_of(size_t offset) {
  RECT fr = format_rect();
  if (!multiline()) {
    int x0 = fr.left - scroll_x_;
    int total = text_width(0, text_.size());
    int room = fr.right - fr.left;
    // Alignment applies only while the text is narrower than the window. Longer text is placed by
    // scroll_x_ alone.
    if (total < room) {
      if (style() & ES_CENTER) x0 = fr.left + (room - total) / 2;
      if (style() & ES_RIGHT) x0 = fr.right - total;
    }
    return POINT{x0 + text_width(0, offset), fr.top};
  }
  size_t k = line_of(offset);
  const Line& l = lines_[k];
  // An offset in the hidden blanks or the break is placed at the end of the visible text.
  size_t upto = std::min(offset, l.end);
  return POINT{fr.left - scroll_x_ + text_width(l.start, upto),
               fr.top + (static_cast<int>(k) - top_line_) * line_height()};
}

// Maps a point to the nearest gap between characters. Points outside the text give the nearest
// line and its start or end, so a drag that leaves the window still yields a valid offset. A
// single-line edit ignores p.y.
size_t Edit::offset_at(POINT p) {
  RECT fr = format_rect();
  const Line* l = &lines_[0];
  if (multiline()) {
    int k = top_line_ + (p.y - fr.top) / line_height();
    if (p.y < fr.top) k = top_line_ - 1;
    k = std::clamp(k, 0, static_cast<int>(lines_.size()) - 1);
    l = &lines_[static_cast<size_t>(k)];
  }
  int x = pos_of(l->start).x;
  size_t best = l->start;
  for (size_t q = l->start; q < l->end;) {
    size_t n = TextWidths::char_length(text_, q);
    int cw = text_width(q, q + n);
    // The middle of a character decides the side. For one 8 wide starting at x 20, a click at 23
    // lands before it and one at 24 after it.
    if (p.x < x + cw / 2) return q;
    x += cw;
    q += n;
    best = q;
  }
  return best;
}

// Moves an offset back to a place where the caret may stand. In "a\r\nb", offset 2 lies between
// the two break bytes and becomes 1.
size_t Edit::snap(size_t pos) const {
  pos = std::min(pos, text_.size());
  // is_utf8 takes the whole text, so it is tested last and runs only when the byte at pos looks
  // like a continuation byte.
  while (pos > 0 && pos < text_.size() && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80 &&
         is_utf8(text_))
    --pos;
  // Never inside a "\r\n" pair.
  if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
  return pos;
}

size_t Edit::next_char(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + (is_utf8(text_) ? TextWidths::char_length(text_, pos) : 1);
}

size_t Edit::prev_char(size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  return is_utf8(text_) ? TextWidths::prev_char(text_, pos) : pos - 1;
}

// Cuts a text to at most n bytes without splitting a UTF-8 sequence.
void truncate_whole(std::string& s, size_t n) {
  s.resize(w32::text::whole_characters(s, n));
}

// Punctuation and all bytes from 0x80 up count as word characters, so a word move cannot stop
// inside a UTF-8 sequence.
bool is_word(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Skips blanks first and then the word before them, landing on a word's start. In "foo bar",
// offset 7 goes to 4, and 4 goes to 0.
size_t Edit::word_left(size_t pos) const {
  while (pos > 0 && !is_word(text_[pos - 1])) --pos;
  while (pos > 0 && is_word(text_[pos - 1])) --pos;
  return pos;
}

// Skips the rest of the word and then the blanks after it, so in "foo bar" offset 0 goes to 4, the
// start of the next word.
size_t Edit::word_right(size_t pos) const {
  while (pos < text_.size() && is_word(text_[pos])) ++pos;
  while (pos < text_.size() && !is_word(text_[pos])) ++pos;
  return pos;
}

// The page size makes the bar stop where scroll_lines() does. With 100 lines and 10 visible, the
// range is 0 to 99 and the last thumb position is 99 - 10 + 1 = 90.
void Edit::update_scroll_bar() {
  if (!multiline() || !(style() & WS_VSCROLL)) return;
  SCROLLINFO si{sizeof si,
                SIF_RANGE | SIF_PAGE | SIF_POS,
                0,
                std::max(0, static_cast<int>(lines_.size()) - 1),
                static_cast<UINT>(visible_lines()),
                top_line_,
                0};
  SetScrollInfo(h_, SB_VERT, &si, TRUE);
}

void Edit::scroll_to_caret() {
  RECT fr = format_rect();
  if (!multiline()) {
    int room = fr.right - fr.left;
    int cx = text_width(0, caret_);
    int total = text_width(0, text_.size());
    if (total <= room) {
      scroll_x_ = 0;
    } else if (cx - scroll_x_ > room) {
      // Jumps a third of the width beyond the caret, so typing does not scroll at every character.
      // With total 300, room 100 and the caret at 150, scroll_x_ becomes 83 and the caret shows at
      // 67. The other bound stops at the end of the text, plus one pixel for the caret.
      scroll_x_ = std::min(total - room + 1, cx - room + room / 3);
    } else if (cx < scroll_x_) {
      scroll_x_ = std::max(0, cx - room / 3);
    }
    // Deleting text can leave the old scroll position past the new end, even when the caret itself
    // is in view.
    scroll_x_ = std::clamp(scroll_x_, 0, std::max(0, total - room + 1));
    return;
  }
  int k = static_cast<int>(line_of(caret_));
  int vis = visible_lines();
  int old = top_line_;
  if (k < top_line_) top_line_ = k;
  if (k >= top_line_ + vis) top_line_ = k - vis + 1;
  if (old != top_line_) {
    update_scroll_bar();
    notify(EN_VSCROLL);
  }
  if (style() & ES_AUTOHSCROLL) {
    int room = fr.right - fr.left;
    int cx = text_width(lines_[static_cast<size_t>(k)].start, caret_);
    if (cx - scroll_x_ > room) scroll_x_ = cx - room + room / 3;
    if (cx < scroll_x_) scroll_x_ = std::max(0, cx - room / 3);
  }
}

// Moves the view and leaves the caret alone; positive values go toward the end. The result is
// clamped, so callers may pass oversized steps. Nothing is repainted or notified when the view
// cannot move.
void Edit::scroll_lines(int delta) {
  int vis = visible_lines();
  int max_top = std::max(0, static_cast<int>(lines_.size()) - vis);
  int next = std::clamp(top_line_ + delta, 0, max_top);
  if (next == top_line_) return;
  top_line_ = next;
  update_scroll_bar();
  InvalidateRect(h_, nullptr, TRUE);
  notify(EN_VSCROLL);
}

// Keeps anchor_ when extend is set, which grows or shrinks the selection. It leaves desired_x_
// alone, so callers making a horizontal move reset that themselves.
void Edit::move_caret(size_t pos, bool extend) {
  caret_ = snap(pos);
  if (!extend) anchor_ = caret_;
  scroll_to_caret();
  InvalidateRect(h_, nullptr, TRUE);
}

// Run after text_ and the caret have been updated. layout() has to come first because the
// scrolling steps read lines_. EN_UPDATE goes out before the repaint is requested and EN_CHANGE
// after it.
void Edit::changed(bool send_change) {
  layout();
  // Fewer lines may remain than before, so the top line is pulled back to one that exists.
  if (top_line_ > 0 && top_line_ >= static_cast<int>(lines_.size()))
    top_line_ = std::max(0, static_cast<int>(lines_.size()) - 1);
  scroll_to_caret();
  update_scroll_bar();
  if (send_change) notify(EN_UPDATE);
  InvalidateRect(h_, nullptr, TRUE);
  if (send_change && IsWindow(h_)) notify(EN_CHANGE);
}

// The shared path for typing, deleting, pasting and EM_REPLACESEL; an empty string deletes the
// selection. by_user turns on the text limit and the width test. Returns false, with the text
// unchanged, when the input is refused.
bool Edit::replace_selection(std::string ins, bool by_user, bool can_undo) {
  if (!multiline()) {
    // A single-line edit keeps only what precedes the first break, so pasting "a\r\nb" inserts
    // "a".
    size_t brk = ins.find_first_of("\r\n");
    if (brk != std::string::npos) ins.resize(brk);
  }
  DWORD st = style();
  if (st & ES_UPPERCASE)
    for (char& c : ins) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (st & ES_LOWERCASE)
    for (char& c : ins) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t a = sel_start(), b = sel_end();
  if (by_user) {
    // The selected bytes are about to go, so they count as free. With limit 10, 8 bytes of text
    // and 3 selected, 5 remain and room is 5. Comparing first avoids unsigned wraparound when the
    // text already exceeds the limit.
    size_t room = limit_ > text_.size() - (b - a) ? limit_ - (text_.size() - (b - a)) : 0;
    if (ins.size() > room) {
      truncate_whole(ins, room);
      if (ins.empty()) {
        notify(EN_MAXTEXT);
        return false;
      }
    }
  }
  // Built separately so that the width test below can refuse it before text_ or the undo state
  // changes.
  std::string next = text_.substr(0, a) + ins + text_.substr(b);
  if (by_user && !multiline() && !(st & ES_AUTOHSCROLL)) {
    RECT fr = format_rect();
    // A password is measured by its mask characters, since those are what is drawn.
    if (widths().width(password_ ? std::string(next.size(), password_) : next) >
        fr.right - fr.left) {
      notify(EN_MAXTEXT);
      return false;
    }
  }
  if (can_undo) {
    undo_text_ = text_;
    undo_caret_ = caret_;
    can_undo_ = true;
  }
  text_ = std::move(next);
  caret_ = anchor_ = a + ins.size();
  modified_ = true;
  desired_x_ = -1;
  // Passes the new text to the default procedure, so that the window text the system holds stays
  // equal to text_. It goes straight there, not through WM_SETTEXT on this window, which would
  // reset the caret and undo.
  DefWindowProcA(h_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  changed(true);
  return true;
}

// Replaces everything and starts afresh: caret at 0, no undo and not modified. A null pointer
// gives empty text.
void Edit::set_text(const char* text) {
  text_ = text ? text : "";
  caret_ = anchor_ = 0;
  scroll_x_ = 0;
  top_line_ = 0;
  modified_ = false;
  can_undo_ = false;
  desired_x_ = -1;
  DefWindowProcA(h_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  changed(!multiline());
}

void Edit::key_down(WPARAM vk) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Moves the caret by a number of lines toward desired_x_. The target line is scrolled into view
  // first, and target.y is then recomputed because top_line_ has changed.
  auto vertical = [&](int lines) {
    if (!multiline()) return;
    if (desired_x_ < 0) desired_x_ = pos_of(caret_).x;
    int k = static_cast<int>(line_of(caret_)) + lines;
    k = std::clamp(k, 0, static_cast<int>(lines_.size()) - 1);
    POINT target{desired_x_, format_rect().top + (k - top_line_) * line_height()};
    int keep = desired_x_;
    if (k < top_line_ || k >= top_line_ + visible_lines()) {
      scroll_lines(k < top_line_ ? k - top_line_ : k - (top_line_ + visible_lines() - 1));
      target.y = format_rect().top + (k - top_line_) * line_height();
    }
    move_caret(offset_at(target), shift);
    // Scrolling notifies the parent, which may send messages back that reset desired_x_, so the
    // remembered column is restored.
    desired_x_ = keep;
  };
  switch (vk) {
    case VK_LEFT:
      desired_x_ = -1;
      // With a selection and no Shift, Left only collapses it to its start and does not step
      // further. Right does the same toward the end.
      if (!shift && caret_ != anchor_)
        move_caret(sel_start(), false);
      else
        move_caret(ctrl ? word_left(caret_) : prev_char(caret_), shift);
      break;
    case VK_RIGHT:
      desired_x_ = -1;
      if (!shift && caret_ != anchor_)
        move_caret(sel_end(), false);
      else
        move_caret(ctrl ? word_right(caret_) : next_char(caret_), shift);
      break;
    case VK_HOME:
      desired_x_ = -1;
      move_caret(ctrl || !multiline() ? 0 : lines_[line_of(caret_)].start, shift);
      break;
    case VK_END:
      desired_x_ = -1;
      move_caret(ctrl || !multiline() ? text_.size() : lines_[line_of(caret_)].end, shift);
      break;
    case VK_UP:
      vertical(-1);
      break;
    case VK_DOWN:
      vertical(1);
      break;
    case VK_PRIOR:
      vertical(-visible_lines());
      break;
    case VK_NEXT:
      vertical(visible_lines());
      break;
    case VK_DELETE:
      if (readonly()) break;
      if (shift) {
        // Sent as a message so that a procedure subclassing this window also sees the cut.
        SendMessageA(h_, WM_CUT, 0, 0);
      } else if (caret_ != anchor_) {
        replace_selection("", true, true);
      } else if (caret_ < text_.size()) {
        // Selects the next character so that the shared path deletes it. A "\r\n" pair goes as
        // one.
        anchor_ = next_char(caret_);
        replace_selection("", true, true);
      }
      break;
    case VK_INSERT:
      if (ctrl) SendMessageA(h_, WM_COPY, 0, 0);
      if (shift) SendMessageA(h_, WM_PASTE, 0, 0);
      break;
  }
}

void Edit::char_typed(unsigned char c) {
  switch (c) {
    // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control characters. They precede the
    // read-only test because copying must still work there; the paste and cut handlers test for
    // read-only themselves.
    case 0x03:
      SendMessageA(h_, WM_COPY, 0, 0);
      return;
    case 0x16:
      SendMessageA(h_, WM_PASTE, 0, 0);
      return;
    case 0x18:
      SendMessageA(h_, WM_CUT, 0, 0);
      return;
    case 0x1A:
      SendMessageA(h_, WM_UNDO, 0, 0);
      return;
  }
  if (readonly()) return;
  if (c == '\b') {
    if (caret_ == anchor_) {
      if (caret_ == 0) return;
      anchor_ = prev_char(caret_);
    }
    replace_selection("", true, true);
    return;
  }
  if (c == '\r' || c == '\n') {
    if (multiline()) replace_selection("\r\n", true, true);
    return;
  }
  if (c == '\t') {
    if (multiline()) replace_selection("\t", true, true);
    return;
  }
  if (c < 0x20) return;
  // Filters typed characters only; pasted text does not pass through here.
  if ((style() & ES_NUMBER) && !std::isdigit(c)) {
    MessageBeep(0);
    return;
  }
  replace_selection(std::string(1, static_cast<char>(c)), true, true);
}

// Draws a line as up to three runs: before, inside and after the selection. The selection is
// clamped to the line, so one that lies wholly outside leaves the middle run empty. With show_sel
// off, a and b both equal to and the first run covers everything.
void Edit::draw_line(HDC dc, const RECT& fr, int y, size_t from, size_t to, int x0, bool show_sel) {
  size_t a = show_sel ? std::clamp(sel_start(), from, to) : to;
  size_t b = show_sel ? std::clamp(sel_end(), from, to) : to;
  COLORREF ink = GetTextColor(dc);
  int x = x0;
  auto run = [&](size_t p, size_t q, bool selected) {
    if (q <= p) return;
    std::string s = shown(p, q);
    int w = widths().width(s);
    if (selected) {
      RECT hr{x, y, x + w, y + line_height()};
      fill_sys(dc, hr, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, ink);
    }
    if (x < fr.right && x + w > fr.left) TextOutA(dc, x, y, s.c_str(), static_cast<int>(s.size()));
    // Advances even when the run was not drawn, because the next run starts where this one ends.
    x += w;
  };
  run(from, a, false);
  run(a, b, true);
  run(b, to, false);
  // The next line's call reads its ink from the DC, so the highlight colour must not remain there.
  SetTextColor(dc, ink);
}

void Edit::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h_, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(h_, &client);
  bool enabled = IsWindowEnabled(h_);
  // A read-only or disabled edit asks the parent for its static colours instead of the edit ones.
  HBRUSH bg = parent_brush(h_, dc, (readonly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, bg);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  FontScope fs(dc, font_);
  RECT fr = format_rect();
  int saved = SaveDC(dc);
  // A single-line edit clips to the full client height, while the sides still respect the margins.
  IntersectClipRect(dc, fr.left, multiline() ? fr.top : 0, fr.right,
                    multiline() ? fr.bottom : client.bottom);
  bool show_sel = (focused_ || (style() & ES_NOHIDESEL)) && caret_ != anchor_;
  int lh = line_height();
  if (!multiline()) {
    POINT o = pos_of(0);
    draw_line(dc, fr, fr.top, 0, text_.size(), o.x, show_sel);
  } else {
    // One extra line covers the partly visible one at the bottom.
    int vis = visible_lines() + 1;
    for (int k = top_line_; k < static_cast<int>(lines_.size()) && k < top_line_ + vis; ++k) {
      const Line& l = lines_[static_cast<size_t>(k)];
      int x0 = fr.left - scroll_x_;
      int lw = text_width(l.start, l.end);
      int room = fr.right - fr.left;
      if (lw < room && (style() & ES_CENTER)) x0 = fr.left + (room - lw) / 2;
      if (lw < room && (style() & ES_RIGHT)) x0 = fr.right - lw;
      draw_line(dc, fr, fr.top + (k - top_line_) * lh, l.start, l.end, x0, show_sel);
    }
  }
  // Lifts the clipping before the caret is drawn; at the right edge, p.x equals fr.right, which
  // the clip region excludes.
  RestoreDC(dc, saved);
  if (focused_) {
    POINT p = pos_of(caret_);
    if (p.x >= fr.left - 1 && p.x <= fr.right && p.y >= client.top && p.y < client.bottom) {
      RECT caret{p.x, p.y, p.x + 1, std::min<LONG>(p.y + lh, client.bottom)};
      fill_sys(dc, caret, COLOR_WINDOWTEXT);
    }
  }
  EndPaint(h_, &ps);
}

LRESULT Edit::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      if (style() & ES_PASSWORD) password_ = '*';
      if (style() & ES_MULTILINE) {
        // A multi-line edit is never a password edit, and wraps unless it scrolls sideways.
        password_ = 0;
      }
      text_ = (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "";
      layout();
      update_scroll_bar();
      return 0;
    }
    case WM_ERASEBKGND:
      // paint() fills the whole client area, so erasing here as well would only add flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SIZE:
      layout();
      scroll_to_caret();
      update_scroll_bar();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      // The old widths have to go before layout() runs, or lines would wrap by the previous font.
      widths_.reset();
      layout();
      update_scroll_bar();
      if (LOWORD(lp)) InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT:
      set_text(reinterpret_cast<const char*>(lp));
      return TRUE;
    case WM_GETTEXT: {
      if (!wp || !lp) return 0;
      // wp counts the terminating null, so a buffer of 5 receives at most 4 bytes of text.
      size_t n = std::min(text_.size(), static_cast<size_t>(wp) - 1);
      std::copy_n(text_.data(), n, reinterpret_cast<char*>(lp));
      reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<MSG*>(lp);
      // Claims Enter from a dialog only with ES_WANTRETURN; otherwise the dialog can use it for
      // its default button.
      if (multiline() && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
          (style() & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      focused_ = true;
      InvalidateRect(h_, nullptr, TRUE);
      control_got_focus(h_);
      if (IsWindow(h_)) notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      if (selecting_ && GetCapture() == h_) ReleaseCapture();
      selecting_ = false;
      InvalidateRect(h_, nullptr, TRUE);
      notify(EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      key_down(wp);
      return 0;
    case WM_CHAR:
      char_typed(static_cast<unsigned char>(wp));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h_) SetFocus(h_);
      if (!IsWindow(h_)) return 0;
      size_t at = offset_at(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      desired_x_ = -1;
      move_caret(at, (wp & MK_SHIFT) != 0);
      selecting_ = true;
      SetCapture(h_);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      size_t at = offset_at(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      // Extends both ways from the click. On the blank in "ab cd", offset 2, only the left side
      // grows and "ab" is selected.
      size_t a = at, b = at;
      while (a > 0 && is_word(text_[a - 1])) --a;
      while (b < text_.size() && is_word(text_[b])) ++b;
      anchor_ = a;
      caret_ = b;
      scroll_to_caret();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting_ && GetCapture() == h_) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT fr = format_rect();
        // A drag above or below the text scrolls one line per mouse message. This comes before
        // offset_at(), which depends on top_line_.
        if (multiline() && p.y < fr.top) scroll_lines(-1);
        if (multiline() && p.y >= fr.bottom) scroll_lines(1);
        move_caret(offset_at(p), true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) {
        selecting_ = false;
        if (GetCapture() == h_) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      selecting_ = false;
      return 0;
    case WM_VSCROLL: {
      if (!multiline()) return 0;
      switch (LOWORD(wp)) {
        case SB_LINEUP:
          scroll_lines(-1);
          break;
        case SB_LINEDOWN:
          scroll_lines(1);
          break;
        case SB_PAGEUP:
          scroll_lines(-visible_lines());
          break;
        case SB_PAGEDOWN:
          scroll_lines(visible_lines());
          break;
        case SB_TOP:
          scroll_lines(-top_line_);
          break;
        case SB_BOTTOM:
          scroll_lines(static_cast<int>(lines_.size()));
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // Asks for the full tracking position, since the message itself carries only 16 bits of
          // it.
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h_, SB_VERT, &si);
          scroll_lines(si.nTrackPos - top_line_);
          break;
        }
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch of 120 moves three lines, and a positive delta moves up. Multiplying first lets
      // a delta of 40 still give one line, where dividing first would give 0.
      if (multiline()) scroll_lines(-3 * static_cast<short>(HIWORD(wp)) / 120);
      return 0;
    case EM_GETSEL: {
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(sel_start());
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(sel_end());
      // The packed result caps each offset at 65535; the pointers receive the 32-bit values.
      return MAKELRESULT(std::min<size_t>(sel_start(), 0xFFFF),
                         std::min<size_t>(sel_end(), 0xFFFF));
    }
    case EM_SETSEL: {
      int a = static_cast<int>(wp), b = static_cast<int>(lp);
      // A start of -1 removes the selection and leaves the caret in place. A negative end means
      // the end of the text, so 0 and -1 select everything with the caret last.
      if (a == -1) {
        anchor_ = caret_;
      } else {
        size_t end = b < 0 ? text_.size() : snap(static_cast<size_t>(b));
        anchor_ = snap(static_cast<size_t>(a));
        caret_ = end;
      }
      scroll_to_caret();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    }
    case EM_REPLACESEL: {
      const char* t = reinterpret_cast<const char*>(lp);
      replace_selection(t ? t : "", false, wp != 0);
      return 0;
    }
    case EM_LIMITTEXT:
      limit_ = wp ? static_cast<size_t>(wp) : kNoLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(lines_.size());
    case EM_LINEINDEX: {
      int k = static_cast<int>(wp);
      // A negative index asks for the line that holds the caret.
      if (k < 0) k = static_cast<int>(line_of(caret_));
      if (k >= static_cast<int>(lines_.size())) return -1;
      return static_cast<LRESULT>(lines_[static_cast<size_t>(k)].start);
    }
    case EM_LINELENGTH: {
      int at = static_cast<int>(wp);
      if (at < 0) {
        if (caret_ == anchor_) return 0;
        const Line& a = lines_[line_of(sel_start())];
        const Line& b = lines_[line_of(sel_end())];
        // Counts the unselected characters on the lines the selection touches. For "hello" with 2
        // to 4 selected, that is 2 + 1 = 3. The min guards against a selection end in the hidden
        // blanks, where the subtraction would wrap.
        return static_cast<LRESULT>((sel_start() - a.start) + (b.end - std::min(b.end, sel_end())));
      }
      const Line& l = lines_[line_of(std::min(static_cast<size_t>(at), text_.size()))];
      return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE: {
      size_t k = static_cast<size_t>(wp);
      if (k >= lines_.size() || !lp) return 0;
      // The caller puts the buffer size in its first two bytes, so it is read before the copy
      // overwrites it.
      WORD room = *reinterpret_cast<WORD*>(lp);
      const Line& l = lines_[k];
      size_t n = std::min<size_t>(room, l.end - l.start);
      std::copy_n(text_.data() + l.start, n, reinterpret_cast<char*>(lp));
      // A null is added only if there is room, so callers must use the returned length.
      if (n < room) reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_LINEFROMCHAR: {
      int at = static_cast<int>(wp);
      size_t pos = at < 0 ? sel_start() : std::min(static_cast<size_t>(at), text_.size());
      return static_cast<LRESULT>(line_of(pos));
    }
    case EM_GETFIRSTVISIBLELINE:
      if (multiline()) return top_line_;
      // For a single-line edit the answer is the offset of the first visible character, not a
      // line.
      return static_cast<LRESULT>(offset_at(POINT{format_rect().left, format_rect().top}));
    case EM_LINESCROLL:
      if (multiline()) scroll_lines(static_cast<int>(lp));
      return TRUE;
    case EM_SCROLL: {
      int before = top_line_;
      switch (wp) {
        case SB_LINEUP:
          scroll_lines(-1);
          break;
        case SB_LINEDOWN:
          scroll_lines(1);
          break;
        case SB_PAGEUP:
          scroll_lines(-visible_lines());
          break;
        case SB_PAGEDOWN:
          scroll_lines(visible_lines());
          break;
        default:
          return FALSE;
      }
      // Reports the lines actually moved, which is fewer than requested at either end of the text.
      return MAKELRESULT(static_cast<WORD>(top_line_ - before), TRUE);
    }
    case EM_SCROLLCARET:
      scroll_to_caret();
      InvalidateRect(h_, nullptr, TRUE);
      return TRUE;
    case EM_GETMODIFY:
      return modified_;
    case EM_SETMODIFY:
      modified_ = wp != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD st = style();
      SetWindowLongA(h_, GWL_STYLE,
                     static_cast<LONG>(wp ? (st | ES_READONLY) : (st & ~ES_READONLY)));
      InvalidateRect(h_, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      if (!multiline()) {
        password_ = static_cast<char>(wp);
        DWORD st = style();
        SetWindowLongA(h_, GWL_STYLE,
                       static_cast<LONG>(wp ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD)));
        InvalidateRect(h_, nullptr, TRUE);
      }
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(password_);
    case EM_CANUNDO:
      return can_undo_;
    case EM_UNDO:
    case WM_UNDO: {
      if (!can_undo_) return FALSE;
      std::string now = text_;
      size_t now_caret = caret_;
      text_ = undo_text_;
      caret_ = anchor_ = std::min(undo_caret_, text_.size());
      // Swaps the current text with the saved one, so a second undo restores the edit. After
      // typing "c" behind "ab", undo gives "ab" and another gives "abc".
      undo_text_ = now;
      undo_caret_ = now_caret;
      modified_ = true;
      DefWindowProcA(h_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
      changed(true);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      can_undo_ = false;
      return 0;
    case EM_SETMARGINS:
      if (wp & EC_LEFTMARGIN) margin_left_ = LOWORD(lp) == EC_USEFONTINFO ? 1 : LOWORD(lp);
      if (wp & EC_RIGHTMARGIN) margin_right_ = HIWORD(lp) == EC_USEFONTINFO ? 1 : HIWORD(lp);
      // In a wrapped edit the margins change the width available to each line.
      layout();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(margin_left_, margin_right_);
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = format_rect();
      return 0;
    case EM_POSFROMCHAR: {
      if (static_cast<size_t>(wp) > text_.size()) return -1;
      POINT p = pos_of(static_cast<size_t>(wp));
      return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      size_t at = offset_at(p);
      return MAKELRESULT(static_cast<WORD>(at), static_cast<WORD>(line_of(at)));
    }
    case WM_COPY:
      // Masked text is not copied, so a password cannot be pasted elsewhere in readable form.
      if (caret_ != anchor_ && !password_)
        clipboard() = text_.substr(sel_start(), sel_end() - sel_start());
      return 0;
    case WM_CUT:
      if (caret_ != anchor_ && !readonly()) {
        if (!password_) clipboard() = text_.substr(sel_start(), sel_end() - sel_start());
        replace_selection("", true, true);
      }
      return 0;
    case WM_CLEAR:
      if (caret_ != anchor_ && !readonly()) replace_selection("", true, true);
      return 0;
    case WM_PASTE:
      if (!readonly() && !clipboard().empty()) replace_selection(clipboard(), true, true);
      return 0;
  }
  return DefWindowProcA(h_, msg, wp, lp);
}

LRESULT CALLBACK edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The object pointer lives in the window's extra bytes. It is created at WM_NCCREATE and owned
  // by the window until WM_NCDESTROY; messages outside that span go to the default procedure.
  auto* e = state_of<Edit>(h);
  if (msg == WM_NCCREATE) {
    if (!e) {
      e = new Edit(h);
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(e));
    }
    return DefWindowProcA(h, msg, wp, lp);
  }
  if (!e) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    forget_scroll_bars(h);
    delete e;
    // Clears the slot so that a later message finds no object instead of a freed one.
    SetWindowLongPtrA(h, 0, 0);
    return DefWindowProcA(h, msg, wp, lp);
  }
  return e->handle(msg, wp, lp);
}

}  // namespace

void register_edit_class() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, which is what selects a word.
  register_control_class(WC_EDITA, edit_proc, CS_DBLCLKS, kStateBytes, IDC_IBEAM);
}

}  // namespace w32::controls
