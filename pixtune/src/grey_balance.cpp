// Grey pixel test, gain estimate and gain application of the white balance.
#include "grey_balance.h"

#include "vector_code.h"

#include <cstddef>
#include <cstdint>

namespace pixtune {

// Sums the channels of near-grey pixels and turns their means into gains that pull red and blue
// towards green. EstimateGreyGains and MapAndSumGrey pass sampled rows to GreySums::AddRow, with
// one partial sum per band so that threads share no counter, and the partials are added up once
// Run has returned. BalanceGrey goes from estimate to tables to pixels by itself, while
// MapAndSumGrey applies ready tables and leaves the next gains to its caller.
bool CountsAsGrey(int blue, int green, int red) {
  // The weights add up to 100, so luma and both differences are in hundredths of a level: 16000 is
  // luma 160, 4200 a distance of 42.
  const int luma = 30 * red + 59 * green + 11 * blue;
  const int d_blue = 100 * blue - luma;
  const int d_red = 100 * red - luma;
  if (luma > 16000 && (d_blue < -6800 || d_red < -6800)) return false;
  if (d_blue >= 4200 || d_red >= 4200) return false;
  // Blue 20, green 20, red 50 gives luma 2900 and d_red 2100, within the limits above, yet 2 x 50
  // >= 5 x 20 rejects it. Pure black is rejected too, since 0 >= 0.
  if (luma < 5000) {
    // In the dark a small difference is a large ratio; strongly red or blue shadows are colour.
    // 100 R / B < 250 in integers is 2 R < 5 B, which also rejects B = 0 (ratio taken as 1000)
    // without a division.
    if (2 * red >= 5 * blue || 2 * blue >= 5 * red) return false;
  }
  return true;
}

void GreySums::Add(const GreySums& other) {
  red += other.red;
  green += other.green;
  blue += other.blue;
  count += other.count;
}

PIXTUNE_VECTOR_CODE void GreySums::AddRow(const std::uint8_t* p, int columns) {
  // The test of CountsAsGrey without branches, on the channels taken apart a chunk at a time,
  // so the loop runs as vector code. Sums of whole numbers: neither the order of the pixels nor
  // the bands can change them.
  constexpr int kChunk = 256;
  std::int32_t b[kChunk], g[kChunk], r[kChunk];
  for (int start = 0; start < columns; start += kChunk) {
    const int n = columns - start < kChunk ? columns - start : kChunk;
    const std::uint8_t* q = p + 3 * static_cast<std::size_t>(start);
    for (int i = 0; i < n; ++i) {
      b[i] = q[3 * i];
      g[i] = q[3 * i + 1];
      r[i] = q[3 * i + 2];
    }
    // A chunk adds at most 256 x 255 = 65280 per channel, so 32 bits are enough until the 64-bit
    // members take the sums over.
    std::int32_t sum_blue = 0, sum_green = 0, sum_red = 0, grey_count = 0;
    for (int i = 0; i < n; ++i) {
      const std::int32_t luma = 30 * r[i] + 59 * g[i] + 11 * b[i];
      const std::int32_t d_blue = 100 * b[i] - luma;
      const std::int32_t d_red = 100 * r[i] - luma;
      const bool bright_tint = (luma > 16000) & ((d_blue < -6800) | (d_red < -6800));
      const bool strong = (d_blue >= 4200) | (d_red >= 4200);
      const bool dark_tint = (luma < 5000) & ((2 * r[i] >= 5 * b[i]) | (2 * b[i] >= 5 * r[i]));
      // The flag is 0 or 1 and masks the sums by multiplication; its limits must stay equal to
      // those in CountsAsGrey.
      const std::int32_t grey = !(bright_tint | strong | dark_tint);
      sum_blue += grey * b[i];
      sum_green += grey * g[i];
      sum_red += grey * r[i];
      grey_count += grey;
    }
    blue += static_cast<std::uint64_t>(sum_blue);
    green += static_cast<std::uint64_t>(sum_green);
    red += static_cast<std::uint64_t>(sum_red);
    count += static_cast<std::uint64_t>(grey_count);
  }
}

BalanceGains GainsFromSums(const GreySums& sums, int bias) {
  BalanceGains gains{256, 256};
  // Up to 5000 grey pixels the gains stay at 256, which changes nothing; this also keeps a zero
  // count out of the divisions.
  if (sums.count <= 5000) return gains;
  // Bias 50 gives k = 0; bias 60 gives 100 / 50 = 2, which lowers the red gain and raises the blue
  // one.
  const std::int64_t k = (10 * static_cast<std::int64_t>(bias) - 500) / 50;
  const std::int64_t mean_red = static_cast<std::int64_t>(sums.red / sums.count) + k;
  const std::int64_t mean_blue = static_cast<std::int64_t>(sums.blue / sums.count) - k;
  const std::int64_t mean_green = static_cast<std::int64_t>(sums.green / sums.count);
  if (mean_red == 0 || mean_blue == 0 || mean_green == 0) return gains;
  // Means of red 100, green 120 and blue 128 give 30720 / 100 = 307 and 30720 / 128 = 240.
  gains.red = static_cast<int>(256 * mean_green / mean_red);
  gains.blue = static_cast<int>(256 * mean_green / mean_blue);
  return gains;
}

BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias) {
  RowBands alone(0, 1);
  return EstimateGreyGains(picture, rows, columns, bias, alone);
}

BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias,
                               RowBands& bands) {
  const std::size_t stride = static_cast<std::size_t>(columns) * 3;
  std::vector<GreySums> partial(static_cast<std::size_t>(bands.count()));
  // Ten rows give 70 / 8 = 8, so rows 0 to 7 are sampled; a single row gives none, and the gains
  // stay neutral.
  int sampled = 0;
  while (SampledRow(sampled, rows)) ++sampled;
  bands.Run(sampled, 1, [&](int band, int first, int end) {
    GreySums& sums = partial[static_cast<std::size_t>(band)];
    for (int r = first; r < end; ++r)
      sums.AddRow(picture + static_cast<std::size_t>(r) * stride, columns);
  });
  GreySums total;
  for (const GreySums& sums : partial) total.Add(sums);
  return GainsFromSums(total, bias);
}

namespace {

// Only bias 50 is used, which keeps gains positive; the floor guards other biases.
std::uint8_t ScaleChannel(int gain, int value) {
  const std::int64_t scaled = gain * static_cast<std::int64_t>(value) / 256;
  return static_cast<std::uint8_t>(scaled > 255 ? 255 : (scaled < 0 ? 0 : scaled));
}

}  // namespace

// Gain 256 maps each byte to itself; gain 307 takes 100 to 119 and everything from 213 up to 255.
ChannelTables GainTables(BalanceGains gains) {
  ChannelTables tables{};
  for (int v = 0; v < 256; ++v) {
    tables.blue[static_cast<std::size_t>(v)] = ScaleChannel(gains.blue, v);
    tables.green[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    tables.red[static_cast<std::size_t>(v)] = ScaleChannel(gains.red, v);
  }
  return tables;
}

void BalanceGrey(std::uint8_t* picture, int rows, int columns, int bias) {
  const BalanceGains gains = EstimateGreyGains(picture, rows, columns, bias);
  if (gains.red == 256 && gains.blue == 256) return;
  const ChannelTables tables = GainTables(gains);
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  for (std::size_t i = 0; i < count; ++i, picture += 3) {
    picture[0] = tables.blue[picture[0]];
    picture[2] = tables.red[picture[2]];
  }
}

GreySums MapAndSumGrey(std::uint8_t* picture, int rows, int columns, const ChannelTables& tables,
                       RowBands& bands) {
  const std::size_t stride = static_cast<std::size_t>(columns) * 3;
  std::vector<GreySums> partial(static_cast<std::size_t>(bands.count()));
  bands.Run(rows, 1, [&](int band, int first, int end) {
    GreySums& sums = partial[static_cast<std::size_t>(band)];
    for (int r = first; r < end; ++r) {
      std::uint8_t* row = picture + static_cast<std::size_t>(r) * stride;
      std::uint8_t* p = row;
      for (int c = 0; c < columns; ++c, p += 3) {
        p[0] = tables.blue[p[0]];
        p[1] = tables.green[p[1]];
        p[2] = tables.red[p[2]];
      }
      // Summed after mapping, so the totals describe the new pixels. The test uses the row's place
      // in the whole picture, which keeps the result independent of the band split.
      if (SampledRow(r, rows)) sums.AddRow(row, columns);
    }
  });
  GreySums total;
  for (const GreySums& sums : partial) total.Add(sums);
  return total;
}

}  // namespace pixtune
