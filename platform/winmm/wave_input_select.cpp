/*
 * The machine's audio input and what it records; see wave_source.h.
 */
#include <cctype>

#include "w32/machine.h"
#include "winmm/wave_source.h"

namespace w32::winmm {

// Maps the machine's audio setting to an input kind and puts a PCM check in front of the sources.
// The kind from machine_input goes to input_supports and then open_input; both check the format
// before looking at the kind, so even the tone refuses a malformed one.
bool pcm_format_valid(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels < 1 || f.nChannels > 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec < 8000 || f.nSamplesPerSec > 96000) return false;
  // For 16-bit stereo at 44100, the block must be 2 * 16 / 8 = 4 bytes and the rate 176400.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  return f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

InputKind machine_input() {
  std::string s = w32::machine::audio_input();
  // The unsigned char cast matters because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "tone") return InputKind::Tone;
  if (s == "auto" || s.empty()) return alsa_capture_available() ? InputKind::Alsa : InputKind::None;
  // An unrecognised word ends here too, acting like "none".
  return InputKind::None;
}

std::string input_name(InputKind kind) {
  switch (kind) {
    case InputKind::Tone:
      return "Tone Generator";
    case InputKind::Alsa:
      return "ALSA Capture";
    case InputKind::None:
      break;
  }
  return "";
}

bool input_supports(InputKind kind, const WAVEFORMATEX& f) {
  if (!pcm_format_valid(f)) return false;
  switch (kind) {
    case InputKind::Tone:
      return true;
    case InputKind::Alsa:
      return alsa_supports(f);
    case InputKind::None:
      break;
  }
  return false;
}

// Null covers a bad format as well as kind None.
std::unique_ptr<WaveSource> open_input(InputKind kind, const WAVEFORMATEX& f) {
  if (!pcm_format_valid(f)) return nullptr;
  switch (kind) {
    case InputKind::Tone:
      return open_tone(f);
    case InputKind::Alsa:
      return open_alsa(f);
    case InputKind::None:
      break;
  }
  return nullptr;
}

}  // namespace w32::winmm
