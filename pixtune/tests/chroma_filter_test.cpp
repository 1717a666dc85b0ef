// Chroma clean-up: the median of nine, the 3 x 3 chroma median, the highlight chroma gain and
// the 98 percent reduction.
#include "chroma_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "colour_convert.h"
#include "work_memory_hook.h"

namespace pixtune_test {
namespace {

using pixtune::PlanarLayout;

// The two-valued cases split four against five, so a result one rank too low or too high would
// give the other value. In the last case four 3s and four 200s leave 50 as the only possible
// fifth.
TEST(MedianOf9Test, ReturnsFifthSmallest) {
  struct Case {
    std::uint8_t values[9];
    int median;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1}, 5},
      {{9, 1, 8, 2, 7, 3, 6, 4, 5}, 5},
      {{7, 7, 7, 7, 7, 7, 7, 7, 7}, 7},
      {{0, 0, 0, 0, 255, 255, 255, 255, 255}, 255},
      {{255, 255, 255, 255, 0, 0, 0, 0, 0}, 0},
      {{3, 200, 3, 200, 3, 200, 50, 200, 3}, 50},
  };
  for (const Case& c : cases) {
    std::uint8_t values[9];
    std::memcpy(values, c.values, 9);
    EXPECT_EQ(pixtune::MedianOf9(values), c.median);
  }
}

TEST(MedianOf9Test, AgreesWithSortingOnRandomBlocks) {
  // Few distinct values make ties common, which is where a median shortcut goes wrong.
  std::uint32_t state = 99;
  for (int trial = 0; trial < 20000; ++trial) {
    std::uint8_t values[9];
    // Odd trials draw from 0..3, where nine values must repeat; even trials use the full byte
    // range.
    const int spread = trial % 2 ? 4 : 256;
    for (std::uint8_t& v : values) {
      // The fixed seed and the unsigned wrap at 32 bits give the same blocks on every run, so a
      // reported trial number can be reproduced.
      state = state * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the value is taken from
      // bit 16 upward.
      v = static_cast<std::uint8_t>((state >> 16) % spread);
    }
    std::uint8_t sorted[9];
    // Sorted from a copy taken before the call, so the expected value holds even if the median
    // routine reorders its input.
    std::memcpy(sorted, values, 9);
    std::sort(sorted, sorted + 9);
    ASSERT_EQ(pixtune::MedianOf9(values), sorted[4]) << "trial " << trial;
  }
}

// Holds one planar picture, luma first and then the U and V planes, and hands out references so
// that tests set and check samples through the same calls. U and V take chroma coordinates, Y
// takes pixel coordinates.
class ChromaPlanes : public WorkMemoryTest {
 protected:
  ChromaPlanes(int width, int height) : layout_(width, height), planar_(layout_.total_size(), 0) {}

  std::uint8_t& U(int row, int column) {
    return layout_.u(planar_.data())[row * layout_.chroma_width + column];
  }
  std::uint8_t& V(int row, int column) {
    return layout_.v(planar_.data())[row * layout_.chroma_width + column];
  }
  std::uint8_t& Y(int row, int column) { return planar_[row * layout_.width + column]; }
  // Everything after the luma is chroma, so one fill covers both U and V.
  void FillChroma(std::uint8_t value) {
    std::fill(planar_.begin() + static_cast<long>(layout_.luma_size), planar_.end(), value);
  }
  void FillLuma(std::uint8_t value) {
    std::fill(planar_.begin(), planar_.begin() + static_cast<long>(layout_.luma_size), value);
  }

  // Must stay declared before planar_: members are initialised in declaration order, and the
  // buffer's size is taken from the layout.
  PlanarLayout layout_;
  std::vector<std::uint8_t> planar_;
};

class ChromaMedianTest : public ChromaPlanes {
 protected:
  ChromaMedianTest() : ChromaPlanes(10, 10) {}  // chroma planes 5 x 5
};

// A lone outlier sorts to one end of its nine values, leaving 140 in the middle. The border
// samples are altered too, since a filtered border would otherwise look the same as a kept one.
TEST_F(ChromaMedianTest, IsolatedSampleTakesItsNeighboursValue) {
  FillChroma(140);
  U(2, 2) = 200;
  V(1, 3) = 10;
  U(0, 2) = 250;  // border samples are not filtered
  V(4, 4) = 0;
  pixtune::MedianFilterChroma(planar_.data(), layout_);
  EXPECT_EQ(U(2, 2), 140);
  EXPECT_EQ(V(1, 3), 140);
  EXPECT_EQ(U(0, 2), 250);
  EXPECT_EQ(V(4, 4), 0);
}

TEST_F(ChromaMedianTest, ReadsFromTheUnfilteredPlane) {
  // Row 1 alternates 0 and 9 between a row of 0 and a row of 9. Working from the original
  // samples, (1, 2) sees four 0s and keeps 9; a filter reading its own output would turn it to 0.
  const int rows[3][5] = {{0, 0, 0, 0, 0}, {0, 9, 0, 9, 0}, {9, 9, 9, 9, 9}};
  // Rows 3 and 4 repeat the row of 9. The block of (1, 1) then holds five 0s and four 9s and gives
  // 0, as does that of (1, 3).
  for (int r = 0; r < 5; ++r) {
    for (int k = 0; k < 5; ++k) U(r, k) = static_cast<std::uint8_t>(rows[r < 3 ? r : 2][k]);
  }
  pixtune::MedianFilterChroma(planar_.data(), layout_);
  EXPECT_EQ(U(1, 1), 0);
  EXPECT_EQ(U(1, 2), 9);
  EXPECT_EQ(U(1, 3), 0);
}

TEST_F(ChromaMedianTest, EveryInnerSampleIsTheMedianOfItsBlock) {
  std::uint32_t state = 5;
  for (std::size_t i = layout_.luma_size; i < planar_.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    // The top four bits add 0..15, so samples lie in 100..115 and ties are frequent.
    planar_[i] = static_cast<std::uint8_t>(100 + (state >> 28));
  }
  const std::vector<std::uint8_t> before = planar_;
  pixtune::MedianFilterChroma(planar_.data(), layout_);
  for (const std::size_t plane : {layout_.luma_size, layout_.luma_size + layout_.chroma_size}) {
    for (int r = 0; r < 5; ++r) {
      for (int k = 0; k < 5; ++k) {
        const std::size_t at = plane + static_cast<std::size_t>(r) * 5 + k;
        // Border samples are dealt with first, because their 3 x 3 block would reach outside the
        // plane.
        if (r == 0 || r == 4 || k == 0 || k == 4) {
          EXPECT_EQ(planar_[at], before[at]) << "border " << r << ", " << k;
          continue;
        }
        std::uint8_t block[9];
        // i / 3 - 1 and i % 3 - 1 run over -1..1 as row and column offsets. Negative offsets wrap
        // in the unsigned sum and still land right: from sample (1, 1), i = 0 goes back 6 to (0,
        // 0).
        for (int i = 0; i < 9; ++i) block[i] = before[at + (i / 3 - 1) * 5 + (i % 3 - 1)];
        EXPECT_EQ(planar_[at], pixtune::MedianOf9(block)) << "sample " << r << ", " << k;
      }
    }
  }
}

TEST_F(ChromaMedianTest, SkippedWhenItsCopyIsRefused) {
  FillChroma(140);
  U(2, 2) = 200;
  // The vector's memory does not pass through WorkAlloc, so the first request is the filter's own.
  // Had the filter run, the 200 would have become 140.
  RefuseAllocation(1);
  pixtune::MedianFilterChroma(planar_.data(), layout_);
  EXPECT_EQ(U(2, 2), 200);
}

// Gains are in ten-thousandths. The table pins both ends: still full at 114, the first step down
// at 115, nothing left at 255.
TEST(HighlightGainTest, FallsFromFullToNoneOverTheHighlights) {
  struct Case {
    int luma, gain;
  };
  const Case cases[] = {{0, 10000},  {114, 10000}, {115, 9999}, {128, 9998},
                        {180, 9892}, {200, 9575},  {220, 8532}, {240, 5453},
                        {250, 2269}, {254, 497},   {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(pixtune::HighlightGain(c.luma), c.gain) << c.luma;
}

class HighlightTest : public ChromaPlanes {
 protected:
  HighlightTest() : ChromaPlanes(4, 4) {}  // chroma planes 2 x 2
};

// The gain scales the distance from 128, not the stored value, and comes from the pixel in the
// block's even row and odd column. For V(0, 1), rounding down instead of toward zero would give
// 85.
TEST_F(HighlightTest, ScalesChromaByTheGainOfItsBlock) {
  FillLuma(100);
  FillChroma(200);
  Y(0, 1) = 255;  // block (0, 0): colour gone
  Y(0, 3) = 240;  // block (0, 1): gain 5453
  Y(2, 2) = 255;  // even column: not the block's luma sample
  Y(3, 3) = 255;  // odd row: not the block's luma sample either
  V(0, 1) = 50;
  pixtune::ApplyHighlightGain(planar_.data(), layout_);
  EXPECT_EQ(U(0, 0), 128);
  EXPECT_EQ(V(0, 0), 128);
  EXPECT_EQ(U(0, 1), 167);  // 5453 x 72 / 10000 = 39.26
  EXPECT_EQ(V(0, 1), 86);   // 5453 x -78 / 10000 = -42.5, truncated toward zero
  EXPECT_EQ(U(1, 1), 200);
  EXPECT_EQ(V(1, 0), 200);
}

class HighlightOddWidthTest : public ChromaPlanes {
 protected:
  HighlightOddWidthTest() : ChromaPlanes(3, 1) {}  // chroma plane 2 x 1
};

// The second block has no odd column, so column 2 must serve. Index 3 is already the first U
// sample, 60, whose full gain would leave the chroma at 60 instead of 128.
TEST_F(HighlightOddWidthTest, LastBlockUsesItsOnlyColumn) {
  FillLuma(100);
  FillChroma(60);
  Y(0, 2) = 255;
  pixtune::ApplyHighlightGain(planar_.data(), layout_);
  EXPECT_EQ(U(0, 0), 60);
  EXPECT_EQ(U(0, 1), 128);
  EXPECT_EQ(V(0, 1), 128);
}

// The stored byte itself is scaled, so neutral 128 moves to 125 (125.44 truncated) and 255 to 249.
// The four luma bytes must stay 9.
TEST(ReduceChromaTest, TakesNinetyEightPercentOfTheStoredValue) {
  const PlanarLayout layout(2, 2);
  std::vector<std::uint8_t> planar = {9, 9, 9, 9, 128, 255};
  pixtune::ReduceChroma(planar.data(), layout);
  EXPECT_EQ(planar, (std::vector<std::uint8_t>{9, 9, 9, 9, 125, 249}));
}

}  // namespace
}  // namespace pixtune_test
