// Colour analysis and synthesis between the packed picture and the planar form.
#include "colour_convert.h"

namespace pixtune {
namespace {

// Limits to 0..255 and truncates toward zero; clamping first keeps the conversion defined.
template <typename Real>
std::uint8_t ToByte(Real value) {
  // The negated comparison also sends a NaN to 0, so it never reaches the cast.
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<std::uint8_t>(value);
}

std::uint8_t ClampInt(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace

// Members are initialised in declaration order, so both chroma dimensions are ready when
// chroma_size multiplies them. A 5 x 3 picture gets 3 x 2 chroma samples and 15 + 2 * 6 = 27 bytes
// in all.
PlanarLayout::PlanarLayout(int picture_width, int picture_height)
    : width(picture_width),
      height(picture_height),
      chroma_width((picture_width + 1) / 2),
      chroma_height((picture_height + 1) / 2),
      luma_size(static_cast<std::size_t>(picture_width) * static_cast<std::size_t>(picture_height)),
      chroma_size(static_cast<std::size_t>(chroma_width) *
                  static_cast<std::size_t>(chroma_height)) {}

void BuildPlanar(const std::uint8_t* bgr, const PlanarLayout& layout, std::uint8_t* planar) {
  std::uint8_t* y_plane = layout.luma(planar);
  std::uint8_t* u_plane = layout.u(planar);
  std::uint8_t* v_plane = layout.v(planar);
  for (int row = 0; row < layout.height; ++row) {
    std::uint8_t* y_row = y_plane + static_cast<std::size_t>(row) * layout.width;
    // Odd rows give luma only, but bgr must still advance three bytes per pixel, because the
    // pointer is not reset at a row start.
    if (row % 2 != 0) {
      for (int x = 0; x < layout.width; ++x, bgr += 3) {
        y_row[x] = ToByte(LumaOf(bgr[0], bgr[1], bgr[2]));
      }
      continue;
    }
    // Rows that carry chroma samples: the difference is taken from the float luma, as kept.
    const std::size_t chroma_row = static_cast<std::size_t>(row / 2) * layout.chroma_width;
    std::uint8_t* u_row = u_plane + chroma_row;
    std::uint8_t* v_row = v_plane + chroma_row;
    for (int x = 0; x < layout.width; ++x, bgr += 3) {
      const float y = LumaOf(bgr[0], bgr[1], bgr[2]);
      y_row[x] = ToByte(y);
      if (x % 2 == 0) {
        // A grey pixel of 100 has luma 100 and stores 128 in both planes. Pure blue has luma
        // 29.07, so U would be 353.93 and is held at 255, while V is 98.93 and becomes 98.
        u_row[x / 2] = ToByte((static_cast<float>(bgr[0]) - y) + 128.0f);
        v_row[x / 2] = ToByte((static_cast<float>(bgr[2]) - y) + 128.0f);
      }
    }
  }
}

void SynthesisePicture(const std::uint8_t* planar, const PlanarLayout& layout, std::uint8_t* bgr) {
  const std::uint8_t* y_plane = planar;
  const std::uint8_t* u_plane = planar + layout.luma_size;
  const std::uint8_t* v_plane = u_plane + layout.chroma_size;
  for (int row = 0; row < layout.height; ++row) {
    const std::uint8_t* y_row = y_plane + static_cast<std::size_t>(row) * layout.width;
    // Rows 2r and 2r + 1 share chroma row r. At width 5 the last column, 4, reads sample 2, which
    // the rounded-up chroma width provides.
    const std::size_t chroma_row = static_cast<std::size_t>(row / 2) * layout.chroma_width;
    const std::uint8_t* u_row = u_plane + chroma_row;
    const std::uint8_t* v_row = v_plane + chroma_row;
    for (int x = 0; x < layout.width; ++x, bgr += 3) {
      const int y = y_row[x];
      const int u = u_row[x / 2] - 128;
      const int v = v_row[x / 2] - 128;
      bgr[0] = ClampInt(y + u);
      // Solving the LumaOf formula for green gives these factors: 0.299 / 0.587 is about 0.509 and
      // 0.114 / 0.587 about 0.194.
      bgr[1] = ToByte(y - 0.509 * v - 0.194 * u);
      bgr[2] = ClampInt(y + v);
    }
  }
}

}  // namespace pixtune
