// Colour analysis, quantisation and synthesis: exact values, grey neutrality and the placement
// of chroma samples, odd sizes included.
#include "colour_convert.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_pictures.h"

namespace pixtune_test {
namespace {

using pixtune::PlanarLayout;

std::vector<std::uint8_t> ToPlanar(const Picture& picture, const PlanarLayout& layout) {
  std::vector<std::uint8_t> planar(layout.total_size());
  pixtune::BuildPlanar(picture.data(), layout, planar.data());
  return planar;
}

TEST(ColourConvertTest, ChromaPlanesRoundUpForOddSizes) {
  const PlanarLayout even(640, 480);
  EXPECT_EQ(even.chroma_width, 320);
  EXPECT_EQ(even.chroma_height, 240);
  EXPECT_EQ(even.total_size(), 640u * 480u * 3u / 2u);
  const PlanarLayout odd(3, 5);
  EXPECT_EQ(odd.chroma_width, 2);
  EXPECT_EQ(odd.chroma_height, 3);
  EXPECT_EQ(odd.total_size(), 15u + 2u * 6u);
}

TEST(ColourConvertTest, KnownColourGoesThroughThePlanes) {
  // Y = 124.2 -> 124, U = 53.8 -> 53, V = 203.8 -> 203; back: red 199, blue 49,
  // green = 124 - 0.509 x 75 - 0.194 x -75 = 100.375 -> 100.
  const PlanarLayout layout(2, 2);
  const Picture picture = FlatPicture(2, 2, {50, 100, 200});
  std::vector<std::uint8_t> planar = ToPlanar(picture, layout);
  EXPECT_EQ(layout.luma(planar.data())[0], 124);
  EXPECT_EQ(layout.u(planar.data())[0], 53);
  EXPECT_EQ(layout.v(planar.data())[0], 203);

  Picture rebuilt(picture.size());
  pixtune::SynthesisePicture(planar.data(), layout, rebuilt.data());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(rebuilt, 2, i / 2, i % 2), (Bgr{49, 100, 199}));
}

TEST(ColourConvertTest, EveryGreyStaysTheSameGrey) {
  // The luma sum of a grey pixel can fall a hair short of the grey level in double precision;
  // held as a float it comes back whole, so no grey loses a level or gains a tint.
  const PlanarLayout layout(256, 2);
  Picture picture(256 * 2 * 3);
  for (int v = 0; v < 256; ++v) {
    SetPixel(picture, 256, 0, v, {v, v, v});
    SetPixel(picture, 256, 1, v, {v, v, v});
  }
  std::vector<std::uint8_t> planar = ToPlanar(picture, layout);
  Picture rebuilt(picture.size());
  pixtune::SynthesisePicture(planar.data(), layout, rebuilt.data());
  EXPECT_EQ(rebuilt, picture);
}

TEST(ColourConvertTest, SynthesisLimitsEachChannel) {
  const PlanarLayout layout(1, 1);
  struct Case {
    int y, u, v;
    Bgr expected;
  };
  const Case cases[] = {
      {250, 128, 255, {250, 185, 255}},  // red 377 -> 255; green 250 - 64.6 = 185.4
      {5, 0, 128, {0, 29, 5}},           // blue -123 -> 0; green 5 + 24.8 = 29.8
      {10, 255, 255, {137, 0, 137}},     // green 10 - 64.6 - 24.6 -> 0
  };
  for (const Case& c : cases) {
    std::uint8_t planar[3] = {static_cast<std::uint8_t>(c.y), static_cast<std::uint8_t>(c.u),
                              static_cast<std::uint8_t>(c.v)};
    Picture rebuilt(3);
    pixtune::SynthesisePicture(planar, layout, rebuilt.data());
    EXPECT_EQ(PixelAt(rebuilt, 1, 0, 0), c.expected) << "Y " << c.y << " U " << c.u;
  }
}

TEST(ColourConvertTest, ChromaComesFromTopLeftOfEachBlockAndServesTheWholeBlock) {
  // 3 x 3: the chroma plane is 2 x 2; its right column and bottom row cover one pixel line.
  const int width = 3;
  const PlanarLayout layout(width, 3);
  Picture picture = FlatPicture(width, 3, {100, 100, 100});
  SetPixel(picture, width, 0, 0, {160, 100, 100});  // Y 106.84: U 181.16, V 121.16
  SetPixel(picture, width, 0, 1, {40, 100, 100});   // same block, not sampled
  SetPixel(picture, width, 0, 2, {100, 100, 150});  // Y 114.95: U 113.05, V 163.05
  SetPixel(picture, width, 2, 0, {70, 100, 100});   // Y 96.58: U 101.42, V 131.42
  SetPixel(picture, width, 2, 2, {100, 100, 60});   // Y 88.04: U 139.96, V 99.96
  std::vector<std::uint8_t> planar = ToPlanar(picture, layout);

  const std::uint8_t* u = layout.u(planar.data());
  const std::uint8_t* v = layout.v(planar.data());
  const int expected_u[] = {181, 113, 101, 139};
  const int expected_v[] = {121, 163, 131, 99};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(u[i], expected_u[i]) << "block " << i;
    EXPECT_EQ(v[i], expected_v[i]) << "block " << i;
  }

  Picture rebuilt(picture.size());
  pixtune::SynthesisePicture(planar.data(), layout, rebuilt.data());
  // Grey pixels keep Y 100 and take their block's chroma: (1, 1) from block (0, 0), green
  // 100 + 0.509 x 7 - 0.194 x 53 = 93.28; (1, 2) from block (0, 1); (2, 1) from block (1, 0).
  EXPECT_EQ(PixelAt(rebuilt, width, 1, 1), (Bgr{153, 93, 93}));
  EXPECT_EQ(PixelAt(rebuilt, width, 1, 2).red, 135);
  EXPECT_EQ(PixelAt(rebuilt, width, 2, 1).blue, 73);
}

}  // namespace
}  // namespace pixtune_test
