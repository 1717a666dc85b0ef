// Quantisation of the subband samples to the codes of their allocated quantisation class.
//
// The rule maps a sample equal to its scale factor to the code `steps`, which is not a valid code
// (a decoder reads it as another value), so codes are capped at steps - 1. Normalised samples are
// also limited to [-1, 1]: only a subband peak above the largest scale factor (2.0) exceeds that
// range, and there saturating keeps the code monotonic instead of wrapping into the sign bit.
#include "encode.h"
#include "simd.h"

namespace audenc {

namespace {

constexpr V4 kZero = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr V4 kOne = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void quantise(Frame& frame, const AllocTable& table, int channels) {
  // A second channel that is not coded keeps the zero codes it got at open.
  for (int ch = 0; ch < channels; ++ch) {
    // Per-subband quantiser parameters; unallocated subbands get all-zero codes.
    alignas(64) float a[kSubbands];
    alignas(64) float b[kSubbands];
    alignas(64) float half[kSubbands];
    alignas(64) int32_t halfCode[kSubbands];
    alignas(64) int32_t maxCode[kSubbands];
    for (int sb = 0; sb < kSubbands; ++sb) {
      const int alloc = sb < table.sblimit ? frame.bitAlloc[ch][sb] : 0;
      if (alloc == 0) {
        a[sb] = 0.0f;
        b[sb] = 0.0f;
        half[sb] = 0.0f;
        halfCode[sb] = 0;
        maxCode[sb] = 0;
        continue;
      }
      const AllocEntry& e = table.entry[sb][alloc];
      a[sb] = kQuant.a[e.quantClass];
      b[sb] = kQuant.b[e.quantClass];
      half[sb] = static_cast<float>(kQuant.half[e.quantClass]);
      halfCode[sb] = kQuant.half[e.quantClass];
      maxCode[sb] = e.steps - 1;
    }
    for (int part = 0; part < kParts; ++part) {
      alignas(64) float reciprocal[kSubbands];
      for (int sb = 0; sb < kSubbands; ++sb) {
        reciprocal[sb] = kScaleReciprocal[frame.scaleIndex[ch][part][sb]];
      }
      for (int block = 0; block < kBlocksPerPart; ++block) {
        const float* s = frame.subbandSamples[ch][part][block];
        uint32_t* q = frame.quantised[ch][part][block];
        for (int sb = 0; sb < kSubbands; sb += 4) {
          V4 x = load4(s + sb) * load4(reciprocal + sb);
          x = x > kOne ? kOne : x;
          x = x < -kOne ? -kOne : x;
          const V4 d = x * load4(a + sb) + load4(b + sb);
          const I4 positive = d >= kZero;
          const V4 magnitude = positive ? d : d + kOne;
          I4 code = __builtin_convertvector(magnitude * load4(half + sb), I4);
          code |= positive & load4(halfCode + sb);
          const I4 top = load4(maxCode + sb);
          code = code < top ? code : top;
          store4(q + sb, code);
        }
      }
    }
  }
}

}  // namespace audenc
