// Automatic levels: the choice of black and white points from the luma histogram and the
// stretch applied to a picture.
#include "levels.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_pictures.h"
#include "work_memory_hook.h"

namespace pixtune_test {
namespace {

// A luma plane of 100 values: `dark` at 30 (below 50), `shadow` at 80 (below 100 only),
// `bright` at 230 (above 220), the rest mid grey.
std::vector<std::uint8_t> Histogram(int dark, int shadow, int bright) {
  std::vector<std::uint8_t> luma(100, 130);
  int i = 0;
  for (int n = 0; n < dark; ++n) luma[i++] = 30;
  for (int n = 0; n < shadow; ++n) luma[i++] = 80;
  for (int n = 0; n < bright; ++n) luma[i++] = 230;
  return luma;
}

TEST(LevelsTest, PointsFollowTheHistogram) {
  struct Case {
    const char* name;
    int dark, shadow, bright;
    int black, white;
  };
  const Case cases[] = {
      {"more than 5% bright", 0, 0, 6, 12, 248},
      {"exactly 5% bright", 0, 0, 5, 12, 240},
      {"mostly dark, few very dark", 9, 41, 0, 20, 240},
      {"mostly dark, many very dark", 10, 40, 0, 12, 240},
      {"some very dark", 10, 0, 0, 8, 240},
      {"few very dark", 9, 0, 0, 12, 240},
      {"just under half dark", 10, 39, 0, 8, 240},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> luma = Histogram(c.dark, c.shadow, c.bright);
    const pixtune::LevelPoints points = pixtune::ChooseLevelPoints(luma.data(), luma.size());
    EXPECT_EQ(points.black, c.black) << c.name;
    EXPECT_EQ(points.white, c.white) << c.name;
  }
}

TEST(LevelsTest, PercentagesAreTruncated) {
  // 11 of 200 values above 220 is 5.5 percent, which counts as 5: not more than 5.
  std::vector<std::uint8_t> luma(200, 130);
  for (int i = 0; i < 11; ++i) luma[i] = 221;
  EXPECT_EQ(pixtune::ChooseLevelPoints(luma.data(), luma.size()).white, 240);
  luma[11] = 221;  // 12 of 200 = 6 percent
  EXPECT_EQ(pixtune::ChooseLevelPoints(luma.data(), luma.size()).white, 248);
}

class StretchLevelsTest : public WorkMemoryTest {};

// Grey pictures keep U and V at 128, so the stretched luma shows directly in every channel.
TEST_F(StretchLevelsTest, StretchesGreyPictureBetweenThePoints) {
  struct Case {
    const char* name;
    int bright_pixels;  // of 200, at luma 250
    int expected_12, expected_130, expected_250;
  };
  const Case cases[] = {
      // Black 12, white 248: (130 - 12) x 255 / 236 = 127.
      {"white point 248", 12, 0, 127, 255},
      // Black 12, white 240: (130 - 12) x 255 / 228 = 131.
      {"white point 240", 10, 0, 131, 255},
  };
  for (const Case& c : cases) {
    const int width = 20;
    const int height = 10;
    Picture picture = FlatPicture(width, height, {130, 130, 130});
    for (int i = 0; i < 10; ++i) SetPixel(picture, width, 0, i, {12, 12, 12});  // 5% dark
    for (int i = 0; i < c.bright_pixels; ++i) {
      SetPixel(picture, width, 9 - i / width, i % width, {250, 250, 250});
    }
    pixtune::StretchLevels(picture.data(), width, height);
    EXPECT_EQ(PixelAt(picture, width, 0, 0), (Bgr{c.expected_12, c.expected_12, c.expected_12}))
        << c.name;
    EXPECT_EQ(PixelAt(picture, width, 4, 4), (Bgr{c.expected_130, c.expected_130, c.expected_130}))
        << c.name;
    EXPECT_EQ(PixelAt(picture, width, 9, 0), (Bgr{c.expected_250, c.expected_250, c.expected_250}))
        << c.name;
  }
}

TEST_F(StretchLevelsTest, ValuesBetweenWhitePointAndFullScaleBecomeWhite) {
  std::vector<std::uint8_t> luma = {241, 240, 20, 19, 130};
  pixtune::StretchLuma(luma.data(), luma.size(), {20, 240});
  EXPECT_EQ(luma, (std::vector<std::uint8_t>{255, 255, 0, 0, 127}));
}

TEST_F(StretchLevelsTest, SkippedWhenItsMemoryIsRefused) {
  const Picture original = PatternPicture(16, 8, 3);
  Picture picture = original;
  RefuseAllocation(1);
  pixtune::StretchLevels(picture.data(), 16, 8);
  EXPECT_EQ(picture, original);
}

}  // namespace
}  // namespace pixtune_test
