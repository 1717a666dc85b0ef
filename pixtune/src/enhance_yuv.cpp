// Order of the luma/chroma clean-up steps.
#include "enhance_yuv.h"

#include "chroma_filter.h"
#include "colour_convert.h"
#include "sharpen.h"

namespace pixtune {

// Runs the clean-up in place on one planar buffer, here on the calling thread alone.
void EnhanceYuv(std::uint8_t* planar, int width, int height, int mode) {
  RowBands alone(0, 1);
  EnhanceYuv(planar, width, height, mode, alone);
}

void EnhanceYuv(std::uint8_t* planar, int width, int height, int mode, RowBands& bands) {
  const PlanarLayout layout(width, height);
  MedianFilterChroma(planar, layout, bands);
  if (!SmoothAndSharpenLuma(layout.luma(planar), width, height, bands)) return;
  // The gain depends on luma, so it has to follow the step that reworks the Y plane.
  ApplyHighlightGain(planar, layout, mode == 0, bands);
}

}  // namespace pixtune
