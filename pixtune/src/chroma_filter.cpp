// Chroma median, highlight chroma gain and chroma reduction.
#include "chroma_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "vector_code.h"
#include "work_memory.h"

namespace pixtune {
namespace {

// T(y) = floor(32768 (1 - (y/255)^13)), gain = floor(T x 10000 / 32767), built at compile time.
constexpr int ComputeHighlightGain(int luma) {
  const double ratio = luma / 255.0;
  double power = 1.0;
  for (int i = 0; i < 13; ++i) power *= ratio;
  const int t = static_cast<int>(32768.0 * (1.0 - power));
  return t * 10000 / 32767;
}

constexpr std::array<int, 256> BuildHighlightGains() {
  std::array<int, 256> gains{};
  for (int y = 0; y < 256; ++y) gains[y] = ComputeHighlightGain(y);
  return gains;
}

constexpr std::array<int, 256> kHighlightGains = BuildHighlightGains();

static_assert(kHighlightGains[114] == 10000 && kHighlightGains[115] == 9999);
static_assert(kHighlightGains[128] == 9998 && kHighlightGains[180] == 9892);
static_assert(kHighlightGains[200] == 9575 && kHighlightGains[220] == 8532);
static_assert(kHighlightGains[240] == 5453 && kHighlightGains[250] == 2269);
static_assert(kHighlightGains[254] == 497 && kHighlightGains[255] == 0);

std::uint8_t Median3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Once the three values of each column of a 3 x 3 block are sorted, the block's median is the
// median of the largest low, the median middle and the smallest high. Sorting each column once
// serves the three blocks that share it, and the loops are free of data-dependent branches.
void SortColumns(const std::uint8_t* above, const std::uint8_t* middle, const std::uint8_t* below,
                 int width, std::uint8_t* low, std::uint8_t* mid, std::uint8_t* high) {
  for (int j = 0; j < width; ++j) {
    const std::uint8_t a = std::min(above[j], middle[j]);
    const std::uint8_t b = std::max(above[j], middle[j]);
    low[j] = std::min(a, below[j]);
    mid[j] = std::max(a, std::min(b, below[j]));
    high[j] = std::max(b, below[j]);
  }
}

PIXTUNE_VECTOR_CODE void MedianFilterRows(std::uint8_t* plane, const std::uint8_t* copy, int width,
                                          int first, int end, std::uint8_t* scratch) {
  std::uint8_t* low = scratch;
  std::uint8_t* mid = low + width;
  std::uint8_t* high = mid + width;
  for (int r = first; r < end; ++r) {
    const std::uint8_t* above = copy + static_cast<std::size_t>(r - 1) * width;
    SortColumns(above, above + width, above + 2 * width, width, low, mid, high);
    std::uint8_t* out = plane + static_cast<std::size_t>(r) * width;
    for (int k = 1; k + 1 < width; ++k) {
      const std::uint8_t largest_low = std::max(std::max(low[k - 1], low[k]), low[k + 1]);
      const std::uint8_t smallest_high = std::min(std::min(high[k - 1], high[k]), high[k + 1]);
      out[k] = Median3(largest_low, Median3(mid[k - 1], mid[k], mid[k + 1]), smallest_high);
    }
  }
}

}  // namespace

std::uint8_t MedianOf9(std::uint8_t values[9]) {
  // The nine values read as a 3 x 3 block in row order; the same column rule as the filter.
  std::uint8_t low[3], mid[3], high[3];
  SortColumns(values, values + 3, values + 6, 3, low, mid, high);
  return Median3(std::max(std::max(low[0], low[1]), low[2]), Median3(mid[0], mid[1], mid[2]),
                 std::min(std::min(high[0], high[1]), high[2]));
}

void MedianFilterChroma(std::uint8_t* planar, const PlanarLayout& layout) {
  RowBands alone(0, 1);
  MedianFilterChroma(planar, layout, alone);
}

void MedianFilterChroma(std::uint8_t* planar, const PlanarLayout& layout, RowBands& bands) {
  if (layout.chroma_width <= 2 || layout.chroma_height <= 2) return;
  // One block: the copy of both planes, then three rows of sorted column values per band.
  const std::size_t copy_size = 2 * layout.chroma_size;
  const std::size_t scratch_size = 3 * static_cast<std::size_t>(layout.chroma_width);
  WorkBuffer<std::uint8_t> copy(copy_size + static_cast<std::size_t>(bands.count()) * scratch_size);
  if (!copy) return;
  const int width = layout.chroma_width;
  // Both planes are copied whole before any band filters: a band reads its neighbours' rows.
  bands.Run(layout.chroma_height, 1, [&](int, int first, int end) {
    const std::size_t at = static_cast<std::size_t>(first) * width;
    const std::size_t size = static_cast<std::size_t>(end - first) * width;
    std::memcpy(copy.get() + at, layout.u(planar) + at, size);
    std::memcpy(copy.get() + layout.chroma_size + at, layout.v(planar) + at, size);
  });
  bands.Run(layout.chroma_height - 2, 1, [&](int band, int first, int end) {
    std::uint8_t* scratch = copy.get() + copy_size + static_cast<std::size_t>(band) * scratch_size;
    MedianFilterRows(layout.u(planar), copy.get(), width, first + 1, end + 1, scratch);
    MedianFilterRows(layout.v(planar), copy.get() + layout.chroma_size, width, first + 1, end + 1,
                     scratch);
  });
}

int HighlightGain(int luma) {
  return kHighlightGains[static_cast<std::size_t>(luma & 255)];
}

void ApplyHighlightGain(std::uint8_t* planar, const PlanarLayout& layout) {
  RowBands alone(0, 1);
  ApplyHighlightGain(planar, layout, false, alone);
}

void ApplyHighlightGain(std::uint8_t* planar, const PlanarLayout& layout, bool reduce,
                        RowBands& bands) {
  const std::uint8_t* luma = layout.luma(planar);
  std::uint8_t* u_plane = layout.u(planar);
  std::uint8_t* v_plane = layout.v(planar);
  bands.Run(layout.chroma_height, 1, [&](int, int first, int end) {
    for (int r = first; r < end; ++r) {
      const std::uint8_t* luma_row = luma + static_cast<std::size_t>(2 * r) * layout.width;
      const std::size_t chroma_row = static_cast<std::size_t>(r) * layout.chroma_width;
      for (int k = 0; k < layout.chroma_width; ++k) {
        const int column = 2 * k + 1 < layout.width ? 2 * k + 1 : 2 * k;
        const int gain = kHighlightGains[luma_row[column]];
        for (std::uint8_t* plane : {u_plane, v_plane}) {
          std::uint8_t& sample = plane[chroma_row + k];
          const int scaled = gain * (sample - 128) / 10000 + 128;
          const int limited = scaled > 255 ? 255 : scaled;
          // The reduction is a map of each sample's final value, so it can follow at once.
          sample = static_cast<std::uint8_t>(reduce ? 98 * limited / 100 : limited);
        }
      }
    }
  });
}

void ReduceChroma(std::uint8_t* planar, const PlanarLayout& layout) {
  std::uint8_t* chroma = layout.u(planar);
  for (std::size_t i = 0; i < 2 * layout.chroma_size; ++i) {
    chroma[i] = static_cast<std::uint8_t>(98 * chroma[i] / 100);
  }
}

}  // namespace pixtune
