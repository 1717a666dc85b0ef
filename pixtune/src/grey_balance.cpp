// Grey pixel test, gain estimate and gain application of the white balance.
#include "grey_balance.h"

#include <cstddef>
#include <cstdint>

namespace pixtune {

bool CountsAsGrey(int blue, int green, int red) {
  const int luma = 30 * red + 59 * green + 11 * blue;
  const int d_blue = 100 * blue - luma;
  const int d_red = 100 * red - luma;
  if (luma > 16000 && (d_blue < -6800 || d_red < -6800)) return false;
  if (d_blue >= 4200 || d_red >= 4200) return false;
  if (luma < 5000) {
    // In the dark a small difference is a large ratio; strongly red or blue shadows are colour.
    // 100 R / B < 250 in integers is 2 R < 5 B, which also rejects B = 0 (ratio taken as 1000)
    // without a division.
    if (2 * red >= 5 * blue || 2 * blue >= 5 * red) return false;
  }
  return true;
}

BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias) {
  const std::int64_t sampled_rows = 7 * static_cast<std::int64_t>(rows) / 8;
  const std::size_t stride = static_cast<std::size_t>(columns) * 3;
  std::uint64_t sum_red = 0;
  std::uint64_t sum_green = 0;
  std::uint64_t sum_blue = 0;
  std::uint64_t grey = 0;
  for (std::int64_t r = 0; r < sampled_rows; ++r) {
    const std::uint8_t* p = picture + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < columns; ++c, p += 3) {
      if (!CountsAsGrey(p[0], p[1], p[2])) continue;
      sum_blue += p[0];
      sum_green += p[1];
      sum_red += p[2];
      ++grey;
    }
  }

  BalanceGains gains{256, 256};
  if (grey <= 5000) return gains;
  const std::int64_t k = (10 * static_cast<std::int64_t>(bias) - 500) / 50;
  const std::int64_t mean_red = static_cast<std::int64_t>(sum_red / grey) + k;
  const std::int64_t mean_blue = static_cast<std::int64_t>(sum_blue / grey) - k;
  const std::int64_t mean_green = static_cast<std::int64_t>(sum_green / grey);
  if (mean_red == 0 || mean_blue == 0 || mean_green == 0) return gains;
  gains.red = static_cast<int>(256 * mean_green / mean_red);
  gains.blue = static_cast<int>(256 * mean_green / mean_blue);
  return gains;
}

namespace {

// Only bias 50 is used, which keeps gains positive; the floor guards other biases.
std::uint8_t ScaleChannel(int gain, std::uint8_t value) {
  const std::int64_t scaled = gain * static_cast<std::int64_t>(value) / 256;
  return static_cast<std::uint8_t>(scaled > 255 ? 255 : (scaled < 0 ? 0 : scaled));
}

}  // namespace

void BalanceGrey(std::uint8_t* picture, int rows, int columns, int bias) {
  const BalanceGains gains = EstimateGreyGains(picture, rows, columns, bias);
  if (gains.red == 256 && gains.blue == 256) return;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  for (std::size_t i = 0; i < count; ++i, picture += 3) {
    picture[0] = ScaleChannel(gains.blue, picture[0]);
    picture[2] = ScaleChannel(gains.red, picture[2]);
  }
}

}  // namespace pixtune
