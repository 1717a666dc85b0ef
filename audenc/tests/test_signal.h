// Test input and output helpers shared by the encoder tests: a deterministic stereo signal of
// tones, a sweep and noise, and a driver that runs a whole stream through the C exports.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audenc/audenc.h"

namespace audenc_test {

inline constexpr int kRate = 44100;

// Interleaved stereo: left carries two tones and noise, right an exponential sweep from 60 Hz to
// 14 kHz repeated every 5 s, and noise.
inline std::vector<int16_t> makeStereoSignal(int seconds) {
  const int frames = seconds * kRate;
  std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
  uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  const double pi2 = 2.0 * std::numbers::pi;
  const double sweepSeconds = 5.0;
  const double f0 = 60.0;
  const double f1 = 14000.0;
  const double k = std::log(f1 / f0) / sweepSeconds;
  for (int n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double left =
        0.30 * std::sin(pi2 * 440.0 * t) + 0.15 * std::sin(pi2 * 2500.0 * t) + 0.03 * noise();
    const double ts = std::fmod(t, sweepSeconds);
    const double sweepPhase = pi2 * f0 * (std::exp(k * ts) - 1.0) / k;
    const double right = 0.35 * std::sin(sweepPhase) + 0.03 * noise();
    pcm[2 * n] = static_cast<int16_t>(std::lround(left * 32767.0));
    pcm[2 * n + 1] = static_cast<int16_t>(std::lround(right * 32767.0));
  }
  return pcm;
}

struct EncodedStream {
  std::vector<uint8_t> stream;
  std::vector<uint8_t> info;
};

// Opens, feeds `pcm` in calls of `chunk` values (cycling through `chunks` when given), closes.
inline EncodedStream encodeWhole(const std::vector<int16_t>& pcm, int channels, int kbps,
                                 const std::vector<int>& chunks) {
  EncodedStream out;
  if (MPEG1_openAudio(channels, kbps) != 0) return out;
  unsigned char* bytes = nullptr;
  int length = 0;
  unsigned char* info = nullptr;
  int infoLength = 0;
  size_t pos = 0;
  size_t call = 0;
  while (pos < pcm.size()) {
    const size_t want = static_cast<size_t>(chunks[call++ % chunks.size()]);
    const size_t n = want < pcm.size() - pos ? want : pcm.size() - pos;
    MPEG1_encodeAudio(reinterpret_cast<const short*>(pcm.data() + pos), static_cast<int>(n), &bytes,
                      &length, &info, &infoLength);
    out.stream.insert(out.stream.end(), bytes, bytes + length);
    out.info.insert(out.info.end(), info, info + infoLength);
    pos += n;
  }
  MPEG1_closeAudio(&bytes, &length, &info, &infoLength);
  out.stream.insert(out.stream.end(), bytes, bytes + length);
  out.info.insert(out.info.end(), info, info + infoLength);
  return out;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace audenc_test
