/*
 * lumora's live picture, measured on the real clock with the headless desktop and the test
 * camera: how long from the application's start until the first camera frame is painted in
 * its window, and how much CPU time one second of live preview costs at 352 x 288 and at
 * 640 x 480 (the program's process, capture service included).
 *
 * With FAKECAM_CAMERA set and the fake cameras' preload library preloaded (LD_PRELOAD), the
 * camera is that fake V4L2 camera, its pictures at its own pace in real time, instead of the
 * test camera; FAKECAM_REPORT=1 then has the camera say, at the end, how often its stream was
 * started.
 *
 * No other program runs this in-process work, so there is no peer here (bench_first_picture
 * sets lumora's launch beside another camera program's, bench_desktop_preview the preview on a
 * desktop beside headless): each figure is the median over the rounds (at least five) with its
 * spread, and its goal. The start is timed in a fresh process of this program per round; the
 * two preview sizes take turns in one running lumora.
 *
 * Prints figures; never fails. Run as bench_lumora [seconds per size and round, default 2]
 * [rounds, default 5].
 */
#include <dlfcn.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../common/rounds.h"

#include "gdi/internal.h"
#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/avicap.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void run_messages_once() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

bool fake_camera() {
  const char* which = std::getenv("FAKECAM_CAMERA");
  return which && *which;
}

// The capture window shows the camera's picture: its first pixel is the white of the bars
// (the fake camera's dark blue corner) rather than the black of an empty capture window or the
// magenta behind it.
bool picture_painted() {
  if (!CaptureWindowExists() || !IsWindowVisible(g_hCapWnd)) return false;
  w32::gdi::Surface s;
  w32::display::compose_window(GetParent(g_hCapWnd), s);
  if (s.width <= 4 || s.height <= 4) return false;
  const uint32_t c = s.at(3, 3) & 0xFFFFFF;
  if (!fake_camera()) return c == 0xBFBFBF;
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r < 80 && g < 64 && b > 64 && b < 128;
}

struct Preview {
  double cpu_ms_per_second;
  long frames;
};

Preview measure_preview(double seconds) {
  // Frames the capture window took from the camera in that time.
  static long frames = 0;
  frames = 0;
  capSetCallbackOnFrame(
      g_hCapWnd, +[](HWND, LPVIDEOHDR) -> LRESULT {
        ++frames;
        return 1;
      });
  const double cpu0 = cpu_seconds();
  const auto t0 = Clock::now();
  const auto end = t0 + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    run_messages_once();
    w32::wm::wait_message_for(5);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  capSetCallbackOnFrame(g_hCapWnd, nullptr);
  return Preview{(cpu_seconds() - cpu0) * 1000 / wall, frames};
}

void set_up_machine(const std::filesystem::path& root) {
  std::filesystem::remove_all(root);
  setenv("W32_DISPLAY", "headless", 1);
  setenv("W32_CAPTURE", fake_camera() ? "auto" : "testcam", 1);
  setenv("W32_AUDIO", "none", 1);
  // The snapshots stay in the benchmark's machine, never in the user's Pictures folder.
  setenv("W32_FILES", "program", 1);
  w32::machine::reopen(root);
}

// One launch, in the process of its own that main starts for it: prints "first-frame MS INIT"
// (milliseconds from the start to the first painted frame, and of the start-up alone).
int time_first_frame() {
  const auto root =
      std::filesystem::temp_directory_path() / ("w32-bench-lumora-" + std::to_string(getpid()));
  set_up_machine(root);
  const auto start = Clock::now();
  CPelionApp app;
  if (!app.InitInstance()) {
    std::printf("lumora did not start\n");
    return 0;
  }
  const double init_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  while (!picture_painted() && Clock::now() - start < std::chrono::seconds(10)) {
    run_messages_once();
    w32::wm::wait_message_for(1);
  }
  const double first_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (picture_painted()) {
    std::printf("first-frame %.3f %.3f\n", first_ms, init_ms);
  } else {
    std::printf("no camera frame was painted within 10 s\n");
  }
  std::fflush(stdout);
  // What the preloaded fake camera was asked for until then.
  if (auto report = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "fakecam_report"))) report();
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  run_messages_once();
  std::filesystem::remove_all(root);
  return 0;
}

// Launches of this program in its first-frame role, one per round.
void first_frames(const char* self, int rounds) {
  bench::Series first{"start to first painted camera frame", {}}, init{"of which the start-up", {}};
  for (int round = 0; round < rounds; ++round) {
    FILE* child = popen(("'" + std::string(self) + "' --first-frame").c_str(), "r");
    if (!child) break;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
      double f = 0, i = 0;
      if (std::sscanf(line, "first-frame %lf %lf", &f, &i) == 2) {
        first.rounds.push_back(f);
        init.rounds.push_back(i);
      } else if (round == 0) {
        std::fputs(line, stdout);  // what the first launch says beside its figure
      }
    }
    pclose(child);
  }
  std::printf(
      " Launch (in-process start, the connection's 10 ms timer, the connection and the first "
      "paint; goal: none here, bench_first_picture holds the launch's goal against another "
      "program):\n");
  first.print("ms");
  init.print("ms");
}

struct PreviewSeries {
  bench::Series cpu, fps;
};

void add(PreviewSeries& s, const Preview& p, double seconds) {
  s.cpu.rounds.push_back(p.cpu_ms_per_second);
  s.fps.rounds.push_back(p.frames / seconds);
}

bool set_size(int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  if (!capSetVideoFormat(g_hCapWnd, &h, sizeof h) || !g_pLiveVideoWnd) return false;
  g_pLiveVideoWnd->FitToVideo(true);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--first-frame") return time_first_frame();
  const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 2.0;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  std::printf(
      "lumora's live picture, headless on the %s, %d rounds; no other program does this work "
      "in-process, so no peer\n",
      fake_camera() ? "preloaded fake camera" : "test camera", rounds);
  first_frames(std::filesystem::canonical("/proc/self/exe").c_str(), rounds);

  const auto root = std::filesystem::temp_directory_path() / "w32-bench-lumora";
  set_up_machine(root);
  CPelionApp app;
  if (!app.InitInstance()) {
    std::printf("lumora did not start\n");
    return 0;
  }
  const auto start = Clock::now();
  while (!picture_painted() && Clock::now() - start < std::chrono::seconds(10)) {
    run_messages_once();
    w32::wm::wait_message_for(1);
  }
  if (!picture_painted()) {
    std::printf("no camera frame was painted within 10 s\n");
    return 0;
  }
  PreviewSeries cif{{"live preview 352x288", {}}, {"live preview 352x288", {}}};
  PreviewSeries vga{{"live preview 640x480", {}}, {"live preview 640x480", {}}};
  bool vga_taken = true;
  for (int round = 0; round < rounds; ++round) {
    if (!set_size(352, 288)) break;
    add(cif, measure_preview(seconds), seconds);
    if (!set_size(640, 480)) {
      vga_taken = false;
      continue;
    }
    add(vga, measure_preview(seconds), seconds);
  }
  std::printf(" CPU ms per second of live preview (goal: none set, reported):\n");
  cif.cpu.print("ms/s");
  vga.cpu.print("ms/s");
  std::printf(" frames painted per second (goal: 30, the preview's rate):\n");
  cif.fps.print("fps");
  vga.fps.print("fps");
  if (!vga_taken) std::printf("  the camera refused 640x480\n");
  bench::print_ratio(vga.cpu, cif.cpu, "none (reported; 3.03x the pixels)");
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  run_messages_once();
  std::filesystem::remove_all(root);
  return 0;
}
