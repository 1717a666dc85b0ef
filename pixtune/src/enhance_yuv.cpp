// Order of the luma/chroma clean-up steps.
#include "enhance_yuv.h"

#include "chroma_filter.h"
#include "colour_convert.h"
#include "sharpen.h"

namespace pixtune {

void EnhanceYuv(std::uint8_t* planar, int width, int height, int mode) {
  const PlanarLayout layout(width, height);
  MedianFilterChroma(planar, layout);
  SmoothLuma(layout.luma(planar), width, height);
  if (!SharpenLuma(layout.luma(planar), width, height)) return;
  // The gain is looked up from the luma as smoothed and sharpened, so moving this step earlier
  // would change how far the highlights fade.
  ApplyHighlightGain(planar, layout);
  if (mode == 0) ReduceChroma(planar, layout);
}

}  // namespace pixtune
