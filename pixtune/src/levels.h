// Automatic levels: stretches luma between a black and a white point chosen from the picture's
// own luma histogram. Used only in full processing.
#ifndef PIXTUNE_SRC_LEVELS_H_
#define PIXTUNE_SRC_LEVELS_H_

#include <cstddef>
#include <cstdint>

namespace pixtune {

struct LevelPoints {
  int black;
  int white;
};

// Chooses the points from a luma plane of `count` values (count > 0).
LevelPoints ChooseLevelPoints(const std::uint8_t* luma, std::size_t count);

// Maps every luma value through the stretch between the two points.
void StretchLuma(std::uint8_t* luma, std::size_t count, LevelPoints points);

// Stretches the picture's luma in place. The picture passes through the planar form, so its
// colours also take on the 2 x 2 chroma sampling. Skipped when its working memory cannot be had.
void StretchLevels(std::uint8_t* picture, int width, int height);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_LEVELS_H_
