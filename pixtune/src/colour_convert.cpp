// Colour analysis and synthesis between the packed picture and the planar form.
#include "colour_convert.h"

#include "vector_code.h"

#include <vector>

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

// The float steps in a form the vectoriser takes: clamping first and truncating after gives the
// same byte as ToByte for every value that can occur here (no NaN).
inline std::uint8_t ClampedByte(double value) {
  value = value > 0 ? value : 0.0;
  value = value < 255 ? value : 255.0;
  return static_cast<std::uint8_t>(static_cast<int>(value));
}

inline std::uint8_t ClampedByte(float value) {
  value = value > 0 ? value : 0.0f;
  value = value < 255 ? value : 255.0f;
  return static_cast<std::uint8_t>(static_cast<int>(value));
}

// Rows are worked on in chunks, the channels taken apart into arrays of their own first, so the
// arithmetic runs as vector code; each pixel's operations and their order are those of LumaOf
// and of the scalar forms in the header's comments.
constexpr int kChunk = 256;

ChannelTables Identity() {
  return GainTables({256, 256});
}

PIXTUNE_VECTOR_CODE void BuildPlanarRows(const std::uint8_t* bgr, const ChannelTables& t,
                                         const PlanarLayout& layout, std::uint8_t* planar,
                                         int first, int end, LumaCounts* counts) {
  std::uint8_t* y_plane = layout.luma(planar);
  std::uint8_t* u_plane = layout.u(planar);
  std::uint8_t* v_plane = layout.v(planar);
  LumaCounts local;
  std::int32_t b[kChunk], g[kChunk], r[kChunk];
  float y[kChunk];
  for (int row = first; row < end; ++row) {
    const std::uint8_t* p = bgr + static_cast<std::size_t>(row) * layout.width * 3;
    std::uint8_t* y_row = y_plane + static_cast<std::size_t>(row) * layout.width;
    const std::size_t chroma_row = static_cast<std::size_t>(row / 2) * layout.chroma_width;
    std::uint8_t* u_row = u_plane + chroma_row;
    std::uint8_t* v_row = v_plane + chroma_row;
    for (int start = 0; start < layout.width; start += kChunk) {
      const int n = layout.width - start < kChunk ? layout.width - start : kChunk;
      const std::uint8_t* q = p + 3 * static_cast<std::size_t>(start);
      for (int i = 0; i < n; ++i) {
        b[i] = t.blue[q[3 * i]];
        g[i] = t.green[q[3 * i + 1]];
        r[i] = t.red[q[3 * i + 2]];
      }
      for (int i = 0; i < n; ++i) {
        y[i] = static_cast<float>(0.587 * g[i] + 0.114 * b[i] + 0.299 * r[i]);
        y_row[start + i] = ClampedByte(y[i]);
      }
      // Rows that carry chroma samples: the difference is taken from the float luma, as kept.
      // Chunks start on even columns, so a chunk's even pixels are the blocks' top-left ones.
      if (row % 2 == 0) {
        const int k0 = start / 2;
        for (int i = 0; 2 * i < n; ++i) {
          u_row[k0 + i] = ClampedByte((static_cast<float>(b[2 * i]) - y[2 * i]) + 128.0f);
          v_row[k0 + i] = ClampedByte((static_cast<float>(r[2 * i]) - y[2 * i]) + 128.0f);
        }
      }
    }
    if (counts != nullptr) {
      std::uint32_t above_220 = 0, below_100 = 0, below_50 = 0;
      for (int x = 0; x < layout.width; ++x) {
        const int value = y_row[x];
        above_220 += value > 220;
        below_100 += value < 100;
        below_50 += value < 50;
      }
      local.above_220 += above_220;
      local.below_100 += below_100;
      local.below_50 += below_50;
    }
  }
  if (counts != nullptr) *counts = local;
}

PIXTUNE_VECTOR_CODE void SynthesiseRows(const std::uint8_t* planar, const PlanarLayout& layout,
                                        std::uint8_t* bgr, int first, int end,
                                        const std::array<std::uint8_t, 256>* luma_map,
                                        GreySums* grey) {
  const std::uint8_t* y_plane = planar;
  const std::uint8_t* u_plane = planar + layout.luma_size;
  const std::uint8_t* v_plane = u_plane + layout.chroma_size;
  std::int32_t y[kChunk], u[kChunk], v[kChunk];
  std::uint8_t ob[kChunk], og[kChunk], orr[kChunk];
  for (int row = first; row < end; ++row) {
    const std::uint8_t* y_row = y_plane + static_cast<std::size_t>(row) * layout.width;
    const std::size_t chroma_row = static_cast<std::size_t>(row / 2) * layout.chroma_width;
    const std::uint8_t* u_row = u_plane + chroma_row;
    const std::uint8_t* v_row = v_plane + chroma_row;
    std::uint8_t* out = bgr + static_cast<std::size_t>(row) * layout.width * 3;
    for (int start = 0; start < layout.width; start += kChunk) {
      const int n = layout.width - start < kChunk ? layout.width - start : kChunk;
      if (luma_map != nullptr) {
        for (int i = 0; i < n; ++i) y[i] = (*luma_map)[y_row[start + i]];
      } else {
        for (int i = 0; i < n; ++i) y[i] = y_row[start + i];
      }
      for (int i = 0; i < n; ++i) {
        u[i] = u_row[(start + i) / 2] - 128;
        v[i] = v_row[(start + i) / 2] - 128;
      }
      for (int i = 0; i < n; ++i) {
        ob[i] = ClampInt(y[i] + u[i]);
        og[i] = ClampedByte(y[i] - 0.509 * v[i] - 0.194 * u[i]);
        orr[i] = ClampInt(y[i] + v[i]);
      }
      std::uint8_t* q = out + 3 * static_cast<std::size_t>(start);
      for (int i = 0; i < n; ++i) {
        q[3 * i] = ob[i];
        q[3 * i + 1] = og[i];
        q[3 * i + 2] = orr[i];
      }
    }
    if (grey != nullptr && SampledRow(row, layout.height)) grey->AddRow(out, layout.width);
  }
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
  RowBands alone(0, 1);
  BuildPlanar(bgr, Identity(), layout, planar, alone);
}

void BuildPlanar(const std::uint8_t* bgr, const ChannelTables& gains, const PlanarLayout& layout,
                 std::uint8_t* planar, RowBands& bands, LumaCounts* counts) {
  std::vector<LumaCounts> partial(static_cast<std::size_t>(bands.count()));
  // Bands start on even rows, so each chroma row is written by the band of its luma rows.
  bands.Run(layout.height, 2, [&](int band, int first, int end) {
    BuildPlanarRows(bgr, gains, layout, planar, first, end,
                    counts != nullptr ? &partial[static_cast<std::size_t>(band)] : nullptr);
  });
  if (counts == nullptr) return;
  *counts = LumaCounts{};
  for (const LumaCounts& c : partial) {
    counts->above_220 += c.above_220;
    counts->below_100 += c.below_100;
    counts->below_50 += c.below_50;
  }
}

void SynthesisePicture(const std::uint8_t* planar, const PlanarLayout& layout, std::uint8_t* bgr) {
  RowBands alone(0, 1);
  SynthesisePicture(planar, layout, bgr, alone, nullptr, nullptr);
}

void SynthesisePicture(const std::uint8_t* planar, const PlanarLayout& layout, std::uint8_t* bgr,
                       RowBands& bands, const std::array<std::uint8_t, 256>* luma_map,
                       GreySums* grey) {
  std::vector<GreySums> partial(static_cast<std::size_t>(bands.count()));
  bands.Run(layout.height, 1, [&](int band, int first, int end) {
    SynthesiseRows(planar, layout, bgr, first, end, luma_map,
                   grey != nullptr ? &partial[static_cast<std::size_t>(band)] : nullptr);
  });
  if (grey == nullptr) return;
  *grey = GreySums{};
  for (const GreySums& sums : partial) grey->Add(sums);
}

}  // namespace pixtune
