/*
 * The picture rates of the MPEG-1 sequence header as exact fractions, and the 90 kHz
 * presentation time of a picture number at each of them.
 *
 * The NTSC-derived rates are 24000/1001 and friends, not the rounded decimals, so that the
 * presentation times never drift from the coded picture rate however long a recording runs.
 */
#ifndef VIDENC_PICTURE_RATES_H
#define VIDENC_PICTURE_RATES_H

#include <cstdint>

namespace videnc {

struct PictureRate {
  int num;  // pictures ...
  int den;  // ... per this many seconds
};

// Codes 1 to 8; anything else gives {0, 0}.
PictureRate picture_rate(int code);

// Presentation time of picture n (the first is 0) on the 90 kHz clock, rounded to nearest.
uint64_t pts90k(uint64_t n, PictureRate rate);

}  // namespace videnc

#endif
