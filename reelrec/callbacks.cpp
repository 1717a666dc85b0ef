/*
 * The video and wave callbacks.
 */
#include "callbacks.h"

#include <atomic>
#include <thread>

#include "audenc/audenc.h"
#include "recorder_state.h"
#include "videnc/videnc.h"

namespace reelrec {

namespace {

// Carries captured frames and sound buffers through the MPEG-1 encoders into the recorder's fifos.
// Both callbacks count in, load their own lock pointer, enter the lock, test the recorder's state,
// then encode and queue. They return 1 on every path, so the caller cannot tell a dropped buffer
// from a coded one.
std::atomic<int> g_callbacks_inside{0};

class CountedIn {
 public:
  CountedIn() { g_callbacks_inside.fetch_add(1); }
  ~CountedIn() { g_callbacks_inside.fetch_sub(1); }
  CountedIn(const CountedIn&) = delete;
  CountedIn& operator=(const CountedIn&) = delete;
};

class Entered {
 public:
  explicit Entered(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
  ~Entered() { LeaveCriticalSection(cs_); }
  Entered(const Entered&) = delete;
  Entered& operator=(const Entered&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

// Stream bytes before information, so that whoever reads a record finds its bytes queued.
void queue(Fifo* stream, Fifo* info, unsigned char* streamBytes, int streamLength,
           unsigned char* infoBytes, int infoLength) {
  if (streamBytes && streamLength > 0) FifoWrite(stream, streamBytes, streamLength);
  if (infoBytes && infoLength > 0) FifoWrite(info, infoBytes, infoLength);
}

}  // namespace

LRESULT CALLBACK video_callback(HWND hwnd, LPVIDEOHDR header) {
  // Declared before the Entered guard, so reverse destruction leaves the lock first and lowers the
  // count last, on early returns too.
  CountedIn counted;
  Recorder& r = recorder();
  CRITICAL_SECTION* lock = r.videoLock.load();
  if (lock == nullptr) return 1;
  Entered in(lock);
  if (r.recorderIdle != 0 || !r.streaming || hwnd == nullptr || header == nullptr) return 1;
  // The encoder reads a whole picture; a buffer that cannot hold one is not a frame.
  const DWORD picture = static_cast<DWORD>(r.width) * static_cast<DWORD>(r.height) * 3 / 2;
  // A 352 by 240 picture needs 126720 bytes; larger buffers pass.
  if (header->lpData == nullptr || header->dwBytesUsed < picture) return 1;

  const uint32_t index = frame_index(header->dwTimeCaptured, r.pictureRateCode);
  // At 25 pictures per second, 200 ms is slot 5; after slot 3 that gives two copies, and a repeat
  // of slot 5 gives none.
  const uint32_t copies = frame_copies(index, r.lastFrameIndex);
  // Stored even when copies were capped or encoding fails, so later frames do not make up those
  // slots.
  r.lastFrameIndex = index;
  for (uint32_t k = 0; k < copies; ++k) {
    // Cleared per copy so that an output the encoder leaves unset queues nothing.
    unsigned char* s = nullptr;
    unsigned char* i = nullptr;
    int sl = 0, il = 0;
    if (MPEG1_encodeVideo(header->lpData, 0, &s, &sl, &i, &il) < 0) continue;
    queue(r.fifo[kVideoStream], r.fifo[kVideoInfo], s, sl, i, il);
  }
  return 1;
}

LRESULT CALLBACK wave_callback(HWND hwnd, LPWAVEHDR header) {
  CountedIn counted;
  Recorder& r = recorder();
  CRITICAL_SECTION* lock = r.waveLock.load();
  if (lock == nullptr) return 1;
  Entered in(lock);
  if (r.recorderIdle != 0 || !r.streaming || hwnd == nullptr || header == nullptr) return 1;
  if (header->lpData == nullptr) return 1;
  unsigned char* s = nullptr;
  unsigned char* i = nullptr;
  int sl = 0, il = 0;
  // Counts 16-bit values across channels, so 4608 bytes give 2304; an odd last byte is dropped.
  const int samples = static_cast<int>(header->dwBytesRecorded / 2);
  if (MPEG1_encodeAudio(reinterpret_cast<const short*>(header->lpData), samples, &s, &sl, &i, &il) <
      0)
    return 1;
  queue(r.fifo[kAudioStream], r.fifo[kAudioInfo], s, sl, i, il);
  return 1;
}

// Must not be called from a callback or while holding either lock, or the count may never reach
// zero.
void wait_for_callbacks_to_leave() {
  // A callback still inside has found its lock free and the recorder idle: it is leaving.
  while (g_callbacks_inside.load() != 0) std::this_thread::yield();
}

}  // namespace reelrec
