/*
 * MulDiv: a 64-bit product divided with rounding half away from zero, -1 on division by zero,
 * as the platform computes font heights from point sizes.
 */
#include <climits>
#include <cstdint>

#include "w32/kernel.h"

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t p = static_cast<int64_t>(number) * numerator;
  int64_t d = denominator;
  if (d < 0) {
    p = -p;
    d = -d;
  }
  int64_t q = (p >= 0 ? p + d / 2 : p - d / 2) / d;
  if (q > INT_MAX || q < INT_MIN) return -1;
  return static_cast<int>(q);
}
