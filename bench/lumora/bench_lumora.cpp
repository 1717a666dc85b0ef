/*
 * lumora's live picture, measured on the real clock with the headless desktop and the test
 * camera: how long from the application's start until the first camera frame is painted in
 * its window, and how much CPU time one second of live preview costs at 352 x 288 and at
 * 640 x 480 (the program's process, capture service included).
 *
 * With FAKECAM_CAMERA set and the fake cameras' preload library preloaded (LD_PRELOAD), the
 * camera is that fake V4L2 camera, its pictures at its own pace in real time, instead of the
 * test camera; FAKECAM_REPORT=1 then has the camera say, at the end, how often its stream was
 * started. Run several times with each build to compare.
 *
 * Prints figures; never fails. Run as bench_lumora [seconds per size, default 5].
 */
#include <dlfcn.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const auto root = std::filesystem::temp_directory_path() / "w32-bench-lumora";
  std::filesystem::remove_all(root);
  setenv("W32_DISPLAY", "headless", 1);
  setenv("W32_CAPTURE", fake_camera() ? "auto" : "testcam", 1);
  setenv("W32_AUDIO", "none", 1);
  // The snapshots stay in the benchmark's machine, never in the user's Pictures folder.
  setenv("W32_FILES", "program", 1);
  w32::machine::reopen(root);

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
  if (!picture_painted()) {
    std::printf("no camera frame was painted within 10 s\n");
    return 0;
  }
  std::printf(
      "start to first painted camera frame: %.1f ms (start-up %.1f ms, then the connection's "
      "10 ms timer, the connection and the first paint)\n",
      first_ms, init_ms);
  std::fflush(stdout);
  // What the preloaded fake camera was asked for until then.
  if (auto report = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "fakecam_report"))) report();

  Preview cif = measure_preview(seconds);
  std::printf("live preview 352x288: %.1f ms CPU per second (%.1f %% of one core), %.1f fps\n",
              cif.cpu_ms_per_second, cif.cpu_ms_per_second / 10, cif.frames / seconds);

  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 640;
  h.biHeight = 480;
  h.biPlanes = 1;
  h.biBitCount = 24;
  if (capSetVideoFormat(g_hCapWnd, &h, sizeof h) && g_pLiveVideoWnd) {
    g_pLiveVideoWnd->FitToVideo(true);
    Preview vga = measure_preview(seconds);
    std::printf("live preview 640x480: %.1f ms CPU per second (%.1f %% of one core), %.1f fps\n",
                vga.cpu_ms_per_second, vga.cpu_ms_per_second / 10, vga.frames / seconds);
    std::printf("640x480 costs %.2fx the CPU of 352x288 for %.2fx the pixels\n",
                vga.cpu_ms_per_second / cif.cpu_ms_per_second, (640.0 * 480) / (352.0 * 288));
  } else {
    std::printf("the camera refused 640x480\n");
  }
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  run_messages_once();
  std::filesystem::remove_all(root);
  return 0;
}
