// Black and white point choice and the luma stretch.
#include "levels.h"

#include <cstdint>

#include "colour_convert.h"
#include "work_memory.h"

namespace pixtune {

LevelPoints ChooseLevelPoints(const std::uint8_t* luma, std::size_t count) {
  std::uint64_t above_220 = 0;
  std::uint64_t below_100 = 0;
  std::uint64_t below_50 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int y = luma[i];
    above_220 += y > 220;
    below_100 += y < 100;
    below_50 += y < 50;
  }
  const std::uint64_t n = count;
  // Percentages are cut to whole numbers, so 5.9 percent above 220 counts as 5 and keeps white at
  // 240. A count of 0 would divide by zero.
  const std::uint64_t pct_above_220 = above_220 * 100 / n;
  const std::uint64_t pct_below_100 = below_100 * 100 / n;
  const std::uint64_t pct_below_50 = below_50 * 100 / n;

  LevelPoints points{};
  points.white = pct_above_220 > 5 ? 248 : 240;
  if (pct_below_100 >= 50) {
    points.black = pct_below_50 < 10 ? 20 : 12;
  } else {
    points.black = pct_below_50 >= 10 ? 8 : 12;
  }
  return points;
}

void StretchLuma(std::uint8_t* luma, std::size_t count, LevelPoints points) {
  std::uint8_t map[256];
  // The points from ChooseLevelPoints leave a range of 220 to 240, so the division below has a
  // nonzero divisor.
  const int range = points.white - points.black;
  for (int y = 0; y < 256; ++y) {
    if (y > points.white) {
      map[y] = 255;
    } else if (y < points.black) {
      map[y] = 0;
    } else {
      // With points 12 and 240, luma 126 becomes 114 * 255 / 228 = 127; the points themselves map
      // to 0 and 255.
      map[y] = static_cast<std::uint8_t>((y - points.black) * 255 / range);
    }
  }
  for (std::size_t i = 0; i < count; ++i) luma[i] = map[luma[i]];
}

void StretchLevels(std::uint8_t* picture, int width, int height) {
  const PlanarLayout layout(width, height);
  WorkBuffer<std::uint8_t> planar(layout.total_size());
  if (!planar) return;

  BuildPlanar(picture, layout, planar.get());
  std::uint8_t* y_plane = layout.luma(planar.get());
  // The points are chosen before the plane is rewritten. U and V stay as built, so the synthesis
  // adds the old colour differences to the stretched luma.
  StretchLuma(y_plane, layout.luma_size, ChooseLevelPoints(y_plane, layout.luma_size));
  SynthesisePicture(planar.get(), layout, picture);
}

}  // namespace pixtune
