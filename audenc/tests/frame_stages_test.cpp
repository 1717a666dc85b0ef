// The per-frame stages on hand-made frames: scale factors, selection patterns, the allocation
// budget and order, the quantiser's codes, and the layout of a written frame read back field by
// field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio_putbits.h"
#include "common.h"
#include "encode.h"

namespace {

using audenc::AllocTable;
using audenc::Frame;
using audenc::kScale;

// Passed to loadAllocTable as the table number. The tests below rely on this table having 30
// subbands and 94 allocation field bits per channel.
constexpr int kTableB2b = 1;

// A failed load is recorded but does not stop the test, because the fatal assertions of gtest
// cannot be used in a function that returns a value.
AllocTable tableB2b() {
  AllocTable t;
  EXPECT_TRUE(audenc::loadAllocTable(kTableB2b, t));
  return t;
}

// Fills the 12 blocks of one part with values of at most half the peak, then puts the peak itself
// into block 7 with a negative sign. A scale factor search that compared signed values or looked
// at only some of the blocks would pick too small a factor.
void fillSubband(Frame& f, int ch, int part, int sb, float peak) {
  for (int b = 0; b < audenc::kBlocksPerPart; ++b) {
    f.subbandSamples[ch][part][b][sb] = (b % 2 ? -0.5f : 0.25f) * peak;
  }
  f.subbandSamples[ch][part][7][sb] = -peak;
}

TEST(AudencScaleFactors, SmallestFactorNotBelowThePeak) {
  struct Case {
    float peak;
    int index;
  };
  // Factors fall as the index rises: index 0 is 2.0 and index 3 is 1.0. A peak just above a factor
  // therefore needs the next lower index, as 1.0001 gives 2. Peaks above 2.0 stay at index 0, and
  // silence or tiny peaks stay at 62.
  const Case cases[] = {
      {1.0f, 3}, {0.99999f, 3},  {1.0001f, 2},     {0.0f, 62},  {2.0f, 0},
      {2.5f, 0}, {kScale[4], 4}, {kScale[62], 62}, {1e-9f, 62}, {kScale[40] * 1.0001f, 39}};
  for (const Case& c : cases) {
    Frame f{};
    fillSubband(f, 0, 1, 5, c.peak);
    audenc::computeScaleFactors(f, 2, 30);
    EXPECT_EQ(c.index, f.scaleIndex[0][1][5]) << c.peak;
    EXPECT_EQ(62, f.scaleIndex[1][1][5]);
    EXPECT_EQ(63, f.scaleIndex[0][1][30]) << "above the subband limit";
  }
  // With one channel coded, channel 1 gets the marker 63 even below the subband limit, unlike a
  // coded but silent channel, which gets 62.
  Frame mono{};
  audenc::computeScaleFactors(mono, 1, 30);
  EXPECT_EQ(63, mono.scaleIndex[1][0][0]);
}

TEST(AudencScaleFactors, SelectionPatternsMergeParts) {
  struct Case {
    int in[3];
    int scfsi;
    int out[3];
  };
  // Code 0 sends three factors, 1 shares one between parts 0 and 1, 2 shares one among all parts,
  // and 3 shares one between parts 1 and 2. A shared factor takes the smallest index of its group,
  // hence the largest factor, so no part exceeds it: 13, 10, 8 becomes 13, 8, 8. Equal outer parts
  // around a different middle one still need code 0.
  const Case cases[] = {
      {{10, 10, 10}, 2, {10, 10, 10}},  // 111
      {{10, 12, 11}, 2, {10, 10, 10}},  // 444: the smaller of parts 0 and 2
      {{10, 13, 16}, 0, {10, 13, 16}},  // 123
      {{10, 11, 11}, 2, {10, 10, 10}},  // 111
      {{12, 10, 10}, 2, {10, 10, 10}},  // 222
      {{12, 11, 10}, 2, {10, 10, 10}},  // 333
      {{10, 8, 11}, 2, {8, 8, 8}},      // 222
      {{13, 10, 10}, 3, {13, 10, 10}},  // 122
      {{13, 10, 8}, 3, {13, 8, 8}},     // 133
      {{10, 11, 15}, 1, {10, 10, 15}},  // 113
      {{10, 14, 10}, 0, {10, 14, 10}},  // 123
  };
  for (const Case& c : cases) {
    Frame f{};
    for (int p = 0; p < 3; ++p) f.scaleIndex[1][p][7] = c.in[p];
    audenc::computeScfsi(f, 2, 30);
    EXPECT_EQ(c.scfsi, f.scfsi[1][7]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(c.out[p], f.scaleIndex[1][p][7]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    }
  }
}

TEST(AudencAllocation, TableChoiceAndFieldBits) {
  EXPECT_EQ(kTableB2b, audenc::selectAllocTable(112, 0));  // 224 kbit/s stereo
  EXPECT_EQ(kTableB2b, audenc::selectAllocTable(224, 0));  // 224 kbit/s mono
  EXPECT_EQ(0, audenc::selectAllocTable(64, 0));
  // The choice depends on the sampling index as well as on the rate per channel: the same 48
  // kbit/s moves from table 2 to table 3 on the next line.
  EXPECT_EQ(2, audenc::selectAllocTable(48, 0));
  EXPECT_EQ(3, audenc::selectAllocTable(48, 2));
  // Every table loads whole, with its subband limit and allocation field widths.
  const int limits[4] = {27, 30, 8, 12};
  const int fieldBits[4] = {88, 94, 26, 38};
  for (int which = 0; which < 4; ++which) {
    AllocTable table;
    ASSERT_TRUE(audenc::loadAllocTable(which, table)) << which;
    EXPECT_EQ(limits[which], table.sblimit) << which;
    EXPECT_EQ(fieldBits[which], audenc::allocationFieldBits(table, 1)) << which;
  }
  const AllocTable t = tableB2b();
  EXPECT_EQ(188, audenc::allocationFieldBits(t, 2));
  EXPECT_EQ(94, audenc::allocationFieldBits(t, 1));
  // Grouped classes put three samples in one code: 5 bits for 3 steps, 7 for 5, 10 for 9.
  const int steps[] = {3, 5, 9};
  const int bits[] = {5, 7, 10};
  const int index[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i], t.entry[3][index[i]].steps);
    EXPECT_EQ(bits[i], t.entry[3][index[i]].bits);
    EXPECT_EQ(1, t.entry[3][index[i]].grouping);
  }
}

// Bits a frame uses for an allocation, counted from the allocation itself.
int usedBits(const Frame& f, const AllocTable& t, int channels) {
  // The fixed cost is the 32-bit header plus the allocation fields, which are sent even for
  // subbands that get no bits.
  int bits = 32 + audenc::allocationFieldBits(t, channels);
  for (int ch = 0; ch < channels; ++ch) {
    for (int sb = 0; sb < t.sblimit; ++sb) {
      const int a = f.bitAlloc[ch][sb];
      if (a == 0) continue;
      // Each allocated subband pays 2 bits for its selection code and 6 for each scale factor that
      // code sends.
      bits += 2 + 6 * audenc::kScaleFactorsPerScfsi[f.scfsi[ch][sb]];
      // A frame holds 12 groups of three samples per subband. Grouping is the number of codes per
      // group, 1 or 3, so 3 steps cost 12 * 1 * 5 = 60 bits.
      bits += 12 * t.entry[sb][a].grouping * t.entry[sb][a].bits;
    }
  }
  return bits;
}

// Builds repeatable noise that weakens with the subband number: the 24-bit random value maps to -1
// up to just below 1 and is then divided by 1 + sb.
Frame noiseFrame(int channels) {
  Frame f{};
  uint32_t seed = 7;
  for (int ch = 0; ch < channels; ++ch) {
    for (int p = 0; p < 3; ++p) {
      for (int b = 0; b < 12; ++b) {
        for (int sb = 0; sb < 32; ++sb) {
          seed = seed * 1664525u + 1013904223u;
          f.subbandSamples[ch][p][b][sb] =
              (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f) / static_cast<float>(1 + sb);
        }
      }
    }
  }
  audenc::computeScaleFactors(f, channels, 30);
  // Must follow the scale factors, since it rewrites their indices, and precede allocation, whose
  // cost depends on the selection codes.
  audenc::computeScfsi(f, channels, 30);
  for (int ch = 0; ch < channels; ++ch) audenc::fixedSmr(ch, f.smr);
  return f;
}

TEST(AudencAllocation, SpendsNoMoreThanTheBudgetAndReportsTheRest) {
  const AllocTable t = tableB2b();
  for (int channels : {1, 2}) {
    // 5848 and 5856 bits are the 731-byte and padded 732-byte frames of 224 kbit/s. At 400 bits,
    // two channels have only 400 - 32 - 188 = 180 left after the fixed fields.
    for (int budget : {5848, 5856, 2000, 400}) {
      Frame f = noiseFrame(channels);
      const int left = audenc::allocateBits(f, t, channels, budget);
      EXPECT_GE(left, 0) << channels << " " << budget;
      EXPECT_EQ(budget, usedBits(f, t, channels) + left) << channels << " " << budget;
      for (int sb = 30; sb < 32; ++sb) EXPECT_EQ(0, f.bitAlloc[0][sb]);
      if (channels == 1) {
        for (int sb = 0; sb < 32; ++sb) EXPECT_EQ(0, f.bitAlloc[1][sb]);
      }
    }
  }
}

TEST(AudencAllocation, FirstStepGoesToTheLowestFixedMaskRatio) {
  const AllocTable t = tableB2b();
  Frame f = noiseFrame(2);
  // Room for one 3-step allocation with one scale factor and nothing more.
  for (int ch = 0; ch < 2; ++ch) {
    // Forces one scale factor per subband, so the first allocation costs the same whatever pattern
    // the noise produced.
    for (int sb = 0; sb < 32; ++sb) f.scfsi[ch][sb] = 2;
  }
  // Header, allocation fields, selection code, one scale factor and twelve 5-bit codes make 288
  // bits.
  const int budget = 32 + 188 + 2 + 6 + 60;
  EXPECT_EQ(0, audenc::allocateBits(f, t, 2, budget));
  for (int ch = 0; ch < 2; ++ch) {
    for (int sb = 0; sb < 32; ++sb) {
      // Subband 4 has the lowest ratio; channel 0 wins the tie.
      EXPECT_EQ(ch == 0 && sb == 4 ? 1 : 0, f.bitAlloc[ch][sb]) << ch << " " << sb;
    }
  }
}

TEST(AudencQuantise, CodesStayValidAtAndBeyondTheScaleFactor) {
  const AllocTable t = tableB2b();
  struct Case {
    int alloc;  // in subband 3 of table B.2b
    int scaleIndex;
    float sample;
    uint32_t code;
  };
  // With x as the sample divided by its scale factor, the expected codes equal (x + 1) * steps / 2
  // rounded down and held within 0 to steps - 1. For 3 steps, 0.3 gives 1.95 and code 1, while 1.0
  // gives 3 and is held at 2.
  const Case cases[] = {
      {1, 3, 1.0f, 2},      {1, 3, -1.0f, 0},     {1, 3, 0.0f, 1},      {1, 3, 0.3f, 1},
      {1, 3, 0.5f, 2},      {2, 3, 1.0f, 4},      {2, 3, 0.0f, 2},      {2, 3, -1.0f, 0},
      {4, 3, 1.0f, 8},      {4, 3, 0.0f, 4},      {15, 3, 1.0f, 65534}, {15, 3, 0.0f, 32767},
      {15, 3, -1.0f, 0},    {15, 0, 2.5f, 65534}, {15, 0, -2.5f, 0},    {3, 3, 1.0f, 6},
      {15, 3, 0.5f, 49151},
  };
  for (const Case& c : cases) {
    Frame f{};
    f.bitAlloc[0][3] = c.alloc;
    for (int p = 0; p < 3; ++p) f.scaleIndex[0][p][3] = c.scaleIndex;
    f.subbandSamples[0][1][4][3] = c.sample;
    audenc::quantise(f, t, 1);
    EXPECT_EQ(c.code, f.quantised[0][1][4][3]) << c.alloc << " " << c.sample;
    // Grouping packs three codes as digits in base steps, so a code equal to steps would spill
    // into its neighbour.
    EXPECT_LT(f.quantised[0][1][4][3], static_cast<uint32_t>(t.entry[3][c.alloc].steps));
    EXPECT_EQ(0u, f.quantised[0][1][4][4]) << "unallocated subbands code 0";
  }
}

// Reads a written frame back MSB first.
class BitReader {
 public:
  explicit BitReader(const uint8_t* data) : data_(data) {}
  uint32_t get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) v = v << 1 | ((data_[pos_ / 8] >> (7 - pos_ % 8)) & 1);
    return v;
  }
  size_t position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t pos_ = 0;
};

TEST(AudencFrameLayout, WrittenFieldsReadBackInOrder) {
  const AllocTable t = tableB2b();
  Frame f = noiseFrame(2);
  const int budget = 5848;
  const int fill = audenc::allocateBits(f, t, 2, budget);
  audenc::quantise(f, t, 2);
  audenc::FrameHeader h{1, 2, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0};

  audenc::resetPutbits();
  audenc::writeFrame(h, f, t, 2, fill);
  // 5848 bits are 182 whole words and 24 bits, so the last three bytes come out only after the
  // flush.
  audenc::flushPutbits();
  int length = 0;
  const uint8_t* bytes = audenc::takeStreamBytes(length);
  ASSERT_EQ(732, length) << "731 bytes and the zero fill of the last word";
  std::vector<uint8_t> frame(bytes, bytes + length);
  // In the second byte, FD ends the sync bits and holds the version bit 1, the layer code 10 (4 -
  // 2) and a protection bit of 1, meaning no CRC. B0 holds bit rate index 11, sampling index 0 and
  // no padding.
  EXPECT_EQ(0xFF, frame[0]);
  EXPECT_EQ(0xFD, frame[1]);
  EXPECT_EQ(0xB0, frame[2]);
  EXPECT_EQ(0x00, frame[3]);

  BitReader r(frame.data() + 4);
  // Allocations come first because they decide which later fields exist.
  for (int sb = 0; sb < 30; ++sb) {
    for (int ch = 0; ch < 2; ++ch) ASSERT_EQ(f.bitAlloc[ch][sb], r.get(t.nbal[sb]));
  }
  for (int sb = 0; sb < 30; ++sb) {
    for (int ch = 0; ch < 2; ++ch) {
      if (f.bitAlloc[ch][sb]) {
        ASSERT_EQ(f.scfsi[ch][sb], r.get(2));
      }
    }
  }
  for (int sb = 0; sb < 30; ++sb) {
    for (int ch = 0; ch < 2; ++ch) {
      if (!f.bitAlloc[ch][sb]) continue;
      // Part 1 is sent only for code 0. For code 1 it equals part 0 and for code 3 it equals part
      // 2, so parts 0 and 2 suffice.
      const int s = f.scfsi[ch][sb];
      ASSERT_EQ(f.scaleIndex[ch][0][sb], r.get(6));
      if (s == 0) {
        ASSERT_EQ(f.scaleIndex[ch][1][sb], r.get(6));
      }
      if (s != 2) {
        ASSERT_EQ(f.scaleIndex[ch][2][sb], r.get(6));
      }
    }
  }
  for (int p = 0; p < 3; ++p) {
    for (int g = 0; g < 12; g += 3) {
      for (int sb = 0; sb < 30; ++sb) {
        for (int ch = 0; ch < 2; ++ch) {
          const int a = f.bitAlloc[ch][sb];
          if (!a) continue;
          const audenc::AllocEntry& e = t.entry[sb][a];
          uint32_t c[3];
          if (e.grouping == 3) {
            for (uint32_t& v : c) v = r.get(e.bits);
          } else {
            // The first sample is the lowest digit. With 3 steps, codes 2, 0, 1 are packed as 2 +
            // 0 * 3 + 1 * 9 = 11, and repeated remainder and division return them in order.
            uint32_t v = r.get(e.bits);
            for (uint32_t& x : c) {
              x = v % e.steps;
              v /= e.steps;
            }
          }
          for (int i = 0; i < 3; ++i) ASSERT_EQ(f.quantised[ch][p][g + i][sb], c[i]);
        }
      }
    }
  }
  // The reader started after the 32 header bits, so this proves that the fields fill exactly what
  // allocation counted as spent.
  EXPECT_EQ(static_cast<size_t>(budget - 32 - fill), r.position());
  for (int i = 0; i < fill; ++i) ASSERT_EQ(0u, r.get(1));
}

}  // namespace
