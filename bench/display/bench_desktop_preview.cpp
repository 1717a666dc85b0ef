/*
 * What showing the live picture on a real desktop costs: lumora's preview on the test camera,
 * measured in one process, first with nothing shown (headless) and then with the desktop host
 * presenting the frame as a window of an X display, at the desktop's scale of 1 and of 2 (each
 * pixel shown as 2 x 2), in turns, at 352 x 288 and 640 x 480.
 * The figure is CPU time per second of preview: all threads of the process (the program, the
 * capture service and the host) and the X server's work for it (read from the server's /proc
 * entry, the server found by its display's lock file), on both sides, so a host that hands its
 * work to the server looks no cheaper than it is. The three take turns in each round; medians
 * and spreads over the rounds (at least five), the ratios round by round and the goal.
 *
 * Run as bench_desktop_preview [seconds per turn, default 2] [rounds, default 5]. Without
 * DISPLAY it starts an Xvfb of its own on :229. Prints figures; never fails.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../common/rounds.h"
#include "../common/x_server.h"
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

// The X server's CPU seconds so far, or 0 when it cannot be read (a remote server).
pid_t g_server = 0;
double server_cpu_seconds() {
  return bench::process_cpu_seconds(g_server);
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
  const double cpu0 = cpu_seconds() + server_cpu_seconds();
  const auto t0 = Clock::now();
  run_messages_for(seconds);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  return (cpu_seconds() + server_cpu_seconds() - cpu0) * 1000 / wall;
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

void compare(const char* size, double seconds, int rounds) {
  bench::Series headless{"headless", {}}, desktop{"desktop host, scale 1", {}},
      doubled{"desktop host, scale 2", {}};
  for (int round = 0; round < rounds; ++round) {
    headless.rounds.push_back(measure(seconds));
    desktop.rounds.push_back(on_desktop(seconds, 1));
    doubled.rounds.push_back(on_desktop(seconds, 2));
  }
  std::printf(" live preview %s, CPU ms per second (process and X server):\n", size);
  headless.print("ms/s");
  desktop.print("ms/s");
  doubled.print("ms/s");
  bench::print_ratio(desktop, headless, "at most 1.5x");
  bench::print_ratio(doubled, headless, "none (reported)");
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  pid_t xvfb = 0;
  if (!std::getenv("DISPLAY")) {
    xvfb = start_xvfb(":229");
    if (!xvfb) {
      std::printf("no DISPLAY and no Xvfb to start\n");
      return 0;
    }
    setenv("DISPLAY", ":229", 1);
  }
  g_server = xvfb ? xvfb : bench::x_server_of(std::getenv("DISPLAY"));
  if (server_cpu_seconds() == 0 && g_server == 0)
    std::printf("the X server's CPU cannot be read: only the process is counted\n");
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
      compare("352x288", seconds, rounds);
      BITMAPINFOHEADER h{};
      h.biSize = sizeof h;
      h.biWidth = 640;
      h.biHeight = 480;
      h.biPlanes = 1;
      h.biBitCount = 24;
      if (capSetVideoFormat(g_hCapWnd, &h, sizeof h) && g_pLiveVideoWnd) {
        g_pLiveVideoWnd->FitToVideo(true);
        compare("640x480", seconds, rounds);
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
