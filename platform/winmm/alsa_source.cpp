/*
 * ALSA's default capture device as the audio input.
 *
 * On a machine without a sound card "default" fails to open; a configuration whose default is
 * ALSA's null device opens but records nothing real (reads return at once with the buffer
 * untouched), so a null device counts as no input at all. Whether a device exists is asked
 * often (every waveInGetNumDevs), so the answer is kept for a second.
 */
#include <alloca.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>

#include "w32/machine.h"
#include "winmm/alsa_library.h"
#include "winmm/wave_source.h"

namespace w32::winmm {
namespace {

using alsa::snd;

// ALSA prints its own complaints (several lines per failed open) unless told otherwise; the
// platform says once, in one line, what the user can act on.
void silent(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* open_default(int mode) {
  snd_pcm_t* pcm = nullptr;
  // Without ALSA installed there is no device, as on a machine without a sound card.
  std::string missing;
  if (alsa::library(&missing)) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd().snd_lib_error_set_handler(silent); });
    if (snd().snd_pcm_open(&pcm, "default", SND_PCM_STREAM_CAPTURE, mode) < 0) pcm = nullptr;
    if (pcm && snd().snd_pcm_type(pcm) == SND_PCM_TYPE_NULL) {
      snd().snd_pcm_close(pcm);
      pcm = nullptr;
    }
  }
  static std::once_flag told;
  if (!pcm)
    std::call_once(told, [&] {
      w32::machine::report("no sound input (" +
                           (missing.empty() ? std::string("ALSA has no capture device") : missing) +
                           "); recording without sound");
    });
  return pcm;
}

snd_pcm_format_t alsa_format(const WAVEFORMATEX& f) {
  return f.wBitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8;
}

// Sets up the device for the format; false when it cannot record it exactly.
bool configure(snd_pcm_t* pcm, const WAVEFORMATEX& f, bool apply) {
  // snd_pcm_hw_params_alloca, through the table.
  const size_t hw_size = snd().snd_pcm_hw_params_sizeof();
  auto* hw = static_cast<snd_pcm_hw_params_t*>(alloca(hw_size));
  std::memset(hw, 0, hw_size);
  if (snd().snd_pcm_hw_params_any(pcm, hw) < 0) return false;
  if (snd().snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
  if (snd().snd_pcm_hw_params_set_format(pcm, hw, alsa_format(f)) < 0) return false;
  if (snd().snd_pcm_hw_params_set_channels(pcm, hw, f.nChannels) < 0) return false;
  if (snd().snd_pcm_hw_params_set_rate(pcm, hw, f.nSamplesPerSec, 0) < 0) return false;
  if (!apply) return true;
  unsigned buffer_us = 500000;
  snd().snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr);
  if (snd().snd_pcm_hw_params(pcm, hw) < 0) return false;
  return snd().snd_pcm_prepare(pcm) >= 0 && snd().snd_pcm_start(pcm) >= 0;
}

class AlsaSource final : public WaveSource {
 public:
  AlsaSource(snd_pcm_t* pcm, const WAVEFORMATEX& f) : pcm_(pcm), format_(f) {}
  ~AlsaSource() override { snd().snd_pcm_close(pcm_); }
  bool paced_by_clock() const override { return false; }

  size_t read(uint8_t* out, size_t n) override {
    const size_t block = format_.nBlockAlign;
    size_t frames = n / block, got = 0;
    while (got < frames) {
      snd_pcm_sframes_t r = snd().snd_pcm_readi(pcm_, out + got * block, frames - got);
      if (r == -EAGAIN || r == 0) break;
      if (r == -EPIPE || r == -ESTRPIPE) {
        // An overrun loses what did not fit; recording goes on.
        if (snd().snd_pcm_recover(pcm_, static_cast<int>(r), 1) < 0) return SIZE_MAX;
        snd().snd_pcm_start(pcm_);
        continue;
      }
      if (r < 0) return SIZE_MAX;
      got += static_cast<size_t>(r);
    }
    return got * block;
  }

 private:
  snd_pcm_t* pcm_;
  WAVEFORMATEX format_;
};

}  // namespace

bool alsa_capture_available() {
  static std::mutex mu;
  static bool known = false, available = false;
  static std::chrono::steady_clock::time_point when;
  std::lock_guard<std::mutex> g(mu);
  auto now = std::chrono::steady_clock::now();
  if (known && now - when < std::chrono::seconds(1)) return available;
  snd_pcm_t* pcm = open_default(SND_PCM_NONBLOCK);
  available = pcm != nullptr;
  if (pcm) snd().snd_pcm_close(pcm);
  known = true;
  when = now;
  return available;
}

bool alsa_supports(const WAVEFORMATEX& f) {
  snd_pcm_t* pcm = open_default(SND_PCM_NONBLOCK);
  if (!pcm) return false;
  bool ok = configure(pcm, f, false);
  snd().snd_pcm_close(pcm);
  return ok;
}

std::unique_ptr<WaveSource> open_alsa(const WAVEFORMATEX& f) {
  snd_pcm_t* pcm = open_default(SND_PCM_NONBLOCK);
  if (!pcm) return nullptr;
  if (!configure(pcm, f, true)) {
    snd().snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaSource>(pcm, f);
}

}  // namespace w32::winmm
