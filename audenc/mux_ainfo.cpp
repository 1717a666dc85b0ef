// Writer of the multiplexer information records that accompany the coded frames.
#include "mux_ainfo.h"

namespace audenc {

namespace {

struct MuxInfo {
  bool enabled;
  uint32_t frameCounter;
  double khz;
  int32_t frameBytes;  // size of an unpadded frame
  int bytesSinceRead;
  uint8_t buffer[kInfoBufferBytes];
};
MuxInfo gInfo;

// Callers check the room for a whole record first, so a record is never cut.
void putWord(uint32_t v) {
  uint8_t* out = gInfo.buffer + gInfo.bytesSinceRead;
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
  gInfo.bytesSinceRead += 4;
}

void putWord(int32_t v) {
  putWord(static_cast<uint32_t>(v));
}

}  // namespace

void muxInfoOpen(const FrameHeader& header) {
  gInfo.frameCounter = 0;
  gInfo.bytesSinceRead = 0;
  gInfo.enabled = true;
  gInfo.khz = kSamplingKhz[header.samplingFrequency];
  gInfo.frameBytes = static_cast<int32_t>(kBitratesKbps[header.bitrateIndex] / gInfo.khz * 144.0);

  for (int i = 0; i < 4; ++i) putWord(0);
  putWord(gInfo.frameBytes);
  putWord(gInfo.frameBytes + 1);
  putWord(4 - header.layer);
  putWord(header.errorProtection);
  putWord(header.bitrateIndex);
  putWord(header.samplingFrequency);
  putWord(header.mode);
  putWord(header.modeExtension);
  putWord(header.copyright);
  putWord(header.originalCopy);
  putWord(header.emphasis);
  muxInfoEntry(header);
}

bool muxInfoEnabled() {
  return gInfo.enabled;
}

void muxInfoDisable() {
  gInfo.enabled = false;
}

void muxInfoEntry(const FrameHeader& header) {
  // The sample position is a 32-bit product, as the multiplexer expects; the time only wraps
  // after more than a day of sound.
  const uint32_t samples = gInfo.frameCounter * 1152u;
  const double time = samples / gInfo.khz * 90.0;
  const uint64_t ticks = static_cast<uint64_t>(time);
  const bool high = time > 4294967295.0;
  ++gInfo.frameCounter;
  if (gInfo.bytesSinceRead + kInfoEntryBytes > kInfoBufferBytes) return;
  putWord(gInfo.frameBytes + header.padding);
  putWord(high ? 1u : 0u);
  putWord(static_cast<uint32_t>(high ? ticks - 4294967295u : ticks));
}

const uint8_t* takeInfoBytes(int& length) {
  length = gInfo.bytesSinceRead;
  gInfo.bytesSinceRead = 0;
  return gInfo.buffer;
}

}  // namespace audenc
