/*
 * Whether a packed DIB's own description of itself fits the bytes it lives in.
 *
 * The header readers trust the block; the loader, the palette builder and the drawing code ask
 * this first, so that no derived colour table or pixel row, and nothing the platform's drawing
 * calls read from the same header, ever lies outside the block.
 */
#ifndef LUMORA_IMAGE_DIB_LAYOUT_H
#define LUMORA_IMAGE_DIB_LAYOUT_H

#include <cstddef>

#include <w32/types.h>

namespace lumora::image {

// True when the `bytes` bytes at `block` hold a sound packed DIB:
// - the header is the 40-byte Windows form or the 12-byte core form (the two forms that the
//   header readers and the platform's drawing calls read alike);
// - the bit count is 1, 4, 8, 16, 24 or 32;
// - the colour table fits a 16-bit size, and it and the rows (|width| x |height|, each row
//   padded to 4 bytes) lie within the bytes, as do the bit-field masks of a 40-byte header
//   that announces them.
bool dib_layout_fits(const BYTE* block, size_t bytes);

}  // namespace lumora::image

#endif
