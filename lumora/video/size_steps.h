/*
 * The fixed ladder of video sizes the size buttons step through, smallest first. The step of a
 * picture is found from its width alone; widths not on the ladder count as the CIF step.
 */
#ifndef LUMORA_VIDEO_SIZE_STEPS_H
#define LUMORA_VIDEO_SIZE_STEPS_H

#include "w32/types.h"

constexpr int kSizeStepCount = 7;
constexpr int kCifSizeStep = 4;     // 352 x 288
constexpr int kFullScreenStep = 5;  // 640 x 480

// Width and height of step `index` (0 to kSizeStepCount - 1).
SIZE SizeOfStep(int index);
int SizeStepOfWidth(LONG width);

#endif
