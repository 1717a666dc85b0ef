// Polyphase analysis filter bank: 32 new samples of one channel in, 32 subband samples out.
//
// The 512-value history of each channel is kept twice in a row (positions p and p + 512 always
// hold the same value) so the window reads one contiguous run of 512 values instead of wrapping
// at every step, and the window and the matrixing run on whole vectors (of four values, or of
// eight where the processor has AVX).
#include <cstring>

#include "encode.h"
#include "simd.h"

namespace audenc {

namespace {

constexpr int kHistory = 512;
constexpr float kInputScale = 1.0f / 32768.0f;

alignas(64) float gHistory[kMaxChannels][2 * kHistory];
int gHistoryOffset[kMaxChannels];

typedef float V8 __attribute__((vector_size(32)));

// The block filter is always inlined into a caller compiled for the vector width it uses, so an
// eight-float value never crosses a call boundary whose ABI would depend on AVX.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

template <typename V>
[[gnu::always_inline]] inline V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Window, partial sums and matrixing of one block; x is the history from the newest value on.
// V is a vector of four or eight floats; the result is the same for both, since every lane sums
// its terms in the same order.
template <typename V>
[[gnu::always_inline]] inline void filterBlock(const float* x, float* out) {
  constexpr int kLanes = sizeof(V) / sizeof(float);
  constexpr int kVectors = 32 / kLanes;  // 32 sums, held in registers

  // y[i] = sum over j of x[i + 64j] * C[i + 64j], added in order of j.
  const float* c = kAnalysisWindow;
  alignas(64) float y[64];
  for (int i0 = 0; i0 < 64; i0 += 32) {
    V acc[kVectors];
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      acc[v] = load<V>(x + i0 + kLanes * v) * load<V>(c + i0 + kLanes * v);
    }
    for (int j = 1; j < 8; ++j) {
      const int at = i0 + 64 * j;
#pragma GCC unroll 8
      for (int v = 0; v < kVectors; ++v) {
        acc[v] += load<V>(x + at + kLanes * v) * load<V>(c + at + kLanes * v);
      }
    }
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) std::memcpy(y + i0 + kLanes * v, &acc[v], sizeof(V));
  }

  // Matrixing as the full 32 x 64 product, accumulated across subbands.
  const float(*m)[kSubbands] = kMatrixT;
  V acc[kVectors];
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) acc[v] = load<V>(m[0] + kLanes * v) * y[0];
  for (int i = 1; i < 64; ++i) {
    const float yi = y[i];
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) acc[v] += load<V>(m[i] + kLanes * v) * yi;
  }
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) std::memcpy(out + kLanes * v, &acc[v], sizeof(V));
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void filterBlockSse(const float* x, float* out) {
  filterBlock<V4>(x, out);
}

[[gnu::target("avx")]] void filterBlockAvx(const float* x, float* out) {
  filterBlock<V8>(x, out);
}

// Chosen once at load: the same sums either way, twice as many per instruction with AVX.
const FilterBlockFn gFilterBlock = __builtin_cpu_supports("avx") ? filterBlockAvx : filterBlockSse;

}  // namespace

FilterBlockFn filterBlockVariant(FilterVariant variant) {
  switch (variant) {
    case FilterVariant::kSse:
      return filterBlockSse;
    case FilterVariant::kAvx:
      return __builtin_cpu_supports("avx") ? filterBlockAvx : nullptr;
  }
  return nullptr;
}

void resetFilterBank() {
  std::memset(gHistory, 0, sizeof gHistory);
  for (int& offset : gHistoryOffset) offset = 0;
}

void analyse32(int channel, const float* input, float* subbands) {
  float* history = gHistory[channel];
  const int offset = gHistoryOffset[channel];

  // Newest value first, at the current offset.
  for (int j = 0; j < 32; ++j) {
    const float v = input[j] * kInputScale;
    history[offset + 31 - j] = v;
    history[offset + kHistory + 31 - j] = v;
  }
  gHistoryOffset[channel] = (offset + kHistory - 32) % kHistory;

  gFilterBlock(history + offset, subbands);
}

}  // namespace audenc
