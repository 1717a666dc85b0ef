// Grey-world white balance: scales red and blue so that the pixels that look grey average to
// grey. Runs twice per call, around the tone curve.
#ifndef PIXTUNE_SRC_GREY_BALANCE_H_
#define PIXTUNE_SRC_GREY_BALANCE_H_

#include <cstdint>

namespace pixtune {

// Whether a pixel is near enough to neutral to take part in the estimate.
bool CountsAsGrey(int blue, int green, int red);

struct BalanceGains {
  int red;   // in 1/256
  int blue;  // in 1/256
};

// Gains estimated from the grey pixels of the lower seven eighths of the rows (memory order);
// 256 for both unless more than 5000 pixels count as grey.
BalanceGains EstimateGreyGains(const std::uint8_t* picture, int rows, int columns, int bias);

// Estimates the gains and applies them to every pixel; green is left alone.
void BalanceGrey(std::uint8_t* picture, int rows, int columns, int bias);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_GREY_BALANCE_H_
