// Bit writer of the coded stream: values go in most significant bit first; every complete
// 32-bit word is stored in the stream buffer in stream byte order, the bits of an unfinished
// word wait in the writer until later frames (or close) complete it.
#pragma once

#include <cstdint>

namespace audenc {

// Room for what one call can produce (the frames of a full input buffer) and the closing word.
inline constexpr int kStreamBufferWords = 1 << 18;

struct BitWriter {
  uint64_t accumulator;  // the low `pending` bits are the unfinished word
  int pending;           // 0..31
  int wordsSinceRead;
  alignas(64) uint8_t stream[4 * kStreamBufferWords];
};
extern BitWriter gBitWriter;

void resetPutbits();
// Appends the low n bits of value, 1 <= n <= 32.
void putbits(uint32_t value, int n);
// Completes an unfinished word with zero bits and stores it.
void flushPutbits();
// The words written since the last take, and their byte count; starts over afterwards.
const uint8_t* takeStreamBytes(int& length);

// The writer's state held in locals while a whole frame is written, so the compiler keeps it in
// registers instead of updating the module state on every field; put() is putbits().
class BitCursor {
 public:
  BitCursor()
      : accumulator_(gBitWriter.accumulator),
        pending_(gBitWriter.pending),
        out_(gBitWriter.stream + 4 * gBitWriter.wordsSinceRead),
        end_(gBitWriter.stream + sizeof gBitWriter.stream) {}
  BitCursor(const BitCursor&) = delete;
  BitCursor& operator=(const BitCursor&) = delete;
  ~BitCursor() {
    gBitWriter.accumulator = accumulator_;
    gBitWriter.pending = pending_;
    gBitWriter.wordsSinceRead = static_cast<int>((out_ - gBitWriter.stream) / 4);
  }

  void put(uint32_t value, int n) {
    const uint64_t mask = (uint64_t{1} << n) - 1;
    accumulator_ = (accumulator_ << n) | (value & mask);
    pending_ += n;
    if (pending_ >= 32) {
      pending_ -= 32;
      const uint32_t word = static_cast<uint32_t>(accumulator_ >> pending_);
      if (out_ != end_) {
        out_[0] = static_cast<uint8_t>(word >> 24);
        out_[1] = static_cast<uint8_t>(word >> 16);
        out_[2] = static_cast<uint8_t>(word >> 8);
        out_[3] = static_cast<uint8_t>(word);
        out_ += 4;
      }
    }
  }

 private:
  uint64_t accumulator_;
  int pending_;
  uint8_t* out_;
  uint8_t* const end_;
};

}  // namespace audenc
