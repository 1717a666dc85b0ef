// Luma pair smoothing and 3 x 3 sharpening.
#include "sharpen.h"

#include <cstddef>
#include <cstring>

#include "vector_code.h"
#include "work_memory.h"

namespace pixtune {

SharpenKernel KernelForWidth(int width) {
  return width == 640 ? SharpenKernel{16, 8} : SharpenKernel{20, 12};
}

void SmoothLuma(std::uint8_t* luma, int width, int height) {
  for (int row = 0; row < height; ++row) {
    std::uint8_t* y = luma + static_cast<std::size_t>(row) * width;
    for (int x = 0; x + 1 < width; ++x) y[x] = static_cast<std::uint8_t>((y[x] + y[x + 1]) / 2);
  }
}

namespace {

PIXTUNE_VECTOR_CODE void SharpenRows(const std::uint8_t* copy, std::uint8_t* luma, int width,
                                     int height, int first, int end) {
  const SharpenKernel kernel = KernelForWidth(width);
  for (int row = first; row < end; ++row) {
    if (row == 0 || row + 1 >= height) continue;
    const std::uint8_t* above = copy + static_cast<std::size_t>(row - 1) * width;
    const std::uint8_t* middle = above + width;
    const std::uint8_t* below = middle + width;
    std::uint8_t* out = luma + static_cast<std::size_t>(row) * width;
    for (int x = 1; x + 1 < width; ++x) {
      const int neighbours = above[x - 1] + above[x] + above[x + 1] + middle[x - 1] +
                             middle[x + 1] + below[x - 1] + below[x] + below[x + 1];
      // Integer division truncates toward zero exactly as the floating-point quotient would:
      // a quotient of integers by 8 or 12 is never within rounding distance of an integer.
      const int value = (kernel.centre * middle[x] - neighbours) / kernel.divisor;
      out[x] = static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
  }
}

void SmoothRow(const std::uint8_t* in, std::uint8_t* out, int width) {
  // Each value takes the mean with its right neighbour as it was before this row's pass: the
  // pass runs left to right, so the neighbour is still the unsmoothed one.
  for (int x = 0; x + 1 < width; ++x) out[x] = static_cast<std::uint8_t>((in[x] + in[x + 1]) / 2);
  if (width > 0) out[width - 1] = in[width - 1];
}

}  // namespace

bool SharpenLuma(std::uint8_t* luma, int width, int height) {
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  WorkBuffer<std::uint8_t> copy(size);
  if (!copy) return false;
  std::memcpy(copy.get(), luma, size);
  SharpenRows(copy.get(), luma, width, height, 0, height);
  return true;
}

bool SmoothAndSharpenLuma(std::uint8_t* luma, int width, int height, RowBands& bands) {
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  WorkBuffer<std::uint8_t> copy(size);
  if (!copy) {
    SmoothLuma(luma, width, height);
    return false;
  }
  // The smoothed rows go into the copy, which the sharpening reads; its rows and columns at
  // the border are the smoothed values, written back untouched.
  bands.Run(height, 1, [&](int, int first, int end) {
    for (int row = first; row < end; ++row) {
      const std::size_t at = static_cast<std::size_t>(row) * width;
      SmoothRow(luma + at, copy.get() + at, width);
    }
  });
  bands.Run(height, 1, [&](int, int first, int end) {
    for (int row = first; row < end; ++row) {
      const std::size_t at = static_cast<std::size_t>(row) * width;
      if (row == 0 || row + 1 >= height || width < 3) {
        std::memcpy(luma + at, copy.get() + at, static_cast<std::size_t>(width));
      } else {
        luma[at] = copy.get()[at];
        luma[at + width - 1] = copy.get()[at + width - 1];
      }
    }
    SharpenRows(copy.get(), luma, width, height, first, end);
  });
  return true;
}

}  // namespace pixtune
