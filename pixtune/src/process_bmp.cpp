// The library's one export: the order of the enhancement steps over a picture.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "colour_convert.h"
#include "enhance_yuv.h"
#include "grey_balance.h"
#include "levels.h"
#include "row_bands.h"
#include "pixtune/pixtune.h"
#include "tone_curve.h"
#include "work_memory.h"

namespace {

constexpr int kBalanceBias = 50;

// Rejects what cannot be a picture before anything is touched; the largest size accepted
// leaves every byte count of the working memory representable.
bool DescribesPicture(const std::uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return count <= std::numeric_limits<std::size_t>::max() / 16;
}

// The first balance and the tone curve, both maps of each channel's byte, as one table.
pixtune::ChannelTables ThenToneCurve(pixtune::ChannelTables tables) {
  for (auto* table : {&tables.blue, &tables.green, &tables.red}) {
    for (std::uint8_t& v : *table) v = pixtune::kToneCurve[v];
  }
  return tables;
}

}  // namespace

extern "C" PIXTUNE_API int ProcessBMP(std::uint8_t* pixels, int width, int height, int mode) {
  using namespace pixtune;
  if (!DescribesPicture(pixels, width, height)) return 0;
  // The mode is handed down rather than kept in a global, so calls on different pictures may
  // run at the same time.
  const int call_mode = mode & 15;

  // The call's own memory is taken before the picture is touched, so a refusal leaves it
  // unchanged.
  const PlanarLayout layout(width, height);
  WorkBuffer<std::uint8_t> planar(layout.total_size());
  if (!planar) return 0;

  // The steps run in bands of rows on the call's own threads, and passes that follow each other
  // over the picture are fused: each balance's grey estimate is summed while the step before
  // it writes the pixels, and the second balance is applied as the planar form is built (the
  // synthesis rewrites every pixel afterwards, so the balanced picture itself is never needed).
  RowBands bands(static_cast<long long>(width) * height);
  GreySums stretched_grey;
  const bool stretched =
      call_mode == 0 && StretchLevels(pixels, width, height, bands, &stretched_grey);
  const BalanceGains first = stretched
                                 ? GainsFromSums(stretched_grey, kBalanceBias)
                                 : EstimateGreyGains(pixels, height, width, kBalanceBias, bands);
  const GreySums toned =
      MapAndSumGrey(pixels, height, width, ThenToneCurve(GainTables(first)), bands);
  BuildPlanar(pixels, GainTables(GainsFromSums(toned, kBalanceBias)), layout, planar.get(), bands);
  EnhanceYuv(planar.get(), width, height, call_mode, bands);
  SynthesisePicture(planar.get(), layout, pixels, bands, nullptr, nullptr);
  return 1;
}
