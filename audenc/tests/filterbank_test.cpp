// The analysis filter bank against a double-precision evaluation of the polyphase analysis
// filter written out here step by step (shift, window, partial sums, matrixing), and the window
// table against the properties the published coefficients have.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common.h"
#include "encode.h"

namespace {

using audenc::kAnalysisWindow;

// The filter as a textbook would run it: a 512-sample FIFO shifted by 32 per block.
class ReferenceFilter {
 public:
  // Returns the 32 subband samples and, per subband, the sum of the magnitudes of all terms
  // that entered it (the scale of the rounding error a float evaluation may show).
  void block(const float* input, double* out, double* magnitude) {
    for (int i = 511; i >= 32; --i) x_[i] = x_[i - 32];
    for (int i = 0; i < 32; ++i) x_[i] = input[31 - i] / 32768.0;
    double z[512];
    double zMagnitude = 0.0;
    for (int i = 0; i < 512; ++i) {
      z[i] = static_cast<double>(kAnalysisWindow[i]) * x_[i];
      zMagnitude += std::fabs(z[i]);
    }
    double y[64];
    for (int i = 0; i < 64; ++i) {
      y[i] = 0.0;
      for (int j = 0; j < 8; ++j) y[i] += z[i + 64 * j];
    }
    for (int k = 0; k < 32; ++k) {
      out[k] = 0.0;
      magnitude[k] = zMagnitude;
      for (int i = 0; i < 64; ++i) {
        const double m = std::cos((2 * k + 1) * (i - 16) * std::numbers::pi / 64.0);
        out[k] += m * y[i];
        magnitude[k] += std::fabs(m * y[i]);
      }
    }
  }

 private:
  double x_[512] = {};
};

TEST(AudencFilterBank, MatchesDoublePrecisionAnalysisFilter) {
  audenc::resetFilterBank();
  ReferenceFilter reference;
  uint32_t seed = 99;
  constexpr int kBlocks = 40;
  for (int b = 0; b < kBlocks; ++b) {
    float input[32];
    for (int j = 0; j < 32; ++j) {
      seed = seed * 1103515245u + 12345u;
      // Full-scale noise on top of a tone, so every subband carries signal.
      const double tone = 20000.0 * std::sin(0.37 * (32 * b + j));
      input[j] = static_cast<float>(std::lround(tone + ((seed >> 16) % 25000) - 12500.0));
    }
    float ours[32];
    audenc::analyse32(0, input, ours);
    double expected[32];
    double magnitude[32];
    reference.block(input, expected, magnitude);
    for (int k = 0; k < 32; ++k) {
      // A few float rounding steps over all terms of the sum.
      const double tolerance = 1e-6 * magnitude[k] + 1e-12;
      ASSERT_NEAR(expected[k], ours[k], tolerance) << "block " << b << " subband " << k;
    }
  }
}

TEST(AudencFilterBank, ChannelsKeepTheirOwnHistory) {
  audenc::resetFilterBank();
  float tone[32];
  float silence[32] = {};
  for (int j = 0; j < 32; ++j) tone[j] = static_cast<float>(10000.0 * std::sin(0.5 * j));
  float left[32];
  float right[32];
  for (int b = 0; b < 20; ++b) {
    audenc::analyse32(0, tone, left);
    audenc::analyse32(1, silence, right);
    for (int k = 0; k < 32; ++k) ASSERT_EQ(0.0f, right[k]) << b << " " << k;
  }
  float peak = 0.0f;
  for (float v : left) peak = std::fmax(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
  // After a reset both channels start from silence again.
  audenc::resetFilterBank();
  audenc::analyse32(0, silence, left);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(0.0f, left[k]);
}

TEST(AudencFilterBank, VectorWidthsGiveIdenticalSamples) {
  const audenc::FilterBlockFn sse = audenc::filterBlockVariant(audenc::FilterVariant::kSse);
  const audenc::FilterBlockFn avx = audenc::filterBlockVariant(audenc::FilterVariant::kAvx);
  ASSERT_NE(nullptr, sse);
  if (avx == nullptr) GTEST_SKIP() << "no AVX on this processor";
  std::vector<float> history(512);
  uint32_t seed = 5;
  for (int round = 0; round < 50; ++round) {
    for (float& v : history) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.0f;
    }
    float a[32];
    float b[32];
    sse(history.data(), a);
    avx(history.data(), b);
    for (int k = 0; k < 32; ++k) ASSERT_EQ(a[k], b[k]) << round << " " << k;
  }
}

TEST(AudencAnalysisWindow, HasThePublishedShape) {
  EXPECT_EQ(0.0f, kAnalysisWindow[0]);
  EXPECT_FLOAT_EQ(-0.000000477f, kAnalysisWindow[1]);
  EXPECT_FLOAT_EQ(-0.000000954f, kAnalysisWindow[7]);
  double sumAbs = 0.0;
  double sumH = 0.0;
  int peakAt = 0;
  for (int i = 0; i < 512; ++i) {
    sumAbs += std::fabs(kAnalysisWindow[i]);
    sumH += kAnalysisWindow[i] * ((i / 64) % 2 ? -1.0 : 1.0);
    if (std::fabs(kAnalysisWindow[i]) > std::fabs(kAnalysisWindow[peakAt])) peakAt = i;
  }
  EXPECT_EQ(256, peakAt);
  EXPECT_FLOAT_EQ(0.035780907f, kAnalysisWindow[256]);
  EXPECT_NEAR(2.658248889, sumAbs, 1e-6);
  EXPECT_NEAR(1.999937057, sumH, 1e-6);
  for (int i = 1; i < 256; ++i) {
    const float mirrored = (i % 64 == 0) ? kAnalysisWindow[i] : -kAnalysisWindow[i];
    EXPECT_EQ(mirrored, kAnalysisWindow[512 - i]) << i;
  }
}

}  // namespace
