// Constant tables of the Layer II encoder (bit rates, window, matrixing, scale factors,
// quantisation coefficients, signal-to-noise ratios) and the allocation table chosen for a stream.
// Everything here is read-only after start-up, so the stages can share it without locking.
#pragma once

#include <cstdint>

namespace audenc {

inline constexpr int kSubbands = 32;
inline constexpr int kParts = 3;
inline constexpr int kBlocksPerPart = 12;
inline constexpr int kMaxChannels = 2;
inline constexpr int kFrameSamplesPerChannel = 1152;
inline constexpr int kMaxAllocIndices = 16;
inline constexpr int kQuantClasses = 17;

// Layer II bit rates in kbit/s by header index; index 0 is free format, 15 is forbidden.
inline constexpr int kBitratesKbps[15] = {0,   32,  48,  56,  64,  80,  96, 112,
                                          128, 160, 192, 224, 256, 320, 384};
// Sampling frequencies in kHz by header index.
inline constexpr double kSamplingKhz[3] = {44.1, 48.0, 32.0};

// The configuration written into every frame header, in the order the multiplexer information
// header repeats it.
struct FrameHeader {
  int32_t version;
  int32_t layer;
  int32_t errorProtection;
  int32_t bitrateIndex;
  int32_t samplingFrequency;
  int32_t padding;
  int32_t privateBit;
  int32_t mode;
  int32_t modeExtension;
  int32_t copyright;
  int32_t originalCopy;
  int32_t emphasis;
};
inline constexpr int32_t kModeStereo = 0;
inline constexpr int32_t kModeSingleChannel = 3;

extern const float kAnalysisWindow[512];

// Matrixing coefficients stored transposed, kMatrixT[i][k] = cos((2k + 1)(i - 16) pi / 64), so the
// product runs over contiguous subbands and vectorises across them.
extern const float (&kMatrixT)[64][kSubbands];

// scale[i] = 2^(1 - i/3) for i < 63, scale[63] = 1e-20; and its reciprocal, so quantisation
// multiplies instead of dividing.
extern const float (&kScale)[64];
extern const float (&kScaleReciprocal)[64];

// Steps of each quantisation class and the coefficients A, B of the quantiser.
inline constexpr int kClassSteps[kQuantClasses] = {
    3, 5, 7, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
struct QuantCoefficients {
  float a[kQuantClasses];
  float b[kQuantClasses];
  int32_t half[kQuantClasses];  // 2^(n-1) with n the smallest integer such that 2^n >= steps
};
// With P the smallest power of two above the steps: A = steps / P, B = (steps - P) / P. Both are
// exact in single precision.
constexpr QuantCoefficients makeQuantCoefficients() {
  QuantCoefficients q{};
  for (int c = 0; c < kQuantClasses; ++c) {
    int p = 1;
    while (p <= kClassSteps[c]) p *= 2;
    q.a[c] = static_cast<float>(kClassSteps[c]) / static_cast<float>(p);
    q.b[c] = static_cast<float>(kClassSteps[c] - p) / static_cast<float>(p);
    q.half[c] = p / 2;
  }
  return q;
}
inline constexpr QuantCoefficients kQuant = makeQuantCoefficients();

// Signal-to-noise ratio in dB of each quantisation class, indexed by class + 1 (0 = no bits).
inline constexpr float kSnrDb[kQuantClasses + 1] = {0.00f,  7.00f,  11.00f, 16.00f, 20.84f, 25.28f,
                                                    31.59f, 37.75f, 43.84f, 49.89f, 55.93f, 61.96f,
                                                    67.98f, 74.01f, 80.03f, 86.05f, 92.01f, 98.01f};

// Scale factors transmitted for each selection information value.
inline constexpr int kScaleFactorsPerScfsi[4] = {3, 2, 1, 2};

// One row of a published allocation table; quantClass is -1 on the no-allocation row, whose bits
// column holds the width of the subband's allocation field.
struct AllocRow {
  uint8_t subband;
  uint8_t index;
  uint16_t steps;
  uint8_t bits;
  uint8_t grouping;
  int8_t quantClass;
};
struct AllocSource {
  const AllocRow* rows;
  int rowCount;
  int sblimit;
};
// Tables B.2a, B.2b, B.2c, B.2d in that order.
extern const AllocSource kAllocSources[4];

struct AllocEntry {
  int32_t steps;
  int32_t bits;
  int32_t grouping;  // 3: one code per sample; 1: one code per three samples
  int32_t quantClass;
};
// A table expanded for direct lookup by subband and allocation index.
struct AllocTable {
  AllocEntry entry[kSubbands][kMaxAllocIndices];
  int32_t nbal[kSubbands];
  int32_t sblimit;
};

// Which of the four tables applies to a bit rate per channel and a sampling frequency index.
int selectAllocTable(int kbpsPerChannel, int samplingFrequency);

// Expands table `which` into `table`; false when the source rows are inconsistent.
bool loadAllocTable(int which, AllocTable& table);

}  // namespace audenc
