// Conversion between the packed blue-green-red picture and its 8-bit planar luma/chroma form.
//
// The planar form holds a full-size Y plane and U (B - Y + 128) and V (R - Y + 128) planes with
// one sample per 2 x 2 block. Pictures of odd size get (size + 1) / 2 chroma samples per
// direction, the last one covering a single row or column, so every pixel has a chroma sample
// of its own.
#ifndef PIXTUNE_SRC_COLOUR_CONVERT_H_
#define PIXTUNE_SRC_COLOUR_CONVERT_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "grey_balance.h"
#include "row_bands.h"

namespace pixtune {

// Where the planes of the 8-bit planar picture lie in its buffer: Y, then U, then V.
struct PlanarLayout {
  PlanarLayout(int width, int height);

  int width;
  int height;
  int chroma_width;
  int chroma_height;
  std::size_t luma_size;
  std::size_t chroma_size;

  std::size_t total_size() const { return luma_size + 2 * chroma_size; }
  std::uint8_t* luma(std::uint8_t* buffer) const { return buffer; }
  std::uint8_t* u(std::uint8_t* buffer) const { return buffer + luma_size; }
  std::uint8_t* v(std::uint8_t* buffer) const { return buffer + luma_size + chroma_size; }
};

// Luma of a pixel: 0.587 G + 0.114 B + 0.299 R worked out in double and kept as a float. The
// float matters: it turns sums such as 99.99999999999 into 100, so greys stay whole.
inline float LumaOf(int blue, int green, int red) {
  return static_cast<float>(0.587 * green + 0.114 * blue + 0.299 * red);
}

// How many luma values of the planar picture lie in the bands the level stretch looks at.
struct LumaCounts {
  std::uint64_t above_220 = 0;
  std::uint64_t below_100 = 0;
  std::uint64_t below_50 = 0;
};

// Builds the planar form: every luma value truncated to 0..255; the colour differences of the
// top-left pixel of each 2 x 2 block, taken from its float luma, plus 128, truncated likewise.
void BuildPlanar(const std::uint8_t* bgr, const PlanarLayout& layout, std::uint8_t* planar);

// The same, from the picture as a channel gain would leave it (the picture itself is not
// written), and with the luma bands counted when `counts` is given.
void BuildPlanar(const std::uint8_t* bgr, const ChannelTables& gains, const PlanarLayout& layout,
                 std::uint8_t* planar, RowBands& bands, LumaCounts* counts = nullptr);

// Rebuilds the packed picture from the planes, each chroma sample serving its whole block:
// red = Y + (R - Y), green = Y - 0.509 (R - Y) - 0.194 (B - Y), blue = Y + (B - Y).
void SynthesisePicture(const std::uint8_t* planar, const PlanarLayout& layout, std::uint8_t* bgr);

// The same with every luma value first passed through `luma_map` (when given), and the grey
// pixels of the rebuilt picture summed as the balance samples them (when `grey` is given).
void SynthesisePicture(const std::uint8_t* planar, const PlanarLayout& layout, std::uint8_t* bgr,
                       RowBands& bands, const std::array<std::uint8_t, 256>* luma_map,
                       GreySums* grey);

}  // namespace pixtune

#endif  // PIXTUNE_SRC_COLOUR_CONVERT_H_
