// Grey-world white balance: which pixels count as grey, when the balance acts, and how the
// gains reach every row.
#include "grey_balance.h"

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace pixtune_test {
namespace {

TEST(GreyBalanceTest, GreyPixelTest) {
  struct Case {
    const char* name;
    Bgr pixel;
    bool grey;
  };
  const Case cases[] = {
      {"neutral", {130, 130, 130}, true},
      {"warm grey", {110, 130, 150}, true},
      {"black has no ratio", {0, 0, 0}, false},
      {"bright, blue far below", {100, 200, 250}, false},
      {"bright, near neutral", {180, 200, 200}, true},
      {"red excess just under the limit", {100, 100, 159}, true},
      {"red excess at the limit", {100, 100, 160}, false},
      {"blue excess just under the limit", {147, 100, 100}, true},  // dB = 4183
      {"blue excess over the limit", {148, 100, 100}, false},       // dB = 4272
      {"dark, red 2.5 times blue", {16, 20, 40}, false},
      {"dark, red twice blue", {20, 20, 40}, true},
      {"dark, blue without red", {20, 20, 0}, false},
      {"just under 5000, red 2.5 times blue", {20, 40, 50}, false},  // L = 4080
      {"5000 or more, ratio not checked", {20, 60, 50}, true},       // L = 5260
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixtune::CountsAsGrey(c.pixel.blue, c.pixel.green, c.pixel.red), c.grey) << c.name;
  }
}

TEST(GreyBalanceTest, ActsOnlyWithMoreThan5000GreyPixels) {
  // Warm grey: red gain 256 x 130 / 150 = 221, blue gain 256 x 130 / 110 = 302, which bring
  // 150 and 110 to 129. 100 x 58 has 50 sampled rows (5000 pixels), 100 x 59 has 51.
  struct Case {
    int height;
    Bgr expected;
  };
  const Case cases[] = {{58, {110, 130, 150}}, {59, {129, 130, 129}}};
  for (const Case& c : cases) {
    Picture picture = FlatPicture(100, c.height, {110, 130, 150});
    pixtune::BalanceGrey(picture.data(), c.height, 100, 50);
    EXPECT_EQ(PixelAt(picture, 100, 0, 0), c.expected) << "height " << c.height;
    EXPECT_EQ(PixelAt(picture, 100, c.height - 1, 99), c.expected) << "height " << c.height;
  }
}

TEST(GreyBalanceTest, LastEighthOfRowsIsNotSampledButIsBalanced) {
  // 64 rows: rows 0..55 are sampled. The unsampled rows hold a neutral grey that would pull the
  // means if it were counted, and a pixel whose blue overflows.
  const int width = 100;
  Picture picture = FlatPicture(width, 64, {110, 130, 150});
  for (int row = 56; row < 64; ++row) {
    for (int column = 0; column < width; ++column)
      SetPixel(picture, width, row, column, {200, 200, 200});
  }
  SetPixel(picture, width, 63, 0, {250, 10, 10});
  pixtune::BalanceGrey(picture.data(), 64, width, 50);
  EXPECT_EQ(PixelAt(picture, width, 0, 0), (Bgr{129, 130, 129}));
  EXPECT_EQ(PixelAt(picture, width, 60, 5),
            (Bgr{235, 200, 172}));                               // 302 x 200 / 256, 221 x 200 / 256
  EXPECT_EQ(PixelAt(picture, width, 63, 0), (Bgr{255, 10, 8}));  // blue 294 limited
}

TEST(GreyBalanceTest, ColouredPixelsDoNotEnterTheMeans) {
  // Half of the sampled pixels are saturated red; only the warm grey half sets the gains.
  const int width = 100;
  Picture picture = FlatPicture(width, 160, {110, 130, 150});
  for (int row = 0; row < 160; row += 2) {
    for (int column = 0; column < width; ++column)
      SetPixel(picture, width, row, column, {0, 0, 200});
  }
  pixtune::BalanceGrey(picture.data(), 160, width, 50);
  EXPECT_EQ(PixelAt(picture, width, 1, 0), (Bgr{129, 130, 129}));
  EXPECT_EQ(PixelAt(picture, width, 0, 0), (Bgr{0, 0, 172}));
}

}  // namespace
}  // namespace pixtune_test
