// Luma smoothing and sharpening: the pair average and the width-dependent 3 x 3 kernel.
#include "sharpen.h"

#include <gtest/gtest.h>

#include <vector>

#include "work_memory_hook.h"

namespace pixtune_test {
namespace {

// Each average reads a right neighbour not yet overwritten, and halves are dropped: (255 + 254) /
// 2 gives 254. The 40 ending the first row stays; pairing it across the row end with 255 would
// give 147.
TEST(SmoothLumaTest, AveragesEachPixelWithItsRightNeighbour) {
  std::vector<std::uint8_t> luma = {10, 20, 31, 40, 255, 254, 0, 7};  // two rows of 4
  pixtune::SmoothLuma(luma.data(), 4, 2);
  EXPECT_EQ(luma, (std::vector<std::uint8_t>{15, 25, 35, 40, 254, 127, 3, 7}));

  std::vector<std::uint8_t> column = {10, 200, 30};  // width 1: nothing to pair with
  pixtune::SmoothLuma(column.data(), 1, 3);
  EXPECT_EQ(column, (std::vector<std::uint8_t>{10, 200, 30}));
}

// In both kernels the centre minus the eight neighbours equals the divisor: 16 - 8 = 8 and 20 - 8
// = 12. Widths 639 and 641 show that only an exact 640 selects the first.
TEST(SharpenKernelTest, FullWidthGetsTheStrongerKernel) {
  struct Case {
    int width, centre, divisor;
  };
  const Case cases[] = {{640, 16, 8}, {320, 20, 12}, {639, 20, 12}, {641, 20, 12}};
  for (const Case& c : cases) {
    const pixtune::SharpenKernel kernel = pixtune::KernelForWidth(c.width);
    EXPECT_EQ(kernel.centre, c.centre) << c.width;
    EXPECT_EQ(kernel.divisor, c.divisor) << c.width;
  }
}

// SharpenLuma takes its copy through WorkAlloc, hence the memory fixture; the smoothing and kernel
// tests allocate no working memory.
class SharpenLumaTest : public WorkMemoryTest {};

TEST_F(SharpenLumaTest, SpikeIsSharpenedByTheKernelOfTheWidth) {
  struct Case {
    int width;
    int centre, neighbour;
  };
  const Case cases[] = {
      {640, 140, 97},  // (16 x 120 - 800) / 8, (16 x 100 - 820) / 8 = 97.5
      {320, 133, 98},  // (20 x 120 - 800) / 12 = 133.3, (20 x 100 - 820) / 12 = 98.3
  };
  for (const Case& c : cases) {
    const int height = 6;
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(c.width) * height, 100);
    auto at = [&](int row, int column) -> std::uint8_t& { return luma[row * c.width + column]; };
    // The spike's own neighbours sum to 800, while each pixel beside it sees seven 100s and the
    // 120, which makes 820.
    at(2, 5) = 120;
    at(0, 300) = 120;  // first row: kept, though its lower neighbours feel it
    ASSERT_TRUE(pixtune::SharpenLuma(luma.data(), c.width, height));
    EXPECT_EQ(at(2, 5), c.centre) << c.width;
    EXPECT_EQ(at(1, 4), c.neighbour) << c.width;
    // This pixel and (2, 6) are computed after the spike. Reading the plane being written would
    // feed them the sharpened spike instead of 120.
    EXPECT_EQ(at(3, 6), c.neighbour) << c.width;
    EXPECT_EQ(at(2, 6), c.neighbour) << c.width;
    EXPECT_EQ(at(0, 300), 120) << c.width;
    EXPECT_EQ(at(1, 300), c.neighbour) << c.width;
    EXPECT_EQ(at(4, 100), 100) << c.width;  // flat area unchanged
  }
}

// The division is exact on flat areas: for 77, (1232 - 616) / 8 and (1540 - 616) / 12 both give
// 77.
TEST_F(SharpenLumaTest, FlatAreaKeepsItsValueUnderEitherKernel) {
  for (int width : {640, 320}) {
    for (int value : {0, 1, 77, 254, 255}) {
      std::vector<std::uint8_t> luma(static_cast<std::size_t>(width) * 4,
                                     static_cast<std::uint8_t>(value));
      const std::vector<std::uint8_t> original = luma;
      ASSERT_TRUE(pixtune::SharpenLuma(luma.data(), width, 4));
      EXPECT_EQ(luma, original) << "width " << width << " value " << value;
    }
  }
}

// A 3 x 3 plane has a single inner pixel. Without the limits the byte cast would wrap, turning 425
// into 169 and -170 into 86.
TEST_F(SharpenLumaTest, ResultIsLimitedToByteRange) {
  std::vector<std::uint8_t> luma(9, 0);
  luma[4] = 255;
  ASSERT_TRUE(pixtune::SharpenLuma(luma.data(), 3, 3));
  EXPECT_EQ(luma[4], 255);  // 20 x 255 / 12 = 425
  std::vector<std::uint8_t> dip(9, 255);
  dip[4] = 0;
  ASSERT_TRUE(pixtune::SharpenLuma(dip.data(), 3, 3));
  EXPECT_EQ(dip[4], 0);  // -8 x 255 / 12
}

// The copy is requested before anything is written, so a refusal cannot leave a half-sharpened
// plane. A completed run would have turned 50 into 83.
TEST_F(SharpenLumaTest, ReportsARefusedCopyAndLeavesThePlane) {
  std::vector<std::uint8_t> luma(9, 0);
  luma[4] = 50;
  RefuseAllocation(1);
  EXPECT_FALSE(pixtune::SharpenLuma(luma.data(), 3, 3));
  EXPECT_EQ(luma[4], 50);
}

}  // namespace
}  // namespace pixtune_test
