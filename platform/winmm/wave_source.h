/*
 * Where recorded sound comes from: the machine's audio input (machine.ini "audio") as a source
 * of PCM bytes in one format.
 *
 * Two kinds exist. The synthetic tone is computed, so whoever reads it paces it by the
 * machine's clock (a buffer of n bytes is full n / bytes-per-second after the start); that
 * keeps it exact under the virtual clock. ALSA's capture device paces itself: reading takes
 * what it has recorded. Both wave input (waveIn*) and the capture window read through this.
 */
#ifndef W32_WINMM_WAVE_SOURCE_H
#define W32_WINMM_WAVE_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "w32/mmsystem.h"

namespace w32::winmm {

class WaveSource {
 public:
  virtual ~WaveSource() = default;
  // True for a computed source that the reader paces by the clock; false for a live device.
  virtual bool paced_by_clock() const = 0;
  // Up to n bytes (whole blocks). A computed source always gives n; a live device gives what it
  // has recorded without waiting (0 when nothing yet). Returns SIZE_MAX when the device failed.
  virtual size_t read(uint8_t* out, size_t n) = 0;
};

enum class InputKind { None, Tone, Alsa };

// The machine's audio input now: "tone", "none", or ALSA's default capture device ("auto"),
// which counts only when it opens and is not ALSA's null device.
InputKind machine_input();
std::string input_name(InputKind kind);

// PCM with 1 or 2 channels of 8 or 16 bits at 8000 to 96000 samples per second, with a block
// alignment and byte rate that agree with them.
bool pcm_format_valid(const WAVEFORMATEX& f);
// Whether the input records the format.
bool input_supports(InputKind kind, const WAVEFORMATEX& f);
// The input opened for recording in the format; null when it cannot be.
std::unique_ptr<WaveSource> open_input(InputKind kind, const WAVEFORMATEX& f);

// The tone: a 1000 Hz sine at half of full scale on every channel, sample n = sin(2 pi f n / rate).
std::unique_ptr<WaveSource> open_tone(const WAVEFORMATEX& f);
constexpr double kToneHz = 1000.0;

bool alsa_capture_available();
bool alsa_supports(const WAVEFORMATEX& f);
std::unique_ptr<WaveSource> open_alsa(const WAVEFORMATEX& f);

}  // namespace w32::winmm

#endif
