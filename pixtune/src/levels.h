// Automatic levels: stretches luma between a black and a white point chosen from the picture's
// own luma histogram. Used only in full processing.
#ifndef PIXTUNE_SRC_LEVELS_H_
#define PIXTUNE_SRC_LEVELS_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour_convert.h"
#include "grey_balance.h"
#include "row_bands.h"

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

// The points that the counts of the luma bands call for, over `count` luma values.
LevelPoints PointsFromCounts(const LumaCounts& counts, std::size_t count);
// What each luma value becomes under the stretch.
std::array<std::uint8_t, 256> StretchMap(LevelPoints points);

// The stretch in bands, with the grey pixels of the result summed when `grey` is given. False
// when its memory could not be had: the step is skipped and nothing is summed.
bool StretchLevels(std::uint8_t* picture, int width, int height, RowBands& bands, GreySums* grey);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_LEVELS_H_
