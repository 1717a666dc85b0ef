/*
 * Prints, side by side in one run:
 *
 *  - the mail copy: 10 s of 320 x 240 uncompressed video with 44.1 kHz stereo sound (the shape
 *    of a capture) saved by AVISaveVA with the "IV32" compressor at quality 6500, against the
 *    ffmpeg program encoding the same file with its MPEG-4 encoder at the same fixed quantiser
 *    (the sound copied): wall time, size and PSNR against the source, and the time ratio;
 *  - playback: the process CPU a media window costs per second of playing, at 320 x 240 and
 *    640 x 480 (15 frames per second with sound), on the virtual clock so that exactly one
 *    second of pictures is shown per second measured.
 */
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/vfw.h"
#include "w32/wm.h"
#include "w32test/command_output.h"

namespace fs = std::filesystem;

namespace {

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double wall_ms(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

std::string run(const std::string& command) {
  return w32test::command_output(command);
}

fs::path g_root;

fs::path host(const std::string& name) {
  return g_root / "drive_c" / name;
}

void make_source(const std::string& name, int w, int h, int seconds) {
  run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::to_string(w) + "x" +
      std::to_string(h) + ":rate=15 -f lavfi -i sine=sample_rate=44100 -ac 2 -t " +
      std::to_string(seconds) + " -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le '" +
      host(name).string() + "'");
}

double psnr(const fs::path& encoded, const fs::path& source) {
  std::string out = run("ffmpeg -v info -i '" + encoded.string() + "' -i '" + source.string() +
                        "' -lavfi '[0:v][1:v]psnr' -f null - 2>&1");
  size_t at = out.rfind("average:");
  return at == std::string::npos ? 0 : std::atof(out.c_str() + at + 8);
}

double save_ms(const std::string& src, const std::string& dst) {
  PAVIFILE f = nullptr;
  PAVISTREAM s[2] = {};
  AVIFileOpenA(&f, ("C:\\" + src).c_str(), OF_READ, nullptr);
  AVIFileGetStream(f, &s[0], streamtypeVIDEO, 0);
  AVIFileGetStream(f, &s[1], streamtypeAUDIO, 0);
  AVICOMPRESSOPTIONS v{}, a{};
  v.fccType = streamtypeVIDEO;
  v.fccHandler = mmioFOURCC('I', 'V', '3', '2');
  v.dwQuality = 6500;
  v.dwFlags = AVICOMPRESSF_VALID;
  LPAVICOMPRESSOPTIONS o[2] = {&v, &a};
  auto start = std::chrono::steady_clock::now();
  HRESULT r = AVISaveVA(("C:\\" + dst).c_str(), nullptr, nullptr, 2, s, o);
  double ms = wall_ms(start);
  AVIStreamRelease(s[0]);
  AVIStreamRelease(s[1]);
  AVIFileRelease(f);
  return r == AVIERR_OK ? ms : -1;
}

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

double playback_cpu_per_second(const std::string& name, int seconds) {
  HWND host_window = CreateWindowExA(0, "BenchHost", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                     0, 900, 700, nullptr, nullptr, nullptr, nullptr);
  HWND m = MCIWndCreateA(host_window, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN,
                         ("C:\\" + name).c_str());
  double start = cpu_ms();
  SendMessageA(m, MCI_PLAY, 0, 0);
  for (int t = 0; t < seconds * 1000; t += 10) {
    w32::wm::advance(10);
    w32::wm::pump();
  }
  double used = cpu_ms() - start;
  DestroyWindow(host_window);
  return used / seconds;
}

}  // namespace

int main() {
  g_root = fs::temp_directory_path() / ("w32-bench-playback-" + std::to_string(getpid()));
  setenv("W32_DISPLAY", "headless", 1);
  w32::clock::use_virtual(true);
  w32::machine::reopen(g_root);
  w32::machine::set_setting("machine", "audio", "none");
  AVIFileInit();

  make_source("src320.avi", 320, 240, 10);
  fs::path src = host("src320.avi");
  std::printf("VMail.AVI compression, 10 s of 320 x 240 at 15 fps with 44.1 kHz stereo PCM:\n");
  double ours = save_ms("src320.avi", "VMail.AVI");
  auto start = std::chrono::steady_clock::now();
  run("ffmpeg -v error -y -i '" + src.string() +
      "' -c:v mpeg4 -q:v 12 -g 15 -bf 0 -vtag XVID -c:a copy '" + host("ffmpeg.avi").string() +
      "'");
  double theirs = wall_ms(start);
  std::printf("  AVISaveVA \"IV32\" q6500 : %7.1f ms  %8ju bytes  PSNR %.2f dB\n", ours,
              static_cast<uintmax_t>(fs::file_size(host("VMail.AVI"))),
              psnr(host("VMail.AVI"), src));
  std::printf("  ffmpeg mpeg4 -q:v 12    : %7.1f ms  %8ju bytes  PSNR %.2f dB\n", theirs,
              static_cast<uintmax_t>(fs::file_size(host("ffmpeg.avi"))),
              psnr(host("ffmpeg.avi"), src));
  std::printf("  time ratio (ours / ffmpeg): %.2f\n", ours / theirs);

  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.lpszClassName = "BenchHost";
  RegisterClassA(&wc);
  std::printf("Playback, CPU ms per second of playing (15 fps, 44.1 kHz stereo):\n");
  for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}}) {
    std::string name = "play" + std::to_string(w) + ".avi";
    make_source(name, w, h, 5);
    std::printf("  %d x %d: %.1f ms\n", w, h, playback_cpu_per_second(name, 5));
  }
  AVIFileExit();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
