/*
 * Playback of a 1280 x 720 H.264 MP4 (30 fps) on the desktop host, side by side with ffplay
 * on the same file and the same X screen: the CPU per second of playing of lumora's media
 * window (this process: the decoder, the picture drawn into the window, the compositor and
 * the desktop host presenting it) and of ffplay (-an, as mpv --no-audio would be run).
 *
 * Needs an X display (DISPLAY); on a machine without one run it under xvfb-run.
 *
 *   bench_media_playback [seconds (20)]
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../common/cpu_time.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/vfw.h"

namespace fs = std::filesystem;
using bench::children_cpu_ms;
using bench::cpu_ms;

namespace {

constexpr UINT_PTR kEndTimer = 7;

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER && w == kEndTimer) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (!std::getenv("DISPLAY")) {
    std::printf("no X display: run under xvfb-run\n");
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("w32-bench-media-" + std::to_string(getpid()));
  setenv("W32_DISPLAY", "desktop", 1);
  w32::machine::reopen(root);
  w32::machine::set_setting("machine", "audio", "none");
  const fs::path file = root / "drive_c" / "clip.mp4";
  const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t " +
                           std::to_string(seconds + 2) +
                           " -c:v libx264 -preset veryfast -pix_fmt yuv420p -an '" + file.string() +
                           "'";
  if (std::system(make.c_str()) != 0) return 1;

  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.lpszClassName = "BenchPlayer";
  RegisterClassA(&wc);
  HWND host = CreateWindowExA(0, "BenchPlayer", "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              1300, 800, nullptr, nullptr, nullptr, nullptr);
  HWND media = MCIWndCreateA(host, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN, "C:\\clip.mp4");
  if (!media) return 1;
  const double before = cpu_ms();
  SendMessageA(media, MCI_PLAY, 0, 0);
  SetTimer(host, kEndTimer, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  const double ours = (cpu_ms() - before) / seconds;
  const long shown = static_cast<long>(SendMessageA(media, MCIWNDM_GETPOSITION, 0, 0));
  DestroyWindow(host);

  const double b = children_cpu_ms();
  const std::string play = "ffplay -v quiet -an -autoexit -t " + std::to_string(seconds) + " '" +
                           file.string() + "' >/dev/null 2>&1";
  std::system(play.c_str());
  const double theirs = (children_cpu_ms() - b) / seconds;

  std::printf("Playback of a 1280 x 720 H.264 MP4 at 30 fps, %d s on the X display\n", seconds);
  std::printf("  media window (desktop host)  %7.1f CPU ms per s (position %ld of %d frames)\n",
              ours, shown, seconds * 30);
  std::printf("  ffplay -an                   %7.1f CPU ms per s\n", theirs);
  std::printf("  ratio media window / ffplay  %7.2f\n", ours / theirs);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
