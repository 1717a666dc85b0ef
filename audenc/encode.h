// The per-frame stages of the Layer II encoder: analysis filter bank, signal-to-mask ratios,
// scale factors and their selection information, bit allocation, quantisation and the frame
// layout. The frame loop calls them in this order on one Frame record.
#pragma once

#include <cstdint>

#include "common.h"

namespace audenc {

// Everything one frame carries from analysis to the bitstream.
struct Frame {
  alignas(64) float subbandSamples[kMaxChannels][kParts][kBlocksPerPart][kSubbands];
  alignas(64) uint32_t quantised[kMaxChannels][kParts][kBlocksPerPart][kSubbands];
  int32_t scaleIndex[kMaxChannels][kParts][kSubbands];
  int32_t scfsi[kMaxChannels][kSubbands];
  int32_t bitAlloc[kMaxChannels][kSubbands];
  float smr[kMaxChannels][kSubbands];
};

// Filter bank: zeroes the history of both channels.
void resetFilterBank();
// Feeds the next 32 input values of a channel (16-bit sample values) through the analysis filter
// and stores the block's 32 subband samples, subband 0 the lowest.
void analyse32(int channel, const float* input, float* subbands);

// The instruction-set variants of the filter for one block (x: the history from the newest value
// on); analyse32 uses the best one the processor has. nullptr for a variant it lacks.
using FilterBlockFn = void (*)(const float* x, float* subbands);
enum class FilterVariant { kSse, kAvx };
FilterBlockFn filterBlockVariant(FilterVariant variant);

// Copies the fixed signal-to-mask ratios into smr[channel].
void fixedSmr(int channel, float (&smr)[kMaxChannels][kSubbands]);

// Scale factor index of every part and subband; 63 at and above sblimit.
void computeScaleFactors(Frame& frame, int channels, int sblimit);
// Chooses the selection information and makes the scale factors it merges equal.
void computeScfsi(Frame& frame, int channels, int sblimit);

// Bits of the allocation fields of all subbands below the limit, for all channels.
int allocationFieldBits(const AllocTable& table, int channels);
// Greedy allocation against the frame's bit budget (header included); returns the bits left
// over, which the frame is padded with.
int allocateBits(Frame& frame, const AllocTable& table, int channels, int budgetBits);

// Codes of all samples of allocated subbands; 0 elsewhere.
void quantise(Frame& frame, const AllocTable& table, int channels);

// Header, allocation, selection information, scale factors, samples and `fillBits` zero bits.
void writeFrame(const FrameHeader& header, const Frame& frame, const AllocTable& table,
                int channels, int fillBits);

}  // namespace audenc
