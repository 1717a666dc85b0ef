/*
 * Canvases as the platform stores pictures in its resources: a packed DIB (information
 * header, colour table, bottom-up rows padded to 4 bytes) at 4 bits per pixel, an icon image
 * (the same with a doubled height and a 1-bit AND mask after the colour rows), and a BMP file
 * (a packed DIB behind a file header) for looking at the pictures.
 */
#ifndef LUMORA_ART_DIB_PACK_H
#define LUMORA_ART_DIB_PACK_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace lumora_art {

std::vector<uint8_t> pack_dib4(const Canvas& c);
// Pixels of colour `transparent` become transparent (mask bit 1, colour black).
std::vector<uint8_t> pack_icon4(const Canvas& c, uint8_t transparent);
std::vector<uint8_t> bmp_file(const std::vector<uint8_t>& packed_dib);

}  // namespace lumora_art

#endif
