/*
 * quorra_mpeg1_recorder_start: the steps that set a recording up, in the order the capture
 * window, the encoders and the multiplexer need them. A failed step shows its error and
 * leaves the recorder taken with what was created so far; stop releases that.
 */
#include <cstdlib>
#include <cstring>
#include <new>

#include "audenc/audenc.h"
#include "callbacks.h"
#include "error_box.h"
#include "grabwin/grabwin.h"
#include "recorder_state.h"
#include "reelrec/reelrec.h"
#include "videnc/videnc.h"
#include "w32/avicap.h"
#include "writer_thread.h"

namespace reelrec {

namespace {

constexpr DWORD kYV12 = MAKEFOURCC('Y', 'V', '1', '2');
// A tenth of a second of 44100 Hz 16-bit stereo, in whole sample frames.
constexpr DWORD kAudioBufferBytes = 4410 * 4;

CRITICAL_SECTION* new_lock() {
  auto* cs = new (std::nothrow) CRITICAL_SECTION;
  if (cs) InitializeCriticalSection(cs);
  return cs;
}

// Whether the driver took the second of the two 12-bit formats grabwin asks for, whose chroma
// planes come V first.
bool driver_gives_yv12(HWND window) {
  BITMAPINFOHEADER format{};
  DWORD got = capGetVideoFormat(window, &format, sizeof format);
  return got >= sizeof format && format.biCompression == kYV12;
}

bool open_fifos(Recorder& r) {
  for (int id = 0; id < kFifoCount; ++id) {
    // A record as large as this platform's Fifo is, zero-filled as FifoOpen wants it.
    auto* fifo = static_cast<Fifo*>(std::calloc(1, sizeof(Fifo)));
    if (fifo == nullptr || FifoOpen(fifo, kFifoCapacity[id], r.fifoLock) != 1) {
      std::free(fifo);
      for (int done = 0; done < id; ++done) {
        FifoClose(r.fifo[done]);
        std::free(r.fifo[done]);
        r.fifo[done] = nullptr;
      }
      return false;
    }
    r.fifo[id] = fifo;
  }
  return true;
}

int start(HWND captureWindow, int width, int height, int bitRate, int pictureRateCode,
          const char* outputPath) {
  Recorder& r = recorder();
  r.captureWindow = captureWindow;
  r.width = width;
  r.height = height;
  r.pictureRateCode = pictureRateCode;
  // A longer path is refused below rather than cut to another file's name.
  const size_t path_length = outputPath ? std::strlen(outputPath) : 0;
  std::memset(r.outputPath, 0, sizeof r.outputPath);
  if (outputPath && path_length <= kMaxOutputPath)
    std::memcpy(r.outputPath, outputPath, path_length);
  r.recorderIdle = 0;
  r.lastFrameIndex = kNoFrameIndex;
  r.writeFailed = false;

  VFW_SetVideoFormat(captureWindow, width, height);
  if (!VFW_CheckVideoFormat(captureWindow, width, height, 12)) return K_INVALID_VIDEOFORMAT;

  if (outputPath == nullptr || path_length == 0 || path_length > kMaxOutputPath)
    return K_INVALID_MPEGFILEHANDLE;
  int created = LCreateFile(r.outputPath, kOutputBlockBytes, &r.outputFile);
  // A file without its block buffer is still an open file to close.
  r.fileCreated = r.outputFile.handle != nullptr;
  if (created < 0) return K_INVALID_MPEGFILEHANDLE;

  if (VFW_SetCallbackOnVideoStream(captureWindow, &video_callback) != 1)
    return K_INVALID_VIDEOCALLBACKINSTALL;
  r.videoCallbackInstalled = true;

  if (MPEG1_openVideo(width, height, pictureRateCode, bitRate, 0, 0, 0) < 0)
    return K_INVALID_VIDEOPARAMETER;
  r.videoEncoderOpen = true;
  MPEG1_setVideoPlaneOrder(driver_gives_yv12(captureWindow) ? 1 : 0);

  if (VFW_SetCallbackOnWaveStream(captureWindow, &wave_callback) != 1)
    return K_INVALID_AUDIOCALLBACKINSTALL;
  r.waveCallbackInstalled = true;

  if (VFW_SetAudioFormat(captureWindow, 2, 44100, 16) != 1) return K_INVALID_AUDIOFORMAT;

  if (MPEG1_openAudio(2, 224) < 0) return K_INVALID_AUDIOPARAMETER;
  r.audioEncoderOpen = true;

  r.fifoLock = new_lock();
  if (r.fifoLock == nullptr || !open_fifos(r)) return K_UNABLETO_CREATEBUFFER;

  r.muxThread = start_writer_thread();
  if (r.muxThread == nullptr) return K_UNABLETO_CREATETHREAD;

  CRITICAL_SECTION* video_lock = new_lock();
  CRITICAL_SECTION* wave_lock = new_lock();
  if (video_lock == nullptr || wave_lock == nullptr) {
    // Neither was published, so no callback can have seen it.
    if (video_lock) DeleteCriticalSection(video_lock);
    if (wave_lock) DeleteCriticalSection(wave_lock);
    delete video_lock;
    delete wave_lock;
    return K_UNABLETO_CREATECS;
  }
  r.streaming = true;
  r.videoLock.store(video_lock);
  r.waveLock.store(wave_lock);

  // The sound in tenths of a second rather than the service's half seconds: what a recording
  // that dies loses, and how long its file stays without a stream header, follow the size of
  // the buffer the sound waits in.
  CAPTUREPARMS parms{};
  if (capCaptureGetSetup(captureWindow, &parms, sizeof parms)) {
    parms.dwAudioBufferSize = kAudioBufferBytes;
    capCaptureSetSetup(captureWindow, &parms, sizeof parms);
  }
  if (!VFW_CaptureSequenceNoFile(captureWindow)) return K_UNABLETO_STARTCAPTURE;
  r.captureStarted = true;
  return K_NOERROR;
}

}  // namespace

}  // namespace reelrec

int quorra_mpeg1_recorder_start(HWND captureWindow, int width, int height, int bitRate,
                                int pictureRateCode, const char* outputPath) {
  // A recording, or what a failed start left of one, holds the recorder until stop.
  if (reelrec::recorder().recorderIdle == 0) return 0;
  int error = reelrec::K_UNABLETO_STARTCAPTURE;
  try {
    error = reelrec::start(captureWindow, width, height, bitRate, pictureRateCode, outputPath);
  } catch (...) {
    // Nothing in the steps throws but allocation; the recorder stays taken for stop.
  }
  if (error == reelrec::K_NOERROR) return 1;
  reelrec::show_error_box(error);
  return 0;
}
