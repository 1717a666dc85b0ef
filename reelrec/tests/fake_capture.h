/*
 * A stand-in for the capture window library, so the recorder's tests decide what each call
 * answers and deliver frames and sound buffers themselves, at the capture times they choose,
 * through the callbacks the recorder installed.
 */
#ifndef REELREC_TESTS_FAKE_CAPTURE_H
#define REELREC_TESTS_FAKE_CAPTURE_H

#include <string>
#include <vector>

#include "grabwin/grabwin.h"

namespace fakecap {

struct Answers {
  int setVideoFormat = 1;
  int checkVideoFormat = 1;
  int setVideoCallback = 1;
  int setWaveCallback = 1;
  int setAudioFormat = 1;
  int sequenceNoFile = 1;
};

// What the next calls answer; reset() restores all-successful answers and forgets the calls.
Answers& answers();
void reset();
// Every call as "name(args)", in order.
const std::vector<std::string>& calls();
bool capturing();

// The callbacks as the recorder last installed them (null when removed or never set).
CAPVIDEOCALLBACK video_callback();
CAPWAVECALLBACK wave_callback();

// Deliver through whatever callback was installed last, even after it was removed: a late
// buffer from the capture service after stop.
void deliver_frame(HWND window, unsigned char* data, DWORD bytes, DWORD time_ms);
void deliver_wave(HWND window, char* data, DWORD bytes);

}  // namespace fakecap

#endif
