/*
 * What an AVI capture costs, side by side with FFmpeg: lumora's capture of 640 x 480 RGB at 30
 * frames per second with 44.1 kHz stereo sound from the test camera and the tone, on the real
 * clock, in CPU milliseconds per second of capture and the frames it dropped; then FFmpeg
 * writing the same raw frames and PCM (taken from that capture) into an AVI file of its own.
 *
 * The capture's figure includes its source (the camera drawing its picture, the tone), which
 * FFmpeg reads ready-made from files; that share is measured alone too (a capture with nothing
 * written) and printed beside it.
 *
 *   bench_avi_capture [seconds] [work folder]
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "w32/avicap.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

namespace fs = std::filesystem;

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double children_cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

struct Result {
  double cpu_per_s = 0;
  DWORD frames = 0, dropped = 0;
};

// One capture of the given length; to a file, or streamed to nobody.
Result capture(HWND host, int seconds, const char* file) {
  HWND w = capCreateCaptureWindowA("bench", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, host, 1);
  capDriverConnect(w, 0);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 640;
  h.biHeight = 480;
  h.biPlanes = 1;
  h.biBitCount = 24;
  if (!capSetVideoFormat(w, &h, sizeof h)) std::printf("format refused\n");
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  capSetAudioFormat(w, &f, sizeof f);
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 33333;
  p.fCaptureAudio = TRUE;
  p.fYield = TRUE;
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = static_cast<UINT>(seconds);
  p.vKeyAbort = 0;
  p.fAbortRightMouse = FALSE;
  capCaptureSetSetup(w, &p, sizeof p);
  if (file) capFileSetCaptureFile(w, file);
  const double before = cpu_ms();
  if (!(file ? capCaptureSequence(w) : capCaptureSequenceNoFile(w))) std::printf("no capture\n");
  CAPSTATUS s{};
  for (;;) {
    w32::wm::pump();
    capGetStatus(w, &s, sizeof s);
    if (!s.fCapturingNow && s.dwCurrentTimeElapsedMS >= DWORD(seconds) * 1000 - 40) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  w32::wm::pump();
  capGetStatus(w, &s, sizeof s);
  Result r;
  r.cpu_per_s = (cpu_ms() - before) / seconds;
  r.frames = s.dwCurrentVideoFrame;
  r.dropped = s.dwCurrentVideoFramesDropped;
  capDriverDisconnect(w);
  DestroyWindow(w);
  return r;
}

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_avi";
  fs::remove_all(work);
  fs::create_directories(work);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");

  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.lpszClassName = "BenchHost";
  RegisterClassA(&wc);
  HWND host = CreateWindowExA(0, "BenchHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 560, nullptr,
                              nullptr, nullptr, nullptr);

  std::printf("AVI capture, 640 x 480 RGB 24 at 30 fps with 44.1 kHz stereo, %d s, real clock\n",
              seconds);
  const Result source = capture(host, seconds, nullptr);
  const Result avi = capture(host, seconds, "C:\\capture.avi");
  const fs::path file = work / "machine" / "drive_c" / "capture.avi";

  // The same frames and sound as raw files, then FFmpeg writing them into an AVI.
  const std::string q = "'";
  run("ffmpeg -v error -y -i " + q + file.string() + q + " -map 0:v -f rawvideo -pix_fmt bgr24 " +
      q + (work / "v.raw").string() + q + " -map 0:a -f s16le " + q + (work / "a.raw").string() +
      q);
  const double before = children_cpu_ms();
  const auto t0 = std::chrono::steady_clock::now();
  run("ffmpeg -v error -y -f rawvideo -pix_fmt bgr24 -s 640x480 -r 30 -i " + q +
      (work / "v.raw").string() + q + " -f s16le -ar 44100 -ac 2 -i " + q +
      (work / "a.raw").string() + q + " -c:v rawvideo -c:a pcm_s16le " + q +
      (work / "ffmpeg.avi").string() + q);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double ffmpeg_cpu = (children_cpu_ms() - before) / seconds;

  std::printf("  lumora capture to AVI   %7.1f CPU ms per s, %lu frames, %lu dropped\n",
              avi.cpu_per_s, static_cast<unsigned long>(avi.frames),
              static_cast<unsigned long>(avi.dropped));
  std::printf("    of which the source   %7.1f CPU ms per s (capture with nothing written)\n",
              source.cpu_per_s);
  std::printf("  ffmpeg raw to AVI       %7.1f CPU ms per s (%.2f s wall for %d s)\n", ffmpeg_cpu,
              wall, seconds);
  std::printf("  ratio lumora / ffmpeg   %7.2f (writing alone: %.2f)\n", avi.cpu_per_s / ffmpeg_cpu,
              (avi.cpu_per_s - source.cpu_per_s) / ffmpeg_cpu);
  DestroyWindow(host);
  fs::remove_all(work);
  return 0;
}
