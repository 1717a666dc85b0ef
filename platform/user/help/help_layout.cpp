/*
 * Laying out help topics; see help_layout.h.
 */
#include "user/help/help_layout.h"

#include <algorithm>

namespace w32::help {

namespace {

// Turns a help topic into positioned words and pictures, measured with the given device context
// but not drawn. layout_topic walks the blocks with a running y; for each text block it sets up a
// Flow, which places the words and returns the y where the block ends. The boxes count from the
// top of the unscrolled topic, so a caller subtracts its scroll position to paint and adds it
// before asking link_at. Painting must use the same Fonts as measuring, or the words no longer fit
// their boxes.
HFONT make_font(int height, int weight, bool underline) {
  return CreateFontA(-height, 0, 0, 0, weight, FALSE, underline, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                     "Arial");
}

int text_width(HDC dc, const std::string& s) {
  SIZE size{};
  GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
  return size.cx;
}

int line_height(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

// Places the words of spans from (left, y) wrapping at right; returns the y below the last line.
class Flow {
 public:
  Flow(HDC dc, const Fonts& fonts, TopicLayout& out, int left, int right, int y)
      : dc_(dc), fonts_(fonts), out_(out), left_(left), right_(right), x_(left), y_(y) {}

  void add(const std::string& text, RunStyle style, const std::string& link) {
    SelectObject(dc_, fonts_.of(style));
    // A line is as tall as the tallest font added to it, so smaller text that follows cannot pull
    // the next line up.
    line_h_ = std::max(line_h_, line_height(dc_));
    size_t i = 0;
    while (i < text.size()) {
      // A word with the blanks that follow it; blanks at the start of a line are dropped.
      size_t end = text.find(' ', i);
      end = end == std::string::npos ? text.size() : end;
      size_t next = text.find_first_not_of(' ', end);
      next = next == std::string::npos ? text.size() : next;
      std::string word = text.substr(i, end - i);
      const bool space_after = next > end;
      int w = text_width(dc_, word);
      // The blank after the word is not counted, so a word may end exactly at right_. A word wider
      // than the whole line stays at left_ and runs over, rather than leaving an empty line above
      // it.
      if (x_ > left_ && x_ + w > right_) newline();
      if (!word.empty()) {
        PlacedRun r;
        r.box = {x_, y_, x_ + w, y_ + line_height(dc_)};
        r.text = word;
        r.style = style;
        r.link = link;
        out_.runs.push_back(std::move(r));
      }
      x_ += w;
      // Several blanks take the width of one. The gap lies outside the word's box, so the space
      // between two words of a link does not react to clicks.
      if (space_after) x_ += text_width(dc_, " ");
      i = next;
    }
  }

  int finish() {
    // line_h_ stays zero until add is called, so a block without spans adds no line.
    if (x_ > left_ || line_h_) y_ += line_h_;
    return y_;
  }

 private:
  void newline() {
    y_ += line_h_;
    line_h_ = line_height(dc_);
    x_ = left_;
  }

  HDC dc_;
  const Fonts& fonts_;
  TopicLayout& out_;
  int left_, right_;
  int x_, y_;
  int line_h_ = 0;
};

}  // namespace

Fonts::Fonts()
    : title(make_font(20, FW_BOLD, false)),
      heading(make_font(16, FW_BOLD, false)),
      body(make_font(14, 400, false)),
      link(make_font(14, 400, true)) {}

Fonts::~Fonts() {
  for (HFONT f : {title, heading, body, link})
    if (f) DeleteObject(f);
}

HFONT Fonts::of(RunStyle s) const {
  switch (s) {
    case RunStyle::Title:
      return title;
    case RunStyle::Heading:
      return heading;
    case RunStyle::Link:
      return link;
    case RunStyle::Body:
      break;
  }
  return body;
}

std::string TopicLayout::link_at(POINT p) const {
  for (const PlacedRun& r : runs)
    if (!r.link.empty() && p.x >= r.box.left && p.x < r.box.right && p.y >= r.box.top &&
        p.y < r.box.bottom)
      return r.link;
  return {};
}

TopicLayout layout_topic(HDC dc, const Fonts& fonts, const Topic& topic, const Language& language,
                         int width, const PictureSize& picture_size) {
  TopicLayout out;
  // Keeps at least 40 units for text: a width of 30 gives right = 50 instead of 20.
  const int right = std::max(width - kMargin, kMargin + 40);
  HGDIOBJ old = SelectObject(dc, fonts.body);
  int y = kMargin;
  {
    Flow f(dc, fonts, out, kMargin, right, y);
    f.add(topic.title, RunStyle::Title, {});
    y = f.finish() + 8;
  }
  for (const Block& b : topic.blocks) {
    if (b.kind == Block::Kind::Picture) {
      SIZE s = picture_size(b.picture);
      if (s.cx <= 0 || s.cy <= 0) continue;
      const int room = right - kMargin;
      if (s.cx > room) {
        // The height must be scaled before s.cx is overwritten. With room = 180, a 360 x 100
        // picture becomes 180 x 50. The wider type keeps the product from overflowing.
        s.cy = static_cast<int>(static_cast<long long>(s.cy) * room / s.cx);
        s.cx = room;
      }
      out.pictures.push_back({{kMargin, y, kMargin + s.cx, y + s.cy}, b.picture});
      y += s.cy + 8;
      continue;
    }
    const bool item = b.kind == Block::Kind::ListItem;
    const RunStyle plain = b.kind == Block::Kind::Heading ? RunStyle::Heading : RunStyle::Body;
    if (b.kind == Block::Kind::Heading) y += 4;
    Flow f(dc, fonts, out, kMargin + (item ? 18 : 0), right, y);
    if (item) {
      // Flow selects a font only in add, so the bullet's line height needs the body font selected
      // here.
      SelectObject(dc, fonts.body);
      PlacedRun bullet;
      bullet.box = {kMargin + 4, y, kMargin + 14, y + line_height(dc)};
      bullet.text = "\xE2\x80\xA2";
      out.runs.push_back(std::move(bullet));
    }
    for (const Span& s : b.spans) {
      if (s.link.empty()) {
        f.add(s.text, plain, {});
        continue;
      }
      std::string label = s.text;
      // An empty label takes the target's title; if that gives nothing either, the id is shown, so
      // the link still has something to click.
      if (label.empty())
        if (const Topic* target = language.find(s.link)) label = target->title;
      if (label.empty()) label = s.link;
      f.add(label, RunStyle::Link, s.link);
    }
    y = f.finish() + (item ? 2 : 8);
  }
  // Puts the caller's font back, so that none of these fonts is still selected when Fonts deletes
  // them.
  SelectObject(dc, old);
  out.height = y + kMargin;
  return out;
}

}  // namespace w32::help
