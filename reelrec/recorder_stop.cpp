/*
 * quorra_mpeg1_recorder_stop: end the capture, hand the encoders' last output to the
 * multiplexer, end the four streams and wait until the file is complete; then release every
 * part of the recording that exists, and only those, so a failed start is undone as well and
 * the next start finds the recorder as new.
 */
#include <cstdlib>

#include "audenc/audenc.h"
#include "callbacks.h"
#include "grabwin/grabwin.h"
#include "recorder_state.h"
#include "reelrec/reelrec.h"
#include "videnc/videnc.h"

namespace reelrec {

namespace {

struct Output {
  unsigned char* streamBytes = nullptr;
  int streamLength = 0;
  unsigned char* infoBytes = nullptr;
  int infoLength = 0;
};

void put(Fifo* fifo, const unsigned char* data, int len) {
  if (fifo && data && len > 0) FifoWrite(fifo, data, len);
}

void delete_lock(CRITICAL_SECTION*& cs) {
  if (cs == nullptr) return;
  DeleteCriticalSection(cs);
  delete cs;
  cs = nullptr;
}

void stop() {
  Recorder& r = recorder();
  // The capture ends before the callbacks are shut out: the sound recorded up to now is still
  // handed to the wave callback as the capture stops, and is encoded with the rest, so that
  // the sound does not end before the picture.
  if (r.captureStarted) VFW_CaptureStop(r.captureWindow);
  CRITICAL_SECTION* video_lock = r.videoLock.load();
  CRITICAL_SECTION* wave_lock = r.waveLock.load();
  if (video_lock) EnterCriticalSection(video_lock);
  if (wave_lock) EnterCriticalSection(wave_lock);

  r.recorderIdle = 1;
  r.streaming = false;
  // The window keeps no pointer into a recorder that has ended.
  if (r.videoCallbackInstalled) VFW_SetCallbackOnVideoStream(r.captureWindow, nullptr);
  if (r.waveCallbackInstalled) VFW_SetCallbackOnWaveStream(r.captureWindow, nullptr);

  // Both encoders' last output: videnc's output lives until its next call, audenc's until its
  // own, so both can be collected before either is queued.
  Output video, audio;
  if (r.videoEncoderOpen)
    MPEG1_closeVideo(&video.streamBytes, &video.streamLength, &video.infoBytes, &video.infoLength);
  if (r.audioEncoderOpen)
    MPEG1_closeAudio(&audio.streamBytes, &audio.streamLength, &audio.infoBytes, &audio.infoLength);
  put(r.fifo[kVideoStream], video.streamBytes, video.streamLength);
  put(r.fifo[kVideoInfo], video.infoBytes, video.infoLength);
  put(r.fifo[kAudioStream], audio.streamBytes, audio.streamLength);
  put(r.fifo[kAudioInfo], audio.infoBytes, audio.infoLength);

  for (FifoId id : {kVideoInfo, kVideoStream, kAudioInfo, kAudioStream})
    if (r.fifo[id]) FifoFlush(r.fifo[id]);

  if (r.muxThread) {
    // The thread closes the file once the multiplexer has drained the FIFOs.
    WaitForSingleObject(r.muxThread, INFINITE);
    CloseHandle(r.muxThread);
    r.muxThread = nullptr;
  } else if (r.fileCreated) {
    LCloseFile(&r.outputFile);
  }

  for (FifoId id : {kVideoInfo, kVideoStream, kAudioInfo, kAudioStream}) {
    if (r.fifo[id] == nullptr) continue;
    FifoClose(r.fifo[id]);
    std::free(r.fifo[id]);
    r.fifo[id] = nullptr;
  }
  delete_lock(r.fifoLock);

  if (wave_lock) LeaveCriticalSection(wave_lock);
  if (video_lock) LeaveCriticalSection(video_lock);
  r.videoLock.store(nullptr);
  r.waveLock.store(nullptr);
  wait_for_callbacks_to_leave();
  delete_lock(video_lock);
  delete_lock(wave_lock);

  r.fileCreated = false;
  r.videoCallbackInstalled = false;
  r.waveCallbackInstalled = false;
  r.videoEncoderOpen = false;
  r.audioEncoderOpen = false;
  r.captureStarted = false;
  r.outputFile = LFile{};
}

}  // namespace

}  // namespace reelrec

int quorra_mpeg1_recorder_stop(void) {
  reelrec::stop();
  return 1;
}

int quorra_mpeg1_recorder_written_whole(void) {
  return reelrec::recorder().writeFailed.load() ? 0 : 1;
}
