// Clean-up of the chroma planes: a 3 x 3 median against colour speckle, the fading of colour in
// highlights (where it is mostly sensor noise) and the final 98 percent reduction.
#ifndef PIXTUNE_SRC_CHROMA_FILTER_H_
#define PIXTUNE_SRC_CHROMA_FILTER_H_

#include <cstddef>
#include <cstdint>

#include "colour_convert.h"

namespace pixtune {

// The fifth smallest of nine values.
std::uint8_t MedianOf9(std::uint8_t values[9]);

// Replaces every inner sample of both chroma planes by the median of its 3 x 3 block. Border
// samples are kept. Skipped for planes of fewer than three samples in either direction, or when
// the copy cannot be had.
void MedianFilterChroma(std::uint8_t* planar, const PlanarLayout& layout);
void MedianFilterChroma(std::uint8_t* planar, const PlanarLayout& layout, RowBands& bands);

// Chroma gain in ten-thousandths for a luma value: 10000 up to luma 114, falling to 0 at 255.
int HighlightGain(int luma);

// Scales each chroma sample's distance from 128 by the gain of the luma at row 2r, column
// 2k + 1 of its block (column 2k where an odd width leaves the block one column wide).
void ApplyHighlightGain(std::uint8_t* planar, const PlanarLayout& layout);
// The gain in bands, followed in full processing (`reduce`) by the final chroma reduction.
void ApplyHighlightGain(std::uint8_t* planar, const PlanarLayout& layout, bool reduce,
                        RowBands& bands);

// Every U and V sample becomes 98 x value / 100.
void ReduceChroma(std::uint8_t* planar, const PlanarLayout& layout);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_CHROMA_FILTER_H_
