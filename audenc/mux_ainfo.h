// Multiplexer information records: a 60-byte header written at open and one 12-byte entry per
// frame (frame size and presentation time on a 90 kHz clock), all little-endian 32-bit words.
// The system stream multiplexer reads them to place the audio frames.
#pragma once

#include <cstdint>

#include "common.h"

namespace audenc {

inline constexpr int kInfoBufferBytes = 65536;
inline constexpr int kInfoHeaderBytes = 60;
inline constexpr int kInfoEntryBytes = 12;

// Starts a new information stream: header, then entry 0.
void muxInfoOpen(const FrameHeader& header);
// Whether entries follow the frames (between open and close).
bool muxInfoEnabled();
void muxInfoDisable();
// Appends the entry of the next frame number, with the size of a frame of `header`'s padding.
void muxInfoEntry(const FrameHeader& header);
// The bytes written since the last take, and their count; starts over afterwards.
const uint8_t* takeInfoBytes(int& length);

}  // namespace audenc
