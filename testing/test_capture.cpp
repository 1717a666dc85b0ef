/*
 * Test-camera recordings; see test_capture.h.
 */
#include "w32test/test_capture.h"

#include <chrono>

#include "w32/avicap.h"
#include "w32/kernel.h"
#include "w32/wm.h"

namespace w32test {

namespace {
// Records the test camera into an AVI file through a capture window that is a child of a plain
// holder window. Format, frame rate, time limit and audio are set in turn, and the first failing
// step skips the rest while still reaching the clean-up. The recording then advances only as the
// loop moves the virtual clock.
LRESULT CALLBACK holder_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

bool capturing(HWND cap) {
  CAPSTATUS s{};
  capGetStatus(cap, &s, sizeof s);
  return s.fCapturingNow;
}
}  // namespace

bool record_test_capture(const std::string& path, const CaptureRequest& rq) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = holder_proc;
  wc.lpszClassName = "W32TestCaptureHolder";
  RegisterClassA(&wc);
  HWND holder = CreateWindowExA(0, wc.lpszClassName, "Recorder", WS_OVERLAPPEDWINDOW, 0, 0,
                                rq.width + 40, rq.height + 60, nullptr, nullptr, nullptr, nullptr);
  HWND cap =
      capCreateCaptureWindowA("rec", WS_CHILD | WS_VISIBLE, 0, 0, rq.width, rq.height, holder, 1);
  bool ok = cap && capDriverConnect(cap, 0);
  if (ok) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = rq.width;
    h.biHeight = rq.height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    ok = capSetVideoFormat(cap, &h, sizeof h);
  }
  if (ok) {
    CAPTUREPARMS p{};
    capCaptureGetSetup(cap, &p, sizeof p);
    // Rounds to the nearest microsecond: 15 fps gives (1000000 + 7) / 15 = 66667. The rate must
    // not be zero.
    p.dwRequestMicroSecPerFrame = static_cast<DWORD>((1000000 + rq.fps / 2) / rq.fps);
    p.fCaptureAudio = rq.audio;
    p.fLimitEnabled = TRUE;
    p.wTimeLimit = static_cast<UINT>(rq.seconds);
    // With yielding on, capCaptureSequence returns while the recording goes on, which leaves the
    // loop below free to drive the clock.
    p.fYield = TRUE;
    p.fAbortLeftMouse = FALSE;
    p.fAbortRightMouse = FALSE;
    p.vKeyAbort = 0;
    ok = capCaptureSetSetup(cap, &p, sizeof p);
    if (ok && rq.audio) {
      // Two channels of 16 bits make 4 bytes a sample frame, and 44100 * 4 = 176400 bytes a
      // second.
      WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
      ok = capSetAudioFormat(cap, &f, sizeof f);
    }
  }
  ok = ok && capFileSetCaptureFile(cap, path.c_str()) && capCaptureSequence(cap);
  if (ok) {
    // The limit is in real time, so a recording that never ends gives false after a minute instead
    // of hanging.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (capturing(cap) && std::chrono::steady_clock::now() < give_up) {
      w32::wm::advance(10);
      w32::wm::wait_message_for(1);
    }
    ok = !capturing(cap);
  }
  if (cap) {
    capDriverDisconnect(cap);
    DestroyWindow(cap);
  }
  DestroyWindow(holder);
  return ok && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace w32test
