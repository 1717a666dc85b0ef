/*
 * A small indexed-colour canvas for drawing lumora's pictures at build time: filled and
 * outlined rectangles, discs and rings, thick lines and filled polygons, all on whole pixels
 * of a 16-colour palette. Pictures this small read best drawn pixel-exact, so there is no
 * anti-aliasing.
 */
#ifndef LUMORA_ART_CANVAS_H
#define LUMORA_ART_CANVAS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora_art {

// The classic 16-colour palette, by index.
enum Colour : uint8_t {
  kBlack = 0,
  kMaroon = 1,
  kGreen = 2,
  kOlive = 3,
  kNavy = 4,
  kPurple = 5,
  kTeal = 6,
  kSilver = 7,
  kGrey = 8,
  kRed = 9,
  kLime = 10,
  kYellow = 11,
  kBlue = 12,
  kMagenta = 13,  // the transparent colour of the toolbar strips
  kCyan = 14,
  kWhite = 15,
};

// 0x00RRGGBB of each palette index.
extern const uint32_t kPalette[16];

struct Point {
  double x, y;
};

class Canvas {
 public:
  Canvas(int width, int height, uint8_t background);

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, uint8_t c);

  // Rectangles include both corners.
  void fill_rect(int x0, int y0, int x1, int y1, uint8_t c);
  void frame_rect(int x0, int y0, int x1, int y1, uint8_t c);
  // Pixels whose centre lies within the radius of (cx, cy).
  void fill_disc(double cx, double cy, double r, uint8_t c);
  void ring(double cx, double cy, double r_outer, double r_inner, uint8_t c);
  // A line of the given thickness between two pixel centres.
  void line(double x0, double y0, double x1, double y1, double thickness, uint8_t c);
  // Pixels whose centre lies inside the polygon (even-odd rule).
  void fill_polygon(const std::vector<Point>& points, uint8_t c);
  // A picture of '#' (colour c) and other characters (untouched), top row first.
  void stamp(int x, int y, const std::vector<const char*>& rows, uint8_t c);
  // Copies another canvas in at (x, y).
  void blit(const Canvas& from, int x, int y);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace lumora_art

#endif
