/*
 * The frame-slot rule that turns a capture at the camera's own pace into video at the picture
 * rate: each captured frame falls into the slot of its capture time; a frame in a slot that
 * already has one is dropped, and a frame after a gap fills the skipped slots with copies of
 * itself, at most five in all.
 */
#ifndef REELREC_FRAME_SLOTS_H
#define REELREC_FRAME_SLOTS_H

#include <cstdint>

namespace reelrec {

// "No slot handled yet": larger than any slot, so the first frame counts as going back.
constexpr uint32_t kNoFrameIndex = 0xFFFFFFFFu;
constexpr uint32_t kMaxCopies = 5;

// Pictures per second of a picture rate code, 0.0 for anything but 1 to 8.
double picture_rate(int code);

// The slot of a frame captured t milliseconds after the capture began.
uint32_t frame_index(uint32_t t_ms, int picture_rate_code);

// How many times a frame of slot index is coded after the last handled slot last.
uint32_t frame_copies(uint32_t index, uint32_t last);

}  // namespace reelrec

#endif
