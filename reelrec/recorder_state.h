/*
 * The one recording of the process: everything start creates, what the callbacks use, and
 * which parts exist, so that stop releases exactly those.
 *
 * Threads: start and stop run on the caller's thread; the callbacks on the capture service's
 * threads read the state only inside their own lock, which start publishes last and stop
 * withdraws before deleting it (see callbacks.h).
 */
#ifndef REELREC_RECORDER_STATE_H
#define REELREC_RECORDER_STATE_H

#include <atomic>
#include <cstdint>

#include "fifokit/fifokit.h"
#include "frame_slots.h"

namespace reelrec {

constexpr int kOutputBlockBytes = 131072;
constexpr int kMaxOutputPath = 255;

// The four queues between the encoders and the multiplexer, in the order they are opened.
enum FifoId { kVideoInfo, kAudioInfo, kVideoStream, kAudioStream, kFifoCount };
constexpr unsigned kFifoCapacity[kFifoCount] = {0x80000, 0x80000, 0xA00000, 0x200000};

struct Recorder {
  int recorderIdle = 1;
  HWND captureWindow = nullptr;
  int width = 0;
  int height = 0;
  int pictureRateCode = 0;
  char outputPath[kMaxOutputPath + 1] = {};
  uint32_t lastFrameIndex = kNoFrameIndex;

  LFile outputFile{};
  bool fileCreated = false;
  bool videoCallbackInstalled = false;
  bool waveCallbackInstalled = false;
  bool videoEncoderOpen = false;
  bool audioEncoderOpen = false;
  CRITICAL_SECTION* fifoLock = nullptr;
  Fifo* fifo[kFifoCount] = {};
  HANDLE muxThread = nullptr;
  bool captureStarted = false;

  // Published by start once everything the callbacks touch exists; null again before stop
  // deletes them.
  std::atomic<CRITICAL_SECTION*> videoLock{nullptr};
  std::atomic<CRITICAL_SECTION*> waveLock{nullptr};
  // Set just before the capture starts: from then on the callbacks encode and queue.
  bool streaming = false;
  // Set by the writer thread when the multiplexer's file writes failed.
  std::atomic<bool> writeFailed{false};
};

Recorder& recorder();

}  // namespace reelrec

#endif
