/*
 * One capture of the capture service on the real clock, as the capture benchmarks run it: a
 * capture window of its own under a host window, the format (and a compressor) set, sound or
 * none, to a file or streamed to nobody; its CPU per second of capture and the frames it made
 * and dropped.
 */
#ifndef BENCH_CAPTURE_TIMED_CAPTURE_H
#define BENCH_CAPTURE_TIMED_CAPTURE_H

#include <chrono>
#include <cstdio>
#include <thread>

#include "../common/cpu_time.h"
#include "w32/avicap.h"
#include "w32/wm.h"

namespace bench {

struct CaptureSpec {
  int seconds = 5;
  int width = 640, height = 480;
  DWORD compressor = 0;        // a FOURCC, or 0 for full frames
  bool sound = false;          // 44.1 kHz stereo
  const char* file = nullptr;  // null: streamed to nobody
};

struct CaptureResult {
  double cpu_per_s = 0;
  DWORD frames = 0, dropped = 0;
};

inline LRESULT CALLBACK capture_host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

// The window the capture windows are children of.
inline HWND make_capture_host() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = capture_host_proc;
  wc.lpszClassName = "BenchHost";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "BenchHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 1300, 760, nullptr,
                         nullptr, nullptr, nullptr);
}

inline CaptureResult timed_capture(HWND host, const CaptureSpec& c) {
  HWND cap =
      capCreateCaptureWindowA("bench", WS_CHILD | WS_VISIBLE, 0, 0, c.width, c.height, host, 1);
  if (!capDriverConnect(cap, 0)) std::printf("no camera\n");
  BITMAPINFOHEADER f{};
  f.biSize = sizeof f;
  f.biWidth = c.width;
  f.biHeight = c.height;
  f.biPlanes = 1;
  f.biBitCount = 24;
  if (!capSetVideoFormat(cap, &f, sizeof f)) std::printf("format refused\n");
  // The picture format first, then the compressor, as the Video Compression dialog does.
  f.biCompression = c.compressor;
  if (c.compressor && !capSetVideoFormat(cap, &f, sizeof f)) std::printf("compressor refused\n");
  if (c.sound) {
    WAVEFORMATEX w{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    capSetAudioFormat(cap, &w, sizeof w);
  }
  CAPTUREPARMS p{};
  capCaptureGetSetup(cap, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 33333;
  p.fCaptureAudio = c.sound;
  p.fYield = TRUE;
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = static_cast<UINT>(c.seconds);
  p.vKeyAbort = 0;
  p.fAbortRightMouse = FALSE;
  capCaptureSetSetup(cap, &p, sizeof p);
  if (c.file) capFileSetCaptureFile(cap, c.file);
  const double before = cpu_ms();
  if (!(c.file ? capCaptureSequence(cap) : capCaptureSequenceNoFile(cap)))
    std::printf("no capture\n");
  CAPSTATUS s{};
  for (;;) {
    w32::wm::pump();
    capGetStatus(cap, &s, sizeof s);
    if (!s.fCapturingNow && s.dwCurrentTimeElapsedMS >= DWORD(c.seconds) * 1000 - 40) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  w32::wm::pump();
  capGetStatus(cap, &s, sizeof s);
  CaptureResult r;
  r.cpu_per_s = (cpu_ms() - before) / c.seconds;
  r.frames = s.dwCurrentVideoFrame;
  r.dropped = s.dwCurrentVideoFramesDropped;
  capDriverDisconnect(cap);
  DestroyWindow(cap);
  return r;
}

}  // namespace bench

#endif
