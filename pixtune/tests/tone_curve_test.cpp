// The tone curve: its fixed points and lift, and that it reaches every byte of the picture.
#include "tone_curve.h"

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace pixtune_test {
namespace {

TEST(ToneCurveTest, MapsEveryChannelOfEveryPixel) {
  struct Case {
    int input, output;
  };
  // The loops index this table by column, so width must not exceed the number of cases.
  const Case cases[] = {{0, 0}, {1, 2}, {31, 47}, {128, 160}, {255, 255}};
  const int width = 5;
  Picture picture(width * 2 * 3);
  for (int i = 0; i < width; ++i) {
    const int v = cases[i].input;
    SetPixel(picture, width, 0, i, {v, v, v});
    // The second row holds the inputs in reverse, so column 0 has 0 above and 255 below. A curve
    // applied to only one row, or to the wrong columns, then shows up as a mismatch.
    SetPixel(picture, width, 1, width - 1 - i, {v, v, v});
  }
  // The picture is changed in place; the row count goes before the width.
  pixtune::ApplyToneCurve(picture.data(), 2, width);
  for (int i = 0; i < width; ++i) {
    const int out = cases[i].output;
    EXPECT_EQ(PixelAt(picture, width, 0, i), (Bgr{out, out, out})) << "input " << cases[i].input;
    EXPECT_EQ(PixelAt(picture, width, 1, width - 1 - i), (Bgr{out, out, out}))
        << "input " << cases[i].input;
  }
}

TEST(ToneCurveTest, NeverDarkensAndNeverFalls) {
  // Starts at 1 because each entry is also compared with the one before it.
  for (int v = 1; v < 256; ++v) {
    EXPECT_GE(pixtune::kToneCurve[v], v) << v;
    EXPECT_GE(pixtune::kToneCurve[v], pixtune::kToneCurve[v - 1]) << v;
  }
}

}  // namespace
}  // namespace pixtune_test
