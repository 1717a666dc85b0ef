// The library's one export: the order of the enhancement steps over a picture.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "colour_convert.h"
#include "enhance_yuv.h"
#include "grey_balance.h"
#include "levels.h"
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

  if (call_mode == 0) StretchLevels(pixels, width, height);
  BalanceGrey(pixels, height, width, kBalanceBias);
  ApplyToneCurve(pixels, height, width);
  BalanceGrey(pixels, height, width, kBalanceBias);

  BuildPlanar(pixels, layout, planar.get());
  EnhanceYuv(planar.get(), width, height, call_mode);
  SynthesisePicture(planar.get(), layout, pixels);
  return 1;
}
