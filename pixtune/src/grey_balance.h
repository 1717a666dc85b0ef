// Grey-world white balance: which pixels count as grey, the gains that make their mean grey,
// and the gains applied to red and blue.
#ifndef PIXTUNE_SRC_GREY_BALANCE_H_
#define PIXTUNE_SRC_GREY_BALANCE_H_

#include <array>
#include <cstdint>
#include <vector>

#include "row_bands.h"

namespace pixtune {

bool CountsAsGrey(int blue, int green, int red);

struct BalanceGains {
  int red;   // in 1/256
  int blue;  // in 1/256
};

// The channel sums of the pixels that count as grey, in the rows the estimate samples.
struct GreySums {
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  std::uint64_t count = 0;

  void Add(const GreySums& other);
  void AddRow(const std::uint8_t* row, int columns);
};

// The estimate samples the rows above the last eighth.
inline bool SampledRow(int row, int rows) {
  return static_cast<std::int64_t>(row) < 7 * static_cast<std::int64_t>(rows) / 8;
}

BalanceGains GainsFromSums(const GreySums& sums, int bias);
BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias);
BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias,
                               RowBands& bands);

// What each channel's byte becomes, as tables: the balance, and whatever else a pass applies
// per byte on top of it.
struct ChannelTables {
  std::array<std::uint8_t, 256> blue;
  std::array<std::uint8_t, 256> green;
  std::array<std::uint8_t, 256> red;
};
ChannelTables GainTables(BalanceGains gains);

void BalanceGrey(std::uint8_t* picture, int rows, int columns, int bias);

// Applies `tables` to every pixel and returns the grey sums of the result, in one pass.
GreySums MapAndSumGrey(std::uint8_t* picture, int rows, int columns, const ChannelTables& tables,
                       RowBands& bands);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_GREY_BALANCE_H_
