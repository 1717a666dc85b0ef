/*
 * The stand-in's seven functions and their record of calls.
 */
#include "fake_capture.h"

namespace fakecap {

// Not in an anonymous namespace: the C functions below reach them.
Answers g_answers;
std::vector<std::string> g_calls;
bool g_capturing = false;
CAPVIDEOCALLBACK g_video = nullptr;
CAPWAVECALLBACK g_wave = nullptr;
// The last non-null callbacks. Removal clears g_video and g_wave but leaves these, so that a
// buffer can still arrive after stop.
CAPVIDEOCALLBACK g_last_video = nullptr;
CAPWAVECALLBACK g_last_wave = nullptr;

void note(const std::string& call) {
  g_calls.push_back(call);
}

Answers& answers() {
  return g_answers;
}
// The remembered callbacks go too, so a delivery before the next install does nothing.
void reset() {
  g_answers = Answers{};
  g_calls.clear();
  g_capturing = false;
  g_video = g_last_video = nullptr;
  g_wave = g_last_wave = nullptr;
}
// A reference to the live list: it grows with later calls, and reset() empties it.
const std::vector<std::string>& calls() {
  return g_calls;
}
bool capturing() {
  return g_capturing;
}
CAPVIDEOCALLBACK video_callback() {
  return g_video;
}
CAPWAVECALLBACK wave_callback() {
  return g_wave;
}

// Calls the callback directly on the test's thread, with a header that lives only for the call;
// the picture data stays the caller's.
void deliver_frame(HWND window, unsigned char* data, DWORD bytes, DWORD time_ms) {
  VIDEOHDR h{};
  h.lpData = data;
  h.dwBufferLength = bytes;
  h.dwBytesUsed = bytes;
  h.dwTimeCaptured = time_ms;
  h.dwFlags = VHDR_DONE | VHDR_KEYFRAME;
  if (g_last_video) g_last_video(window, &h);
}

void deliver_wave(HWND window, char* data, DWORD bytes) {
  WAVEHDR h{};
  h.lpData = data;
  h.dwBufferLength = bytes;
  h.dwBytesRecorded = bytes;
  h.dwFlags = WHDR_DONE;
  if (g_last_wave) g_last_wave(window, &h);
}

}  // namespace fakecap

extern "C" {

int VFW_SetVideoFormat(HWND, int width, int height) {
  fakecap::note("SetVideoFormat(" + std::to_string(width) + "," + std::to_string(height) + ")");
  return fakecap::g_answers.setVideoFormat;
}

int VFW_CheckVideoFormat(HWND, int width, int height, int bits) {
  fakecap::note("CheckVideoFormat(" + std::to_string(width) + "," + std::to_string(height) + "," +
                std::to_string(bits) + ")");
  return fakecap::g_answers.checkVideoFormat;
}

// The call is noted before the answer is looked at, so a refused install still shows in the
// record. With an answer other than 1 both pointers keep their values, even when the call was a
// removal.
int VFW_SetCallbackOnVideoStream(HWND, CAPVIDEOCALLBACK fn) {
  fakecap::note(fn ? "SetCallbackOnVideoStream(fn)" : "SetCallbackOnVideoStream(null)");
  if (fakecap::g_answers.setVideoCallback != 1) return fakecap::g_answers.setVideoCallback;
  fakecap::g_video = fn;
  if (fn) fakecap::g_last_video = fn;
  return 1;
}

int VFW_SetCallbackOnWaveStream(HWND, CAPWAVECALLBACK fn) {
  fakecap::note(fn ? "SetCallbackOnWaveStream(fn)" : "SetCallbackOnWaveStream(null)");
  if (fakecap::g_answers.setWaveCallback != 1) return fakecap::g_answers.setWaveCallback;
  fakecap::g_wave = fn;
  if (fn) fakecap::g_last_wave = fn;
  return 1;
}

int VFW_SetAudioFormat(HWND, int channels, int rate, int bits) {
  fakecap::note("SetAudioFormat(" + std::to_string(channels) + "," + std::to_string(rate) + "," +
                std::to_string(bits) + ")");
  return fakecap::g_answers.setAudioFormat;
}

// A second start during a capture returns 0, whatever answer is set. An answer of 0 leaves the
// capture off, so capturing() stays false after a failed start.
int VFW_CaptureSequenceNoFile(HWND) {
  fakecap::note("CaptureSequenceNoFile");
  if (fakecap::g_capturing) return 0;
  fakecap::g_capturing = fakecap::g_answers.sequenceNoFile != 0;
  return fakecap::g_answers.sequenceNoFile;
}

// Noted even when no capture runs, so a needless stop by the recorder becomes visible to a test
// that compares the calls.
int VFW_CaptureStop(HWND) {
  fakecap::note("CaptureStop");
  if (!fakecap::g_capturing) return 0;
  fakecap::g_capturing = false;
  return 1;
}

}  // extern "C"
