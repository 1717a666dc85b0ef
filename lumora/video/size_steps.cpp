/*
 * The size ladder; see size_steps.h.
 */
#include "video/size_steps.h"

namespace {
// Order matters: kCifSizeStep and kFullScreenStep are positions in this table.
const SIZE kSteps[kSizeStepCount] = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                     {352, 288}, {640, 480}, {704, 576}};
}

SIZE SizeOfStep(int index) {
  // Out-of-range steps clamp to the ends: -1 gives 128 x 96, 7 gives 704 x 576.
  if (index < 0) index = 0;
  if (index >= kSizeStepCount) index = kSizeStepCount - 1;
  return kSteps[index];
}

int SizeStepOfWidth(LONG width) {
  // The CIF entry can be skipped because width 352 reaches the fallback anyway.
  for (int i = 0; i < kSizeStepCount; ++i)
    if (i != kCifSizeStep && kSteps[i].cx == width) return i;
  return kCifSizeStep;
}
