// The luma/chroma clean-up run on the 8-bit planar picture.
#ifndef PIXTUNE_SRC_ENHANCE_YUV_H_
#define PIXTUNE_SRC_ENHANCE_YUV_H_

#include <cstdint>

#include "row_bands.h"

namespace pixtune {

// Chroma median, luma smoothing, luma sharpening, highlight chroma gain and, when `mode` is 0,
// the 98 percent chroma reduction. `mode` is the call's mode already cut to its low four bits.
// When the sharpening copy cannot be had the remaining steps are left out.
void EnhanceYuv(std::uint8_t* planar, int width, int height, int mode);
void EnhanceYuv(std::uint8_t* planar, int width, int height, int mode, RowBands& bands);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_ENHANCE_YUV_H_
