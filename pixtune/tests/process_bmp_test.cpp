// The exported call as a whole: the modes, the refusal of working memory, argument rejection
// and pictures of odd size.
#include "pixtune/pixtune.h"

#include <gtest/gtest.h>

#include "test_pictures.h"
#include "work_memory_hook.h"

namespace pixtune_test {
namespace {

// A flat grey of 130 has a short, predictable path. Full processing stretches it to 131
// (black 12, white 240), the tone curve lifts that to 163, and the final reduction turns U and
// V from 128 to 125: blue and red 160, green 163 + 0.509 x 3 + 0.194 x 3 = 165.1. Without the
// stretch and the reduction it is just the tone curve's 162.
constexpr Bgr kGrey{130, 130, 130};
constexpr Bgr kGreyFull{160, 165, 160};
constexpr Bgr kGreyLight{162, 162, 162};

class ProcessBmpTest : public WorkMemoryTest {};

void ExpectEveryPixel(const Picture& picture, int width, int height, Bgr expected,
                      const char* what) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      ASSERT_EQ(PixelAt(picture, width, row, column), expected)
          << what << ": pixel (" << row << ", " << column << ") of " << width << " x " << height;
    }
  }
}

TEST_F(ProcessBmpTest, OnlyTheLowFourBitsOfTheModeCount) {
  struct Case {
    int mode;
    Bgr expected;
  };
  const Case cases[] = {{0, kGreyFull},  {16, kGreyFull},  {0x7FFFFFF0, kGreyFull},
                        {1, kGreyLight}, {17, kGreyLight}, {15, kGreyLight}};
  for (const Case& c : cases) {
    Picture picture = FlatPicture(64, 64, kGrey);
    ASSERT_EQ(ProcessBMP(picture.data(), 64, 64, c.mode), 1) << "mode " << c.mode;
    ExpectEveryPixel(picture, 64, 64, c.expected, "flat grey");
  }
}

TEST_F(ProcessBmpTest, ModeSixteenMatchesModeZeroOnARealPicture) {
  const Picture original = PatternPicture(320, 240, 7);
  Picture mode0 = original;
  Picture mode16 = original;
  Picture mode1 = original;
  Picture mode17 = original;
  ASSERT_EQ(ProcessBMP(mode0.data(), 320, 240, 0), 1);
  ASSERT_EQ(ProcessBMP(mode16.data(), 320, 240, 16), 1);
  ASSERT_EQ(ProcessBMP(mode1.data(), 320, 240, 1), 1);
  ASSERT_EQ(ProcessBMP(mode17.data(), 320, 240, 17), 1);
  EXPECT_EQ(mode16, mode0);
  EXPECT_EQ(mode17, mode1);
  EXPECT_NE(mode1, mode0);
  EXPECT_NE(mode1, original);
}

TEST_F(ProcessBmpTest, RefusedCallMemoryLeavesPictureUnchanged) {
  // The call's own planar buffer is the first request.
  const Picture original = PatternPicture(64, 48, 11);
  for (int mode : {0, 1}) {
    Picture picture = original;
    RefuseAllocation(1);
    EXPECT_EQ(ProcessBMP(picture.data(), 64, 48, mode), 0) << "mode " << mode;
    EXPECT_EQ(picture, original) << "mode " << mode;
    EXPECT_EQ(BlocksOutstanding(), 0);
  }
}

TEST_F(ProcessBmpTest, RefusedStepMemorySkipsOnlyThatStep) {
  Picture reference = PatternPicture(64, 48, 11);
  ASSERT_EQ(ProcessBMP(reference.data(), 64, 48, 0), 1);
  const int allocations = AllocationsRequested();
  ASSERT_GT(allocations, 1);
  for (int refused = 2; refused <= allocations; ++refused) {
    Picture picture = PatternPicture(64, 48, 11);
    RefuseAllocation(refused);
    EXPECT_EQ(ProcessBMP(picture.data(), 64, 48, 0), 1) << "allocation " << refused;
    EXPECT_EQ(BlocksOutstanding(), 0) << "allocation " << refused;
  }
}

TEST_F(ProcessBmpTest, RefusedLevelMemorySkipsTheStretch) {
  // The level stretch asks for its memory right after the call's own buffer. Without it
  // the grey keeps 130, the tone curve gives 162 and the reduction to U = V = 125 gives
  // 159 / 164 / 159.
  Picture picture = FlatPicture(64, 64, kGrey);
  RefuseAllocation(2);
  ASSERT_EQ(ProcessBMP(picture.data(), 64, 64, 0), 1);
  ExpectEveryPixel(picture, 64, 64, {159, 164, 159}, "without the stretch");
}

TEST_F(ProcessBmpTest, RefusedSharpeningCopyEndsTheLumaChromaCleanUp) {
  // The sharpening copy is the last request; without it neither the highlight gain nor the
  // final reduction runs, so the grey keeps its neutral chroma.
  Picture probe = FlatPicture(64, 64, kGrey);
  ASSERT_EQ(ProcessBMP(probe.data(), 64, 64, 0), 1);
  const int last = AllocationsRequested();

  Picture picture = FlatPicture(64, 64, kGrey);
  RefuseAllocation(last);
  ASSERT_EQ(ProcessBMP(picture.data(), 64, 64, 0), 1);
  ExpectEveryPixel(picture, 64, 64, {163, 163, 163}, "without the sharpening copy");
}

TEST_F(ProcessBmpTest, RejectsWhatIsNoPicture) {
  Picture picture = FlatPicture(4, 4, kGrey);
  const Picture original = picture;
  EXPECT_EQ(ProcessBMP(nullptr, 4, 4, 0), 0);
  EXPECT_EQ(ProcessBMP(picture.data(), 0, 4, 0), 0);
  EXPECT_EQ(ProcessBMP(picture.data(), 4, 0, 0), 0);
  EXPECT_EQ(ProcessBMP(picture.data(), -4, 4, 0), 0);
  EXPECT_EQ(ProcessBMP(picture.data(), 4, -4, 0), 0);
  EXPECT_EQ(picture, original);
  EXPECT_EQ(AllocationsRequested(), 0);
}

struct Size {
  int width, height;
};

const Size kSizes[] = {{1, 1}, {1, 2}, {2, 1},     {2, 2},     {3, 5},     {5, 3}, {7, 1},
                       {1, 9}, {3, 3}, {640, 480}, {641, 479}, {639, 481}, {5, 6}, {6, 5}};

TEST_F(ProcessBmpTest, EverySizeTreatsEveryPixelAlike) {
  // A flat grey stays flat at any size: the last row and column of an odd picture get their own
  // chroma samples and go through every step like the rest.
  for (const Size& size : kSizes) {
    for (int mode : {0, 1}) {
      Picture picture = FlatPicture(size.width, size.height, kGrey);
      ASSERT_EQ(ProcessBMP(picture.data(), size.width, size.height, mode), 1);
      ExpectEveryPixel(picture, size.width, size.height, mode == 0 ? kGreyFull : kGreyLight,
                       "flat grey");
    }
  }
}

TEST_F(ProcessBmpTest, OddSizesStayInsideThePicture) {
  // Run under AddressSanitizer: the picture buffer is exactly width x height x 3 bytes, so any
  // read or write past it, or past a working plane, is reported.
  for (const Size& size : kSizes) {
    for (int mode : {0, 1}) {
      Picture picture = PatternPicture(size.width, size.height, 5);
      EXPECT_EQ(ProcessBMP(picture.data(), size.width, size.height, mode), 1)
          << size.width << " x " << size.height << " mode " << mode;
    }
  }
}

TEST_F(ProcessBmpTest, OddWidthKeepsColourOfTheLastColumn) {
  // The last column of an odd-width picture forms blocks of its own, so its colour is its own
  // and does not bleed from the column before it.
  const int width = 5;
  const int height = 4;
  Picture picture = FlatPicture(width, height, {60, 120, 180});
  for (int row = 0; row < height; ++row) SetPixel(picture, width, row, width - 1, {180, 120, 60});
  ASSERT_EQ(ProcessBMP(picture.data(), width, height, 1), 1);
  for (int row = 0; row < height; ++row) {
    const Bgr last = PixelAt(picture, width, row, width - 1);
    const Bgr before = PixelAt(picture, width, row, width - 2);
    EXPECT_GT(last.blue, last.red) << "row " << row;
    EXPECT_LT(before.blue, before.red) << "row " << row;
  }
}

}  // namespace
}  // namespace pixtune_test
