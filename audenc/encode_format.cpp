// Frame layout: header, allocation fields, selection information, scale factors, sample codes
// and the zero fill up to the frame length, written most significant bit first.
#include "audio_putbits.h"
#include "encode.h"

namespace audenc {

namespace {

// The field widths add up to 32 bits, the amount allocateBits reserves as kHeaderBits, so a width
// changed here must change there too. put() masks each value to its width, so an out-of-range
// field loses its high bits without disturbing its neighbours.
void writeHeader(BitCursor& out, const FrameHeader& h) {
  out.put(0xFFF, 12);
  out.put(static_cast<uint32_t>(h.version), 1);
  // The layer is stored counting down from 4: layer 2 gives 4 - 2 = 2, binary 10.
  out.put(static_cast<uint32_t>(4 - h.layer), 2);
  // The bit is inverted: 0 in the stream means protection is on.
  out.put(h.errorProtection ? 0u : 1u, 1);
  out.put(static_cast<uint32_t>(h.bitrateIndex), 4);
  out.put(static_cast<uint32_t>(h.samplingFrequency), 2);
  out.put(static_cast<uint32_t>(h.padding), 1);
  out.put(static_cast<uint32_t>(h.privateBit), 1);
  out.put(static_cast<uint32_t>(h.mode), 2);
  out.put(static_cast<uint32_t>(h.modeExtension), 2);
  out.put(static_cast<uint32_t>(h.copyright), 1);
  out.put(static_cast<uint32_t>(h.originalCopy), 1);
  out.put(static_cast<uint32_t>(h.emphasis), 2);
}

void writeAllocation(BitCursor& out, const Frame& frame, const AllocTable& table, int channels) {
  for (int sb = 0; sb < table.sblimit; ++sb) {
    for (int ch = 0; ch < channels; ++ch) {
      // Unallocated subbands still write their field, as 0, so this section has the fixed size
      // allocationFieldBits computes.
      out.put(static_cast<uint32_t>(frame.bitAlloc[ch][sb]), table.nbal[sb]);
    }
  }
}

// Two passes, because the selection information of all subbands precedes the first scale factor.
// Both skip unallocated subbands, matching allocateBits, which charges 2 selection bits and 6 bits
// per factor only on a subband's first allocation.
void writeScaleFactors(BitCursor& out, const Frame& frame, const AllocTable& table, int channels) {
  for (int sb = 0; sb < table.sblimit; ++sb) {
    for (int ch = 0; ch < channels; ++ch) {
      if (frame.bitAlloc[ch][sb] != 0) out.put(static_cast<uint32_t>(frame.scfsi[ch][sb]), 2);
    }
  }
  for (int sb = 0; sb < table.sblimit; ++sb) {
    for (int ch = 0; ch < channels; ++ch) {
      if (frame.bitAlloc[ch][sb] == 0) continue;
      const int32_t(&index)[kParts][kSubbands] = frame.scaleIndex[ch];
      switch (frame.scfsi[ch][sb]) {
        case 0:
          out.put(static_cast<uint32_t>(index[0][sb]), 6);
          out.put(static_cast<uint32_t>(index[1][sb]), 6);
          out.put(static_cast<uint32_t>(index[2][sb]), 6);
          break;
        // Two factors cover three parts: computeScfsi has made part 1 equal to part 0 for value 1
        // and to part 2 for value 3, so parts 0 and 2 suffice for both.
        case 1:
        case 3:
          out.put(static_cast<uint32_t>(index[0][sb]), 6);
          out.put(static_cast<uint32_t>(index[2][sb]), 6);
          break;
        default:
          out.put(static_cast<uint32_t>(index[0][sb]), 6);
          break;
      }
    }
  }
}

void writeSamples(BitCursor& out, const Frame& frame, const AllocTable& table, int channels) {
  for (int part = 0; part < kParts; ++part) {
    // Samples go out in triples of consecutive blocks, 4 per part and 12 per frame, which is the
    // 12 in allocateBits' cost formula.
    for (int block = 0; block < kBlocksPerPart; block += 3) {
      for (int sb = 0; sb < table.sblimit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
          const int alloc = frame.bitAlloc[ch][sb];
          if (alloc == 0) continue;
          const AllocEntry& e = table.entry[sb][alloc];
          const uint32_t c0 = frame.quantised[ch][part][block][sb];
          const uint32_t c1 = frame.quantised[ch][part][block + 1][sb];
          const uint32_t c2 = frame.quantised[ch][part][block + 2][sb];
          if (e.grouping == 3) {
            out.put(c0, e.bits);
            out.put(c1, e.bits);
            out.put(c2, e.bits);
          } else {
            // Three codes become digits of one base-`steps` number, the first least significant.
            // With 3 steps, codes 2, 0, 1 give 2 + 0 + 9 = 11, and the maximum is 26. quantise
            // caps codes at steps - 1, so digits never overlap.
            const uint32_t steps = static_cast<uint32_t>(e.steps);
            out.put(c0 + steps * c1 + steps * steps * c2, e.bits);
          }
        }
      }
    }
  }
}

void writeZeros(BitCursor& out, int bits) {
  // put() takes 1 to 32 bits, so 70 bits go out as 32, 32 and 6, and a zero remainder is skipped.
  for (; bits >= 32; bits -= 32) out.put(0, 32);
  if (bits > 0) out.put(0, bits);
}

}  // namespace

void writeFrame(const FrameHeader& header, const Frame& frame, const AllocTable& table,
                int channels, int fillBits) {
  // The cursor holds the writer's state until its destructor stores it back, so a putbits() call
  // during its lifetime would be overwritten.
  BitCursor out;
  writeHeader(out, header);
  writeAllocation(out, frame, table, channels);
  writeScaleFactors(out, frame, table, channels);
  writeSamples(out, frame, table, channels);
  writeZeros(out, fillBits);
}

}  // namespace audenc
