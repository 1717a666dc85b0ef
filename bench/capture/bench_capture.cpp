/*
 * Prints what the capture service costs with the test camera, side by side:
 *
 *  - a 352 x 288 and a 640 x 480 preview at 30 frames per second: CPU milliseconds per second
 *    of preview, for RGB 24 and I420 pictures, at the picture's size and (640 x 480) scaled
 *    into a larger window, and the share of that spent by the camera drawing its picture;
 *  - a capture without a file at 320 x 240 I420: the frames per second it delivers to the
 *    frame callback when nothing holds it back (video alone, and with the tone's sound).
 *
 * Time runs on the virtual clock, so the preview's thirty frames a second are exactly thirty
 * and the capture runs as fast as the machine lets it; the figures are CPU and real time.
 * No other program does this work, so there is no peer: each figure is the median over the
 * rounds (at least five; the cases take turns in each) with its spread, and its goal.
 *
 *   bench_capture [rounds (5, at least 5)]
 */
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "../common/cpu_time.h"
#include "../common/rounds.h"
#include "avicap/driver.h"
#include "w32/avicap.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

using bench::cpu_ms;

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

HWND g_host = nullptr;

HWND capture_window(int width, int height, DWORD compression, int bits, int cw, int ch) {
  HWND w = capCreateCaptureWindowA("bench", WS_CHILD | WS_VISIBLE, 0, 0, cw, ch, g_host, 1);
  capDriverConnect(w, 0);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = compression;
  if (!capSetVideoFormat(w, &h, sizeof h)) std::printf("format refused\n");
  return w;
}

double preview_cpu_per_second(int width, int height, DWORD compression, int bits, bool scaled) {
  HWND w =
      capture_window(width, height, compression, bits, scaled ? 800 : width, scaled ? 600 : height);
  capPreviewRate(w, 33);
  capPreviewScale(w, scaled);
  capPreview(w, TRUE);
  w32::wm::advance(1000);  // warm up
  const int seconds = 4;
  double start = cpu_ms();
  w32::wm::advance(seconds * 1000);
  double per_second = (cpu_ms() - start) / seconds;
  DestroyWindow(w);
  return per_second;
}

double camera_cpu_per_second(int width, int height, DWORD compression, int bits) {
  auto cam = w32::avicap::open_test_camera();
  cam->set_format({width, height, compression, bits});
  uint64_t t = w32::clock::now_ms();
  double start = cpu_ms();
  for (int i = 0; i < 120; ++i) cam->frame(t + i * 34, 0);
  return (cpu_ms() - start) / 4;
}

std::atomic<int> g_frames{0};
LRESULT CALLBACK count_frame(HWND, LPVIDEOHDR) {
  g_frames++;
  return TRUE;
}
LRESULT CALLBACK take_sound(HWND, LPWAVEHDR) {
  return TRUE;
}

double stream_fps(bool sound) {
  HWND w = capture_window(320, 240, MAKEFOURCC('I', '4', '2', '0'), 12, 320, 240);
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 33333;
  p.fYield = TRUE;
  p.fCaptureAudio = sound;
  p.vKeyAbort = 0;
  p.fAbortLeftMouse = p.fAbortRightMouse = FALSE;
  p.fLimitEnabled = FALSE;
  capCaptureSetSetup(w, &p, sizeof p);
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  capSetAudioFormat(w, &f, sizeof f);
  capSetCallbackOnVideoStream(w, count_frame);
  capSetCallbackOnWaveStream(w, take_sound);
  g_frames = 0;
  capCaptureSequenceNoFile(w);
  // Once the capture has begun, the clock runs far ahead: the capture catches up frame by
  // frame as fast as it can.
  while (g_frames < 1) std::this_thread::yield();
  w32::clock::advance(100000000);
  const int frames = 3000;
  while (g_frames < 100) std::this_thread::yield();
  auto start = std::chrono::steady_clock::now();
  int first = g_frames;
  while (g_frames < first + frames) std::this_thread::yield();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  capCaptureStop(w);
  DestroyWindow(w);
  return frames / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
  auto root =
      std::filesystem::temp_directory_path() / ("w32-bench-capture-" + std::to_string(getpid()));
  setenv("W32_DISPLAY", "headless", 1);
  w32::clock::use_virtual(true);
  w32::machine::reopen(root);
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");
  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.lpszClassName = "BenchHost";
  RegisterClassA(&wc);
  g_host = CreateWindowExA(0, "BenchHost", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                           700, nullptr, nullptr, nullptr, nullptr);

  const DWORD i420 = MAKEFOURCC('I', '4', '2', '0');
  struct Case {
    const char* name;
    int width, height;
    DWORD compression;
    int bits;
    bool scaled;
  };
  const Case cases[] = {{"RGB 24, 352 x 288 window", 352, 288, BI_RGB, 24, false},
                        {"I420, 352 x 288 window", 352, 288, i420, 12, false},
                        {"RGB 24, 640 x 480 window", 640, 480, BI_RGB, 24, false},
                        {"RGB 24, 640 x 480 scaled to 800 x 600", 640, 480, BI_RGB, 24, true},
                        {"I420, 640 x 480 window", 640, 480, i420, 12, false},
                        {"I420, 640 x 480 scaled to 800 x 600", 640, 480, i420, 12, true}};
  std::vector<bench::Series> preview, camera;
  for (const Case& c : cases) {
    preview.push_back({c.name, {}});
    camera.push_back({std::string("  of which the camera drawing"), {}});
  }
  bench::Series video{"video only", {}}, with_sound{"video and 44.1 kHz stereo tone", {}};
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      camera[i].rounds.push_back(camera_cpu_per_second(c.width, c.height, c.compression, c.bits));
      preview[i].rounds.push_back(
          preview_cpu_per_second(c.width, c.height, c.compression, c.bits, c.scaled));
    }
    video.rounds.push_back(stream_fps(false));
    with_sound.rounds.push_back(stream_fps(true));
  }
  std::printf(
      "The capture service with the test camera, %d rounds in turns; no other program does this "
      "work, so no peer\n",
      rounds);
  std::printf(
      " Preview at 30 frames per second, CPU ms per second of preview (goal: none set, "
      "reported):\n");
  for (size_t i = 0; i < std::size(cases); ++i) {
    preview[i].print("ms/s");
    camera[i].print("ms/s");
  }
  std::printf(
      " Capture without a file, 320 x 240 I420, frames per second delivered (goal: at least 30, "
      "real time):\n");
  video.print("fps");
  with_sound.print("fps");
  DestroyWindow(g_host);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
