/*
 * The synthetic tone input: a known signal for tests and for machines without a microphone.
 */
#include <cmath>

#include "winmm/wave_source.h"

namespace w32::winmm {
namespace {

class ToneSource final : public WaveSource {
 public:
  explicit ToneSource(const WAVEFORMATEX& f) : format_(f) {}
  bool paced_by_clock() const override { return true; }

  size_t read(uint8_t* out, size_t n) override {
    const size_t block = format_.nBlockAlign;
    n -= n % block;
    const double step = 2.0 * M_PI * kToneHz / format_.nSamplesPerSec;
    for (size_t i = 0; i < n; i += block, ++sample_) {
      // The phase is taken from the sample number modulo one period of the rates in use, so
      // the value of sample n never depends on how the reads were split.
      double s = std::sin(step * static_cast<double>(sample_ % format_.nSamplesPerSec));
      for (unsigned c = 0; c < format_.nChannels; ++c) {
        if (format_.wBitsPerSample == 16) {
          auto v = static_cast<int16_t>(std::lround(s * 16384.0));
          out[i + 2 * c] = static_cast<uint8_t>(v);
          out[i + 2 * c + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        } else {
          out[i + c] = static_cast<uint8_t>(128 + std::lround(s * 64.0));
        }
      }
    }
    return n;
  }

 private:
  WAVEFORMATEX format_;
  uint64_t sample_ = 0;
};

}  // namespace

std::unique_ptr<WaveSource> open_tone(const WAVEFORMATEX& f) {
  if (!pcm_format_valid(f)) return nullptr;
  return std::make_unique<ToneSource>(f);
}

}  // namespace w32::winmm
