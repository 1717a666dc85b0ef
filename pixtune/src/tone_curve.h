// The fixed brightening tone curve applied to every byte of the picture.
#ifndef PIXTUNE_SRC_TONE_CURVE_H_
#define PIXTUNE_SRC_TONE_CURVE_H_

#include <array>
#include <cstdint>

namespace pixtune {

extern const std::array<std::uint8_t, 256> kToneCurve;

void ApplyToneCurve(std::uint8_t* picture, int rows, int columns);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_TONE_CURVE_H_
