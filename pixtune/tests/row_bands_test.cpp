// Bands of rows: every row worked on once, bands starting where the caller needs them, and the
// banded steps giving the bytes of the same steps on one thread whatever the number of bands.
#include "row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "colour_convert.h"
#include "enhance_yuv.h"
#include "grey_balance.h"
#include "levels.h"
#include "test_pictures.h"
#include "work_memory_hook.h"

namespace pixtune_test {
namespace {

using pixtune::RowBands;

// Runs bands over small and awkward row counts and tallies the visits to each row, so a gap or an
// overlap between bands shows up as a wrong total.
TEST(RowBandsTest, EveryRowIsWorkedOnceAndBandsStartOnTheAlignment) {
  struct Case {
    int threads, rows, align;
  };
  // With 7 rows, alignment 2 and 8 threads, bands can start only at 0, 2, 4 or 6, so at most four
  // have work; with 0 rows there is nothing to visit.
  const Case cases[] = {{1, 10, 1}, {3, 10, 1}, {3, 10, 2},   {8, 7, 2}, {8, 3, 1},
                        {4, 0, 1},  {5, 1, 2},  {7, 1081, 2}, {2, 64, 4}};
  for (const Case& c : cases) {
    // The huge work size keeps the small-picture rule, tested below, from deciding the band count.
    RowBands bands(1LL << 40, c.threads);
    ASSERT_GE(bands.count(), 1);
    // Atomic counters, because bands may run at the same time and an overlap would make two of
    // them count the same row.
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.rows));
    // Repeated on one object to show that it can be reused; each row must end at 3.
    for (int pass = 0; pass < 3; ++pass) {
      bands.Run(c.rows, c.align, [&](int band, int first, int end) {
        EXPECT_LT(band, bands.count());
        EXPECT_EQ(first % c.align, 0) << "band " << band << " starts at " << first;
        for (int r = first; r < end; ++r) seen[static_cast<std::size_t>(r)]++;
      });
    }
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(seen[static_cast<std::size_t>(r)].load(), 3)
          << "row " << r << " of " << c.rows << " with " << c.threads << " threads";
    }
  }
}

TEST(RowBandsTest, ASmallPictureStaysOnTheCallingThread) {
  RowBands bands(64 * 48, 8);
  EXPECT_EQ(bands.count(), 1);
}

// The inherited teardown also fails a test that leaves the library's working memory allocated.
class BandedStepsTest : public WorkMemoryTest {};

TEST_F(BandedStepsTest, AnyNumberOfBandsGivesTheBytesOfOne) {
  for (const int width : {641, 320}) {
    const int height = 243;
    const Picture source = PatternPicture(width, height, 9);
    const pixtune::PlanarLayout layout(width, height);
    std::vector<std::uint8_t> alone(layout.total_size());
    Picture stretched_alone = source;
    pixtune::StretchLevels(stretched_alone.data(), width, height);
    pixtune::BuildPlanar(stretched_alone.data(), layout, alone.data());
    pixtune::EnhanceYuv(alone.data(), width, height, 0);
    // Measured on the stretched picture, so the sums gathered during the banded stretch must
    // describe pixels after stretching.
    const pixtune::BalanceGains gains_alone =
        pixtune::EstimateGreyGains(stretched_alone.data(), height, width, 50);

    for (const int threads : {2, 3, 8}) {
      RowBands bands(1LL << 40, threads);
      Picture stretched = source;
      pixtune::GreySums grey;
      ASSERT_TRUE(pixtune::StretchLevels(stretched.data(), width, height, bands, &grey));
      EXPECT_EQ(stretched, stretched_alone) << threads << " threads, width " << width;
      const pixtune::BalanceGains gains = pixtune::GainsFromSums(grey, 50);
      EXPECT_EQ(gains.red, gains_alone.red);
      EXPECT_EQ(gains.blue, gains_alone.blue);

      std::vector<std::uint8_t> planar(layout.total_size());
      // The reference run passes no gain tables, so gains of 256 must leave the colours unchanged
      // for the bytes to match.
      pixtune::BuildPlanar(stretched.data(), pixtune::GainTables({256, 256}), layout, planar.data(),
                           bands);
      pixtune::EnhanceYuv(planar.data(), width, height, 0, bands);
      // Compared only after enhancement, so a mismatch may come from either planar step.
      EXPECT_EQ(planar, alone) << threads << " threads, width " << width;
    }
  }
}

}  // namespace
}  // namespace pixtune_test
