// Pictures for the tests: packed blue-green-red rows with no padding.
#ifndef PIXTUNE_TESTS_TEST_PICTURES_H_
#define PIXTUNE_TESTS_TEST_PICTURES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtune_test {

struct Bgr {
  int blue;
  int green;
  int red;
  bool operator==(const Bgr&) const = default;
};

using Picture = std::vector<std::uint8_t>;

Picture FlatPicture(int width, int height, Bgr colour);

// Deterministic content with gradients, edges and noise, so every step has something to do.
Picture PatternPicture(int width, int height, unsigned seed);

Bgr PixelAt(const Picture& picture, int width, int row, int column);
void SetPixel(Picture& picture, int width, int row, int column, Bgr colour);

}  // namespace pixtune_test

#endif  // PIXTUNE_TESTS_TEST_PICTURES_H_
