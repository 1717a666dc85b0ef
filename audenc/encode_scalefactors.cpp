// Scale factors (one per channel, part and subband) and the scale factor selection information
// that merges neighbouring parts' factors when they are close enough to share one.
#include <cstring>

#include "encode.h"

namespace audenc {

namespace {

// The largest index whose scale factor is not below m (the smallest factor that still covers
// m); 0 when even the largest factor is below m. The table falls strictly from index 0 to 62 by
// a third of an octave a step, so m's binary exponent E gives the answer to within three steps:
// scale[3 - 3E] = 2^E <= m < 2^(E+1) = scale[-3E]. The table then settles the exact index.
int scaleIndexFor(float m) {
  if (m > kScale[0]) return 0;
  uint32_t bits;
  std::memcpy(&bits, &m, sizeof bits);
  const int exponent = static_cast<int>(bits >> 23) - 127;  // m is not negative
  int i = 3 - 3 * exponent;
  if (i > 62) i = 62;
  while (kScale[i] < m) --i;
  return i;
}

// Class of a difference between two scale factor indices.
int differenceClass(int d) {
  if (d <= -3) return 0;
  if (d < 0) return 1;
  if (d == 0) return 2;
  if (d < 3) return 3;
  return 4;
}

enum Pattern { k123, k122, k133, k113, k111, k222, k333, k444 };

constexpr Pattern kPatterns[5][5] = {
    {k123, k122, k122, k133, k123}, {k113, k111, k111, k444, k113}, {k111, k111, k111, k333, k113},
    {k222, k222, k222, k333, k123}, {k123, k122, k122, k133, k123},
};

}  // namespace

void computeScaleFactors(Frame& frame, int channels, int sblimit) {
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    for (int part = 0; part < kParts; ++part) {
      int32_t* index = frame.scaleIndex[ch][part];
      if (ch >= channels) {
        for (int sb = 0; sb < kSubbands; ++sb) index[sb] = 63;
        continue;
      }
      float peak[kSubbands] = {};
      for (int block = 0; block < kBlocksPerPart; ++block) {
        const float* s = frame.subbandSamples[ch][part][block];
        for (int sb = 0; sb < kSubbands; ++sb) {
          const float a = s[sb] < 0.0f ? -s[sb] : s[sb];
          peak[sb] = a > peak[sb] ? a : peak[sb];
        }
      }
      for (int sb = 0; sb < sblimit; ++sb) index[sb] = scaleIndexFor(peak[sb]);
      for (int sb = sblimit; sb < kSubbands; ++sb) index[sb] = 63;
    }
  }
}

void computeScfsi(Frame& frame, int channels, int sblimit) {
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    for (int sb = 0; sb < kSubbands; ++sb) frame.scfsi[ch][sb] = 0;
  }
  for (int ch = 0; ch < channels; ++ch) {
    for (int sb = 0; sb < sblimit; ++sb) {
      int32_t& s0 = frame.scaleIndex[ch][0][sb];
      int32_t& s1 = frame.scaleIndex[ch][1][sb];
      int32_t& s2 = frame.scaleIndex[ch][2][sb];
      int32_t& scfsi = frame.scfsi[ch][sb];
      switch (kPatterns[differenceClass(s0 - s1)][differenceClass(s1 - s2)]) {
        case k123:
          scfsi = 0;
          break;
        case k122:
          scfsi = 3;
          s2 = s1;
          break;
        case k133:
          scfsi = 3;
          s1 = s2;
          break;
        case k113:
          scfsi = 1;
          s1 = s0;
          break;
        case k111:
          scfsi = 2;
          s1 = s2 = s0;
          break;
        case k222:
          scfsi = 2;
          s0 = s2 = s1;
          break;
        case k333:
          scfsi = 2;
          s0 = s1 = s2;
          break;
        case k444:
          scfsi = 2;
          s0 = s1 = s2 = s0 < s2 ? s0 : s2;
          break;
      }
    }
  }
}

}  // namespace audenc
