// Encoder configuration and the frame loop: open derives the frame parameters from the request,
// encode buffers the incoming PCM and codes every complete frame, close ends the stream.
#pragma once

#include <cstdint>

namespace audenc {

inline constexpr int kInputBufferSamples = 1048576;

struct EncodeOutput {
  const uint8_t* stream;
  int streamLength;
  const uint8_t* info;
  int infoLength;
};

// 0 on success, negative when the bit rate is not a Layer II rate or the input buffer cannot be
// obtained; a failed open changes nothing.
int openEncoder(int channels, int kbps);
// Appends up to the free room of the input buffer and codes every complete frame.
EncodeOutput encodeSamples(const int16_t* pcm, int sampleCount);
// Drops a held partial frame, completes the last word and writes the closing entry.
EncodeOutput closeEncoder();

}  // namespace audenc
