// Black and white point choice and the luma stretch.
#include "levels.h"

#include <cstdint>

#include "colour_convert.h"
#include "work_memory.h"

namespace pixtune {

LevelPoints PointsFromCounts(const LumaCounts& counts, std::size_t count) {
  const std::uint64_t n = count;
  const std::uint64_t pct_above_220 = counts.above_220 * 100 / n;
  const std::uint64_t pct_below_100 = counts.below_100 * 100 / n;
  const std::uint64_t pct_below_50 = counts.below_50 * 100 / n;
  LevelPoints points{};
  points.white = pct_above_220 > 5 ? 248 : 240;
  if (pct_below_100 >= 50) {
    points.black = pct_below_50 < 10 ? 20 : 12;
  } else {
    points.black = pct_below_50 >= 10 ? 8 : 12;
  }
  return points;
}

LevelPoints ChooseLevelPoints(const std::uint8_t* luma, std::size_t count) {
  LumaCounts counts;
  for (std::size_t i = 0; i < count; ++i) {
    const int y = luma[i];
    counts.above_220 += y > 220;
    counts.below_100 += y < 100;
    counts.below_50 += y < 50;
  }
  return PointsFromCounts(counts, count);
}

std::array<std::uint8_t, 256> StretchMap(LevelPoints points) {
  std::array<std::uint8_t, 256> map{};
  const int range = points.white - points.black;
  for (int y = 0; y < 256; ++y) {
    if (y > points.white) {
      map[static_cast<std::size_t>(y)] = 255;
    } else if (y < points.black) {
      map[static_cast<std::size_t>(y)] = 0;
    } else {
      // With points 12 and 240, luma 126 becomes 114 x 255 / 228 = 127. Points from
      // PointsFromCounts are at least 220 apart, so the divisor cannot be zero.
      map[static_cast<std::size_t>(y)] =
          static_cast<std::uint8_t>((y - points.black) * 255 / range);
    }
  }
  return map;
}

void StretchLuma(std::uint8_t* luma, std::size_t count, LevelPoints points) {
  const std::array<std::uint8_t, 256> map = StretchMap(points);
  for (std::size_t i = 0; i < count; ++i) luma[i] = map[luma[i]];
}

void StretchLevels(std::uint8_t* picture, int width, int height) {
  RowBands alone(0, 1);
  StretchLevels(picture, width, height, alone, nullptr);
}

bool StretchLevels(std::uint8_t* picture, int width, int height, RowBands& bands, GreySums* grey) {
  const PlanarLayout layout(width, height);
  WorkBuffer<std::uint8_t> planar(layout.total_size());
  // Nothing has been written yet, so a failure leaves both the picture and grey as they were.
  if (!planar) return false;
  LumaCounts counts;
  BuildPlanar(picture, GainTables({256, 256}), layout, planar.get(), bands, &counts);
  // The stretch is a map of luma values, applied as the picture is rebuilt.
  const std::array<std::uint8_t, 256> map = StretchMap(PointsFromCounts(counts, layout.luma_size));
  SynthesisePicture(planar.get(), layout, picture, bands, &map, grey);
  return true;
}

}  // namespace pixtune
