/*
 * The frame-slot rule by itself: slot numbers from capture times at each picture rate, and
 * how often a frame is coded after the slot before it.
 */
#include <gtest/gtest.h>

#include "frame_slots.h"

namespace {

using reelrec::frame_copies;
using reelrec::frame_index;
using reelrec::kNoFrameIndex;

TEST(FrameSlots, CaptureTimesFallIntoSlotsOfThePictureRate) {
  struct Case {
    int code;
    uint32_t t_ms;
    uint32_t index;
  };
  // clang-format off
  const Case cases[] = {
      // 23.976 per second: 41.7 ms slots
      {1, 0, 0}, {1, 33, 0}, {1, 67, 1}, {1, 100, 2}, {1, 133, 3}, {1, 41, 0}, {1, 42, 1},
      {1, 5000, 119},
      // 25, 29.97, 30, 59.94, 60 per second
      {3, 39, 0}, {3, 40, 1}, {3, 1000, 25}, {4, 33, 0}, {4, 34, 1}, {5, 1001, 30},
      {7, 1000, 59}, {8, 1001, 60},
      // 1000 / (1000 / 30) falls just short of 30 in double precision, and truncation keeps it
      {5, 1000, 29},
      // the clock's last millisecond
      {1, 0xFFFFFFFFu, 102976135},
      // no rate: everything is slot 0
      {0, 5000, 0}, {9, 5000, 0}, {-1, 5000, 0},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(frame_index(c.t_ms, c.code), c.index) << "code " << c.code << " at " << c.t_ms;
}

TEST(FrameSlots, AFrameIsDroppedInAFilledSlotAndRepeatedAcrossAGap) {
  struct Case {
    uint32_t index, last, copies;
  } cases[] = {
      {0, kNoFrameIndex, 1},  // the first frame, whatever its slot
      {119, kNoFrameIndex, 1},
      {4, 4, 0},  // its slot is taken
      {5, 4, 1},
      {7, 4, 3},   // 3 slots on: itself and two repeats
      {11, 4, 5},  // 7 slots on: at most 5
      {4000, 4, 5},
      {3, 4, 1},  // the clock went back
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame_copies(c.index, c.last), c.copies) << c.index << " after " << c.last;
}

}  // namespace
