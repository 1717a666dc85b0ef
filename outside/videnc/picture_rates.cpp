/*
 * The MPEG-1 picture rate table and the presentation clock derived from it.
 */
#include "picture_rates.h"

namespace videnc {

PictureRate picture_rate(int code) {
  static constexpr PictureRate kRates[9] = {{0, 0},  {24000, 1001}, {24, 1},
                                            {25, 1}, {30000, 1001}, {30, 1},
                                            {50, 1}, {60000, 1001}, {60, 1}};
  if (code < 1 || code > 8) return {0, 0};
  return kRates[code];
}

uint64_t pts90k(uint64_t n, PictureRate rate) {
  // n * 90000 * den stays far inside 64 bits for any recording that fits on a disk.
  const uint64_t scaled = n * 90000u * static_cast<uint64_t>(rate.den);
  const uint64_t num = static_cast<uint64_t>(rate.num);
  return (scaled + num / 2) / num;
}

}  // namespace videnc
