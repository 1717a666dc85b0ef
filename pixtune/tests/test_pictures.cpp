// Builders and accessors for test pictures.
#include "test_pictures.h"

namespace pixtune_test {

// The cast comes before the multiplication, so the byte count is computed as std::size_t and not
// as int. Each channel keeps only its low eight bits, so a colour is expected to stay within
// 0..255.
Picture FlatPicture(int width, int height, Bgr colour) {
  Picture picture(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < picture.size(); i += 3) {
    picture[i] = static_cast<std::uint8_t>(colour.blue);
    picture[i + 1] = static_cast<std::uint8_t>(colour.green);
    picture[i + 2] = static_cast<std::uint8_t>(colour.red);
  }
  return picture;
}

Picture PatternPicture(int width, int height, unsigned seed) {
  Picture picture(static_cast<std::size_t>(width) * height * 3);
  // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every platform.
  std::uint32_t state = seed * 2654435761u + 1;
  std::size_t i = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      state = state * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the noise comes from the
      // top five.
      const int noise = static_cast<int>(state >> 27);  // 0..31
      const bool edge = ((row / 8) + (column / 8)) % 2 == 0;
      // Base runs from 40 to 190 across the row, plus 30 on alternate 8x8 squares. With noise,
      // green peaks at 220 + 15 = 235 and red stays below 251, so no channel wraps. A
      // one-pixel-wide picture divides by 1 instead of 0.
      const int base = 40 + (column * 150) / (width > 1 ? width - 1 : 1) + (edge ? 30 : 0);
      picture[i++] = static_cast<std::uint8_t>((base * 3) / 4 + noise);                   // blue
      picture[i++] = static_cast<std::uint8_t>(base + noise / 2);                         // green
      picture[i++] = static_cast<std::uint8_t>(20 + (row * 200) / (height + 1) + noise);  // red
    }
  }
  return picture;
}

Bgr PixelAt(const Picture& picture, int width, int row, int column) {
  const std::size_t at = (static_cast<std::size_t>(row) * width + column) * 3;
  return {picture[at], picture[at + 1], picture[at + 2]};
}

void SetPixel(Picture& picture, int width, int row, int column, Bgr colour) {
  const std::size_t at = (static_cast<std::size_t>(row) * width + column) * 3;
  picture[at] = static_cast<std::uint8_t>(colour.blue);
  picture[at + 1] = static_cast<std::uint8_t>(colour.green);
  picture[at + 2] = static_cast<std::uint8_t>(colour.red);
}

}  // namespace pixtune_test
