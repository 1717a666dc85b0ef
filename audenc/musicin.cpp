// Encoder configuration, input buffering and the frame loop. All state is module-global: the
// library serves one stream per process and its caller serialises the calls.
#include "musicin.h"

#include <cstdlib>
#include <cstring>

#include "audio_putbits.h"
#include "common.h"
#include "encode.h"
#include "mux_ainfo.h"

namespace audenc {

namespace {

constexpr int kSamplingIndex = 0;  // 44.1 kHz, the only rate the recorder records at

struct Config {
  FrameHeader header;  // padding survives a new open: it belongs to the last frame written
  int channels;
  int frameSamples;  // 16-bit values per frame, both channels together
  int wholeSlots;
  float fractionalSlots;
  float slotLag;
  int extraSlot;
  AllocTable table;
};
Config gConfig;

int16_t* gInput;  // kInputBufferSamples values, owned between open and close
int gHeldSamples;

alignas(64) float gChannelBuffer[kMaxChannels][kFrameSamplesPerChannel];
Frame gFrame;

int bitrateIndexOf(int kbps) {
  // Index 0 is free format, whose frame size arithmetic gives empty frames: refused.
  for (int i = 1; i < 15; ++i) {
    if (kBitratesKbps[i] == kbps) return i;
  }
  return -1;
}

void splitChannels(const int16_t* in) {
  float* left = gChannelBuffer[0];
  float* right = gChannelBuffer[1];
  if (gConfig.channels == 2) {
    for (int i = 0; i < kFrameSamplesPerChannel; ++i) {
      left[i] = in[2 * i];
      right[i] = in[2 * i + 1];
    }
  } else {
    for (int i = 0; i < kFrameSamplesPerChannel; ++i) left[i] = in[i];
    std::memset(right, 0, sizeof gChannelBuffer[1]);
  }
}

// Pads a frame with one byte whenever the accumulated fraction of a slot has run up to a whole
// one, so the average rate equals the nominal bit rate.
void decidePadding() {
  Config& c = gConfig;
  if (c.fractionalSlots == 0.0f) return;
  if (c.fractionalSlots - 1.0f >= c.slotLag) {
    c.header.padding = 1;
    c.extraSlot = 1;
    c.slotLag += 1.0f - c.fractionalSlots;
  } else {
    c.header.padding = 0;
    c.extraSlot = 0;
    c.slotLag -= c.fractionalSlots;
  }
}

void encodeFrame(const int16_t* in) {
  Config& c = gConfig;
  splitChannels(in);
  decidePadding();
  const int budgetBits = (c.wholeSlots + c.extraSlot) * 8;

  for (int part = 0; part < kParts; ++part) {
    for (int block = 0; block < kBlocksPerPart; ++block) {
      const int offset = (part * kBlocksPerPart + block) * kSubbands;
      for (int ch = 0; ch < c.channels; ++ch) {
        analyse32(ch, gChannelBuffer[ch] + offset, gFrame.subbandSamples[ch][part][block]);
      }
    }
  }
  computeScaleFactors(gFrame, c.channels, c.table.sblimit);
  computeScfsi(gFrame, c.channels, c.table.sblimit);
  for (int ch = 0; ch < c.channels; ++ch) fixedSmr(ch, gFrame.smr);
  const int fillBits = allocateBits(gFrame, c.table, c.channels, budgetBits);
  quantise(gFrame, c.table, c.channels);
  writeFrame(c.header, gFrame, c.table, c.channels, fillBits);
}

EncodeOutput takeOutputs() {
  EncodeOutput out{};
  out.stream = takeStreamBytes(out.streamLength);
  out.info = takeInfoBytes(out.infoLength);
  return out;
}

}  // namespace

int openEncoder(int channels, int kbps) {
  const int bitrateIndex = bitrateIndexOf(kbps);
  if (bitrateIndex < 0) return -1;
  const int channelCount = channels == 2 ? 2 : 1;
  AllocTable table;
  const int which = selectAllocTable(kbps / channelCount, kSamplingIndex);
  if (!loadAllocTable(which, table)) return -3;
  if (gInput == nullptr) {
    gInput = static_cast<int16_t*>(std::malloc(kInputBufferSamples * sizeof(int16_t)));
    if (gInput == nullptr) return -2;
  }

  resetFilterBank();
  std::memset(&gFrame, 0, sizeof gFrame);
  std::memset(gChannelBuffer, 0, sizeof gChannelBuffer);

  Config& c = gConfig;
  const int32_t padding = c.header.padding;
  c.header = FrameHeader{};
  c.header.version = 1;
  c.header.layer = 2;
  c.header.errorProtection = 0;
  c.header.bitrateIndex = bitrateIndex;
  c.header.samplingFrequency = kSamplingIndex;
  c.header.padding = padding;
  c.header.mode = channelCount == 2 ? kModeStereo : kModeSingleChannel;
  c.channels = channelCount;
  c.frameSamples = kFrameSamplesPerChannel * channelCount;
  c.table = table;
  c.extraSlot = 0;

  // The sampling frequency enters in single precision, as the frame sizes of existing streams
  // were computed that way.
  const double slotsPerFrame =
      (kFrameSamplesPerChannel /
       static_cast<double>(static_cast<float>(kSamplingKhz[kSamplingIndex]))) *
      (kbps / 8.0);
  c.wholeSlots = static_cast<int>(slotsPerFrame);
  c.fractionalSlots = static_cast<float>(slotsPerFrame - c.wholeSlots);
  c.slotLag = -c.fractionalSlots;
  if (c.fractionalSlots == 0.0f) c.header.padding = 0;

  gHeldSamples = 0;
  resetPutbits();
  muxInfoOpen(c.header);
  return 0;
}

EncodeOutput encodeSamples(const int16_t* pcm, int sampleCount) {
  if (gInput == nullptr) return takeOutputs();
  int n = pcm == nullptr || sampleCount < 0 ? 0 : sampleCount;
  if (n > kInputBufferSamples - gHeldSamples) n = kInputBufferSamples - gHeldSamples;
  if (n > 0) std::memcpy(gInput + gHeldSamples, pcm, sizeof(int16_t) * n);
  gHeldSamples += n;

  int consumed = 0;
  while (gHeldSamples - consumed >= gConfig.frameSamples) {
    encodeFrame(gInput + consumed);
    if (muxInfoEnabled()) muxInfoEntry(gConfig.header);
    consumed += gConfig.frameSamples;
  }
  gHeldSamples -= consumed;
  std::memmove(gInput, gInput + consumed, sizeof(int16_t) * gHeldSamples);
  return takeOutputs();
}

EncodeOutput closeEncoder() {
  if (gInput == nullptr) return takeOutputs();
  std::free(gInput);
  gInput = nullptr;
  gHeldSamples = 0;
  flushPutbits();
  EncodeOutput out{};
  out.stream = takeStreamBytes(out.streamLength);
  muxInfoDisable();
  muxInfoEntry(gConfig.header);
  out.info = takeInfoBytes(out.infoLength);
  return out;
}

}  // namespace audenc
