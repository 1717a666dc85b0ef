/*
 * Counts the recorder's calls into the two encoders on their way to the real ones, so a test
 * can tell how often a frame was coded and how many samples a sound buffer was taken for.
 */
#ifndef REELREC_TESTS_ENCODER_SPY_H
#define REELREC_TESTS_ENCODER_SPY_H

#include <vector>

namespace spy {

struct Counts {
  int openVideo = 0;
  int encodeVideo = 0;
  int closeVideo = 0;
  int openAudio = 0;
  int encodeAudio = 0;
  int closeAudio = 0;
  std::vector<int> audioSampleCounts;
};

Counts& counts();
void reset();

}  // namespace spy

#endif
