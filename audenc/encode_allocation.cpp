// Greedy bit allocation: repeatedly give one more quantisation step to the subband whose
// mask-to-noise ratio is worst, as long as the frame's bit budget allows it.
//
// The candidates sit in a small binary min-heap keyed by (mask-to-noise ratio, scan position)
// instead of being rescanned on every step. Taking the minimum key is exactly what a scan over
// subbands upward, channel 0 before 1, keeping a later candidate only when strictly smaller,
// would pick.
#include <cstring>

#include "encode.h"

namespace audenc {

namespace {

constexpr int kHeaderBits = 32;
constexpr float kNoCandidate = 999999.0f;

// Orders like the float it holds (any sign, -0 taken as +0), then by position.
uint64_t keyOf(float mnr, int position) {
  const float normalised = mnr + 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &normalised, sizeof bits);
  bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return static_cast<uint64_t>(bits) << 32 | static_cast<uint32_t>(position);
}

class CandidateHeap {
 public:
  void push(uint64_t key) { key_[size_++] = key; }
  void build() {
    for (int i = size_ / 2 - 1; i >= 0; --i) siftDown(i);
  }
  bool empty() const { return size_ == 0; }
  uint64_t top() const { return key_[0]; }
  void popTop() {
    key_[0] = key_[--size_];
    if (size_ > 0) siftDown(0);
  }
  void replaceTop(uint64_t key) {
    key_[0] = key;
    siftDown(0);
  }

 private:
  void siftDown(int i) {
    const uint64_t key = key_[i];
    for (;;) {
      int child = 2 * i + 1;
      if (child >= size_) break;
      if (child + 1 < size_ && key_[child + 1] < key_[child]) ++child;
      if (key_[child] >= key) break;
      key_[i] = key_[child];
      i = child;
    }
    key_[i] = key;
  }

  uint64_t key_[kMaxChannels * kSubbands];
  int size_ = 0;
};

}  // namespace

int allocationFieldBits(const AllocTable& table, int channels) {
  int bits = 0;
  for (int sb = 0; sb < table.sblimit; ++sb) bits += table.nbal[sb] * channels;
  return bits;
}

int allocateBits(Frame& frame, const AllocTable& table, int channels, int budgetBits) {
  const int adb = budgetBits - kHeaderBits - allocationFieldBits(table, channels);
  int bspl = 0;  // sample bits
  int bscf = 0;  // scale factor bits
  int bsel = 0;  // selection information bits

  std::memset(frame.bitAlloc, 0, sizeof frame.bitAlloc);

  CandidateHeap heap;
  for (int sb = 0; sb < table.sblimit; ++sb) {
    for (int ch = 0; ch < channels; ++ch) {
      const float mnr = kSnrDb[0] - frame.smr[ch][sb];
      if (mnr < kNoCandidate) heap.push(keyOf(mnr, sb * 2 + ch));
    }
  }
  heap.build();

  while (!heap.empty()) {
    const int position = static_cast<int>(heap.top() & 0xFFFFFFFFu);
    const int sb = position / 2;
    const int ch = position % 2;
    int32_t& alloc = frame.bitAlloc[ch][sb];
    const AllocEntry& next = table.entry[sb][alloc + 1];

    int increment = 12 * next.grouping * next.bits;
    int seli = 0;
    int scale = 0;
    if (alloc > 0) {
      const AllocEntry& current = table.entry[sb][alloc];
      increment -= 12 * current.grouping * current.bits;
    } else {
      seli = 2;
      scale = 6 * kScaleFactorsPerScfsi[frame.scfsi[ch][sb]];
    }
    if (adb < bspl + bscf + bsel + seli + scale + increment) {
      heap.popTop();  // this subband cannot grow any more
      continue;
    }
    ++alloc;
    bspl += increment;
    bscf += scale;
    bsel += seli;
    const float mnr = kSnrDb[next.quantClass + 1] - frame.smr[ch][sb];
    if (alloc >= (1 << table.nbal[sb]) - 1 || !(mnr < kNoCandidate)) {
      heap.popTop();
    } else {
      heap.replaceTop(keyOf(mnr, position));
    }
  }
  return adb - bspl - bscf - bsel;
}

}  // namespace audenc
