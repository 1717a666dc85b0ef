// Luma smoothing and sharpening. The horizontal pair average takes the edge off sensor noise;
// the 3 x 3 kernel then restores detail, more strongly at full 640-pixel width.
#ifndef PIXTUNE_SRC_SHARPEN_H_
#define PIXTUNE_SRC_SHARPEN_H_

#include <cstdint>

#include "row_bands.h"

namespace pixtune {

struct SharpenKernel {
  int centre;   // weight of the centre; each of the eight neighbours weighs -1
  int divisor;  // the sum is divided by this and truncated toward zero
};

SharpenKernel KernelForWidth(int width);

// In each row, left to right, Y[x] = (Y[x] + Y[x + 1]) / 2; the last pixel is kept.
void SmoothLuma(std::uint8_t* luma, int width, int height);

// Applies the width's kernel to every inner pixel, reading from a copy of the plane. Returns
// false, leaving the plane as it was, when the copy cannot be had.
bool SharpenLuma(std::uint8_t* luma, int width, int height);

// The smoothing and then the sharpening, in bands, through one copy of the plane. Without the
// copy the plane is only smoothed, and false says the sharpening was skipped.
bool SmoothAndSharpenLuma(std::uint8_t* luma, int width, int height, RowBands& bands);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_SHARPEN_H_
