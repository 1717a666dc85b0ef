// Storage and the operations of the stream bit writer.
#include "audio_putbits.h"

namespace audenc {

BitWriter gBitWriter;

void resetPutbits() {
  gBitWriter.accumulator = 0;
  gBitWriter.pending = 0;
  gBitWriter.wordsSinceRead = 0;
}

void putbits(uint32_t value, int n) {
  BitCursor cursor;
  cursor.put(value, n);
}

void flushPutbits() {
  if (gBitWriter.pending > 0) putbits(0, 32 - gBitWriter.pending);
}

const uint8_t* takeStreamBytes(int& length) {
  length = 4 * gBitWriter.wordsSinceRead;
  gBitWriter.wordsSinceRead = 0;
  return gBitWriter.stream;
}

}  // namespace audenc
