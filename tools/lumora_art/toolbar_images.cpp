/*
 * The toolbar pictures and the program icon. The normal look keeps to darker, quieter
 * colours; the hot look lights the same drawing up, so the button under the mouse stands out
 * without changing shape.
 */
#include "toolbar_images.h"

#include <cmath>
#include <numbers>

namespace lumora_art {

namespace {

struct Look {
  bool hot;
  uint8_t metal() const { return hot ? kSilver : kGrey; }
  uint8_t body() const { return hot ? kBlue : kNavy; }
  uint8_t glass() const { return hot ? kCyan : kTeal; }
  uint8_t accent() const { return hot ? kRed : kMaroon; }
  uint8_t go() const { return hot ? kLime : kGreen; }
  uint8_t light() const { return hot ? kYellow : kOlive; }
};

// A gear: toothed wheel with a hole.
void options(Canvas& c, const Look& l) {
  const double cx = 11.5, cy = 11.5;
  for (int i = 0; i < 8; ++i) {
    double a = i * std::numbers::pi / 4;
    double ca = std::cos(a), sa = std::sin(a);
    auto at = [&](double r, double w) { return Point{cx + ca * r - sa * w, cy + sa * r + ca * w}; };
    c.fill_polygon({at(5, -2.2), at(11, -1.6), at(11, 1.6), at(5, 2.2)}, kBlack);
    c.fill_polygon({at(5, -1.3), at(10.2, -0.8), at(10.2, 0.8), at(5, 1.3)}, l.metal());
  }
  c.fill_disc(cx, cy, 7.6, kBlack);
  c.fill_disc(cx, cy, 6.6, l.metal());
  c.ring(cx, cy, 6.6, 5.6, kWhite);
  c.fill_disc(cx, cy, 3.2, kBlack);
  c.fill_disc(cx, cy, 2.2, l.hot ? kBlue : kNavy);
}

// A video camera with two film reels and a record light.
void full_motion_capture(Canvas& c, const Look& l) {
  for (double x : {6.5, 13.5}) {
    c.fill_disc(x, 5.5, 3.6, kBlack);
    c.fill_disc(x, 5.5, 2.6, l.metal());
    c.fill_disc(x, 5.5, 0.8, kBlack);
  }
  c.fill_rect(2, 9, 16, 19, kBlack);
  c.fill_rect(3, 10, 15, 18, l.body());
  c.fill_rect(4, 11, 14, 11, kWhite);
  c.fill_polygon({{16.5, 12}, {22.5, 8.5}, {22.5, 19.5}, {16.5, 16}}, kBlack);
  c.fill_polygon({{17, 12.6}, {21.6, 10}, {21.6, 18}, {17, 15.4}}, l.metal());
  c.fill_disc(6, 15, 2.2, l.accent());
  c.set(5, 14, kWhite);
}

// A still camera: body, viewfinder bump, big lens and flash.
void snapshot(Canvas& c, const Look& l) {
  c.fill_rect(7, 4, 12, 7, kBlack);
  c.fill_rect(8, 5, 11, 7, l.metal());
  c.fill_rect(1, 7, 22, 20, kBlack);
  c.fill_rect(2, 8, 21, 19, l.metal());
  c.fill_rect(2, 8, 21, 8, kWhite);
  c.fill_rect(17, 10, 20, 11, l.light());
  c.frame_rect(16, 9, 21, 12, kBlack);
  c.fill_disc(11.5, 14, 5.4, kBlack);
  c.fill_disc(11.5, 14, 4.2, l.body());
  c.fill_disc(11.5, 14, 2.4, l.glass());
  c.fill_disc(10.2, 12.8, 0.9, kWhite);
}

// A strip of film with a play arrow on it.
void playback(Canvas& c, const Look& l) {
  c.fill_rect(3, 1, 20, 22, kBlack);
  for (int y = 3; y <= 20; y += 4) {
    c.fill_rect(4, y, 5, y + 1, kWhite);
    c.fill_rect(18, y, 19, y + 1, kWhite);
  }
  c.fill_rect(7, 3, 16, 20, l.hot ? kBlue : kNavy);
  c.fill_polygon({{8.5, 6}, {16.5, 11.5}, {8.5, 17}}, kBlack);
  c.fill_polygon({{9.2, 7.4}, {15.2, 11.5}, {9.2, 15.6}}, l.go());
}

// A magnifying glass with a sign inside.
void magnifier(Canvas& c, const Look& l, bool plus) {
  c.line(14.5, 14.5, 21, 21, 4.2, kBlack);
  c.line(15, 15, 20.5, 20.5, 2.4, l.hot ? kMaroon : kOlive);
  c.fill_disc(9.5, 9.5, 8.2, kBlack);
  c.fill_disc(9.5, 9.5, 6.6, kWhite);
  c.fill_disc(9.5, 9.5, 5.6, l.hot ? kCyan : kSilver);
  uint8_t sign = plus ? l.go() : l.accent();
  c.fill_rect(5, 8, 14, 11, kBlack);
  c.fill_rect(6, 9, 13, 10, sign);
  if (plus) {
    c.fill_rect(8, 5, 11, 14, kBlack);
    c.fill_rect(9, 6, 10, 13, sign);
    c.fill_rect(6, 9, 13, 10, sign);
  }
}

// A monitor whose picture is pushed out to its corners.
void full_screen(Canvas& c, const Look& l) {
  c.fill_rect(1, 2, 22, 17, kBlack);
  c.fill_rect(2, 3, 21, 16, l.metal());
  c.fill_rect(4, 5, 19, 14, l.body());
  c.fill_rect(9, 18, 14, 19, kBlack);
  c.fill_rect(6, 20, 17, 21, kBlack);
  c.fill_rect(7, 20, 16, 20, l.metal());
  uint8_t a = l.hot ? kYellow : kWhite;
  // Corner arrows, each an L and a diagonal.
  c.stamp(5, 6, {"###", "##.", "#.#"}, a);
  c.stamp(16, 6, {"###", ".##", "#.#"}, a);
  c.stamp(5, 11, {"#.#", "##.", "###"}, a);
  c.stamp(16, 11, {"#.#", ".##", "###"}, a);
  c.fill_rect(10, 8, 13, 11, l.glass());
}

// A photograph with a clock in front: the picture that takes itself later.
void timed_snapshot(Canvas& c, const Look& l) {
  c.fill_rect(1, 2, 18, 16, kBlack);
  c.fill_rect(2, 3, 17, 15, l.hot ? kCyan : kTeal);
  c.fill_polygon({{2, 15.5}, {2, 10}, {7, 7}, {12, 11}, {17.5, 8}, {17.5, 15.5}}, l.go());
  c.fill_disc(13.5, 6, 1.8, l.light());
  c.fill_disc(16.5, 16.5, 6.6, kBlack);
  c.fill_disc(16.5, 16.5, 5.4, kWhite);
  c.line(16.5, 16.5, 16.5, 12.5, 1.2, kBlack);
  c.line(16.5, 16.5, 19.5, 17.5, 1.2, l.accent());
  c.set(16, 16, kBlack);
}

// A round button with a question mark.
void help(Canvas& c, const Look& l) {
  c.fill_disc(11.5, 11.5, 10.6, kBlack);
  c.fill_disc(11.5, 11.5, 9.6, l.hot ? kBlue : kNavy);
  c.ring(11.5, 11.5, 9.6, 8.6, l.hot ? kCyan : kBlue);
  c.stamp(8, 5,
          {".####.", "##..##", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..",
           "..##.."},
          kWhite);
}

}  // namespace

Canvas draw_toolbar_image(int index, bool hot) {
  Canvas c(kButtonImageSize, kButtonImageSize, kMagenta);
  Look l{hot};
  switch (index) {
    case 0:
      options(c, l);
      break;
    case 1:
      full_motion_capture(c, l);
      break;
    case 2:
      snapshot(c, l);
      break;
    case 3:
      playback(c, l);
      break;
    case 4:
      magnifier(c, l, true);
      break;
    case 5:
      magnifier(c, l, false);
      break;
    case 6:
      full_screen(c, l);
      break;
    case 7:
      timed_snapshot(c, l);
      break;
    case 8:
      help(c, l);
      break;
    default:
      break;
  }
  return c;
}

Canvas draw_toolbar_strip(bool hot) {
  Canvas strip(kButtonImageSize * kButtonImageCount, kButtonImageSize, kMagenta);
  for (int i = 0; i < kButtonImageCount; ++i)
    strip.blit(draw_toolbar_image(i, hot), i * kButtonImageSize, 0);
  return strip;
}

Canvas draw_program_icon(int size) {
  // Drawn on a 32-pixel grid and scaled as a whole, so every size shows the same picture and
  // 32 is pixel for pixel the program's icon resource.
  const double s = size / 32.0;
  auto at = [s](double v) { return (v + 0.5) * s - 0.5; };
  auto pt = [&](double x, double y) { return Point{at(x), at(y)}; };
  auto lo = [s](int v) { return static_cast<int>(std::ceil(v * s - 0.5)); };
  auto hi = [s](int v) { return static_cast<int>(std::ceil((v + 1) * s - 0.5)) - 1; };
  Canvas c(size, size, kMagenta);
  // A desk camera: round head with a big lens on a small stand.
  c.fill_polygon({pt(11, 24), pt(21, 24), pt(25, 30), pt(7, 30)}, kBlack);
  c.fill_polygon({pt(12, 25), pt(20, 25), pt(23, 29), pt(9, 29)}, kGrey);
  c.fill_rect(lo(14), lo(20), hi(17), hi(25), kBlack);
  c.fill_disc(at(15.5), at(12.5), 12 * s, kBlack);
  c.fill_disc(at(15.5), at(12.5), 11 * s, kSilver);
  c.ring(at(15.5), at(12.5), 11 * s, 10 * s, kWhite);
  c.fill_disc(at(15.5), at(12.5), 7 * s, kBlack);
  c.fill_disc(at(15.5), at(12.5), 5.8 * s, kNavy);
  c.fill_disc(at(15.5), at(12.5), 3.6 * s, kBlue);
  c.fill_disc(at(13.5), at(10.5), 1.6 * s, kWhite);
  c.fill_disc(at(24), at(5.5), 1.6 * s, kRed);
  return c;
}

}  // namespace lumora_art
