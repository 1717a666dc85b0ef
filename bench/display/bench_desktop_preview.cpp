/*
 * What showing the live picture on a real desktop costs: lumora's preview on the test camera,
 * measured in one process, first with nothing shown (headless) and then with the desktop host
 * presenting the frame as a window of an X display, at the desktop's scale of 1 and of 2 (each
 * pixel shown as 2 x 2), in turns, at 352 x 288 and 640 x 480.
 * The figure is CPU time per second of preview (all threads of the process: the program, the
 * capture service and the host); the X server's own work is not counted.
 *
 * Run as bench_desktop_preview [seconds per turn, default 4]. Without DISPLAY it starts an
 * Xvfb of its own on :229. Prints figures; never fails.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/pelion_app.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/avicap.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void run_messages_for(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    w32::wm::wait_message_for(5);
  }
}

// CPU milliseconds per second of preview.
double measure(double seconds) {
  run_messages_for(0.5);  // settle: the host's first full present is not the steady state
  const double cpu0 = cpu_seconds();
  const auto t0 = Clock::now();
  run_messages_for(seconds);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  return (cpu_seconds() - cpu0) * 1000 / wall;
}

pid_t start_xvfb(const char* display) {
  const std::string sock = std::string("/tmp/.X11-unix/X") + (display + 1);
  const char* argv[] = {"Xvfb",         display,     "-screen", "0",
                        "1280x1024x24", "-nolisten", "tcp",     nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return 0;
  for (int i = 0; i < 100 && access(sock.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return pid;
}

double on_desktop(double seconds, int scale) {
  w32::machine::set_setting("machine", "scale", std::to_string(scale));
  std::string error;
  if (!w32::display::start_desktop_host(&error)) {
    std::printf("the desktop host did not start: %s\n", error.c_str());
    return 0;
  }
  const double cost = measure(seconds);
  w32::display::stop_host();
  return cost;
}

void compare(const char* size, double seconds) {
  double headless = 0, desktop = 0, doubled = 0;
  // Two turns each, alternating, so a drift of the machine's load hits all alike.
  for (int turn = 0; turn < 2; ++turn) {
    headless += measure(seconds);
    desktop += on_desktop(seconds, 1);
    doubled += on_desktop(seconds, 2);
  }
  headless /= 2;
  desktop /= 2;
  doubled /= 2;
  std::printf(
      "live preview %s: headless %.1f ms CPU/s, desktop host %.1f ms CPU/s: %.2fx; at scale 2 "
      "%.1f ms CPU/s: %.2fx\n",
      size, headless, desktop, desktop / headless, doubled, doubled / headless);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  pid_t xvfb = 0;
  if (!std::getenv("DISPLAY")) {
    xvfb = start_xvfb(":229");
    if (!xvfb) {
      std::printf("no DISPLAY and no Xvfb to start\n");
      return 0;
    }
    setenv("DISPLAY", ":229", 1);
  }
  const auto root = std::filesystem::temp_directory_path() / "w32-bench-desktop";
  std::filesystem::remove_all(root);
  setenv("W32_DISPLAY", "headless", 1);
  setenv("W32_CAPTURE", "testcam", 1);
  setenv("W32_AUDIO", "none", 1);
  w32::machine::reopen(root);

  CPelionApp app;
  if (!app.InitInstance()) {
    std::printf("lumora did not start\n");
  } else {
    run_messages_for(1.0);  // connected, previewing
    if (!CaptureWindowExists()) {
      std::printf("the camera did not connect\n");
    } else {
      compare("352x288", seconds);
      BITMAPINFOHEADER h{};
      h.biSize = sizeof h;
      h.biWidth = 640;
      h.biHeight = 480;
      h.biPlanes = 1;
      h.biBitCount = 24;
      if (capSetVideoFormat(g_hCapWnd, &h, sizeof h) && g_pLiveVideoWnd) {
        g_pLiveVideoWnd->FitToVideo(true);
        compare("640x480", seconds);
      } else {
        std::printf("the camera refused 640x480\n");
      }
    }
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    run_messages_for(0.1);
  }
  std::filesystem::remove_all(root);
  if (xvfb) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return 0;
}
