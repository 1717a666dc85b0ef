/*
 * Picture rates of the sequence header, and the slot arithmetic on them.
 */
#include "frame_slots.h"

namespace reelrec {

double picture_rate(int code) {
  static constexpr double kRates[9] = {0.0, 23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 59.94, 60.0};
  return code >= 1 && code <= 8 ? kRates[code] : 0.0;
}

uint32_t frame_index(uint32_t t_ms, int picture_rate_code) {
  const double rate = picture_rate(picture_rate_code);
  if (rate == 0.0) return 0;
  return static_cast<uint32_t>(static_cast<double>(t_ms) / (1000.0 / rate));
}

uint32_t frame_copies(uint32_t index, uint32_t last) {
  if (index == last) return 0;
  // Also the first frame of a recording (last is "none") and a clock that went back.
  if (last > index) return 1;
  const uint32_t gap = index - last;
  return gap < kMaxCopies ? gap : kMaxCopies;
}

}  // namespace reelrec
