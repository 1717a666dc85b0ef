/*
 * The wave input devices: one when the machine has an audio input, none otherwise.
 */
#include <cstring>

#include "w32/mmsystem.h"
#include "winmm/wave_source.h"

using namespace w32::winmm;

// Both functions ask machine_input afresh on each call, so the device list follows a change of the
// audio setting at once.
UINT waveInGetNumDevs(void) {
  return machine_input() == InputKind::None ? 0 : 1;
}

MMRESULT waveInGetDevCapsA(UINT_PTR device, LPWAVEINCAPSA caps, UINT size) {
  if (!caps || size == 0) return MMSYSERR_INVALPARAM;
  InputKind kind = machine_input();
  if (kind == InputKind::None) return MMSYSERR_NODRIVER;
  if (device != 0 && device != static_cast<UINT_PTR>(WAVE_MAPPER)) return MMSYSERR_BADDEVICEID;
  WAVEINCAPSA c{};
  c.wMid = 1;
  c.wPid = kind == InputKind::Tone ? 1 : 2;
  c.vDriverVersion = 0x0100;
  // The structure was zeroed, so copying at most MAXPNAMELEN - 1 characters leaves a long name
  // terminated.
  std::strncpy(c.szPname, input_name(kind).c_str(), MAXPNAMELEN - 1);
  c.wChannels = 2;
  // The standard rates of the flags, each in mono and stereo, 8 and 16 bits.
  const DWORD rates[] = {11025, 22050, 44100, 48000, 96000};
  // Each is the lowest of four adjacent bits: mono 8, stereo 8, mono 16, stereo 16. Variant 3 at
  // 44100 Hz shifts WAVE_FORMAT_4M08 by three and gives WAVE_FORMAT_4S16.
  const DWORD first_flag[] = {WAVE_FORMAT_1M08, WAVE_FORMAT_2M08, WAVE_FORMAT_4M08,
                              WAVE_FORMAT_48M08, WAVE_FORMAT_96M08};
  for (int r = 0; r < 5; ++r)
    for (int variant = 0; variant < 4; ++variant) {
      WAVEFORMATEX f{};
      f.wFormatTag = WAVE_FORMAT_PCM;
      f.nChannels = static_cast<WORD>(variant & 1 ? 2 : 1);
      f.wBitsPerSample = static_cast<WORD>(variant & 2 ? 16 : 8);
      f.nSamplesPerSec = rates[r];
      f.nBlockAlign = static_cast<WORD>(f.nChannels * f.wBitsPerSample / 8);
      f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
      if (input_supports(kind, f)) c.dwFormats |= first_flag[r] << variant;
    }
  // A caller with a smaller structure gets just its leading part, and nothing is written past the
  // size it gave.
  std::memcpy(caps, &c, std::min<size_t>(size, sizeof c));
  return MMSYSERR_NOERROR;
}
