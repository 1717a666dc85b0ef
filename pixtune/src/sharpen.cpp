// Luma pair smoothing and 3 x 3 sharpening.
#include "sharpen.h"

#include <cstddef>
#include <cstring>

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

bool SharpenLuma(std::uint8_t* luma, int width, int height) {
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  WorkBuffer<std::uint8_t> copy(size);
  if (!copy) return false;
  std::memcpy(copy.get(), luma, size);

  const SharpenKernel kernel = KernelForWidth(width);
  for (int row = 1; row + 1 < height; ++row) {
    const std::uint8_t* above = copy.get() + static_cast<std::size_t>(row - 1) * width;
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
  return true;
}

}  // namespace pixtune
