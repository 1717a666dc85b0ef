/*
 * The snapshot command's latency on the real clock with the headless desktop and the test
 * camera: from the command (the toolbar button's click) until the viewer window shows the
 * picture, against the capture service's own saving of one frame as a DIB file (SAVEDIB), the
 * step inside the command that no program can avoid. No other program has this command, so
 * the capture service's step is the yardstick rather than a peer. The two take turns, each
 * round a number of runs of each whose medians are the round's figures; medians and spreads
 * over the rounds (at least five) and the ratio round by round.
 *
 * Prints figures; never fails. Run as bench_snapshot [rounds, default 5] [runs per round, 10].
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/rounds.h"
#include "gdi/internal.h"
#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "shell/resource_ids.h"
#include "stills/bitmap_browser.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

using Clock = std::chrono::steady_clock;

void run_messages_once() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

bool white(uint32_t c) {
  return (c & 0xFFFFFF) == 0xBFBFBF;
}

// The window shows the camera's picture: the first colour bar below the moving square.
bool shows_picture(HWND window, bool client_only) {
  w32::gdi::Surface s;
  w32::display::compose_window(window, s);
  POINT origin{0, 0};
  RECT r{};
  if (client_only) {
    ClientToScreen(window, &origin);
    GetWindowRect(window, &r);
  }
  const int x = origin.x - r.left + 4, y = origin.y - r.top + 200;
  return s.width > x && s.height > y && white(s.at(x, y));
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
  const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 10);
  const auto root = std::filesystem::temp_directory_path() / "w32-bench-snapshot";
  std::filesystem::remove_all(root);
  setenv("W32_DISPLAY", "headless", 1);
  setenv("W32_CAPTURE", "testcam", 1);
  setenv("W32_AUDIO", "none", 1);
  // The snapshots stay in the benchmark's machine, never in the user's Pictures folder.
  setenv("W32_FILES", "program", 1);
  w32::machine::reopen(root);
  std::filesystem::create_directories(root / "drive_c" / "Lumora");
  w32::machine::set_program_path("C:\\Lumora\\LUMORA.EXE");

  CPelionApp app;
  if (!app.InitInstance()) {
    std::printf("lumora did not start\n");
    return 0;
  }
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  const auto start = Clock::now();
  while (!(CaptureWindowExists() && shows_picture(GetParent(g_hCapWnd), false)) &&
         Clock::now() - start < std::chrono::seconds(10)) {
    run_messages_once();
    w32::wm::wait_message_for(1);
  }
  if (!CaptureWindowExists()) {
    std::printf("the camera did not connect\n");
    return 0;
  }

  bench::Series snapshot{"snapshot, command to painted viewer", {}},
      savedib{"capture service SAVEDIB of one frame", {}},
      check{"  of which the look at the painted viewer", {}};
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> snapshot_ms, savedib_ms, check_ms;
    for (int i = 0; i < runs; ++i) {
      // The capture service alone.
      auto t0 = Clock::now();
      capFileSaveDIB(g_hCapWnd, "C:\\Lumora\\reference.bmp");
      savedib_ms.push_back(ms_since(t0));
      DeleteFileA("C:\\Lumora\\reference.bmp");
      run_messages_once();

      // The command until its viewer shows the picture.
      t0 = Clock::now();
      frame->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
      auto* viewer = dynamic_cast<CBitmapBrowser*>(frame->pBrowser[0]);
      if (!viewer) {
        std::printf("no viewer opened\n");
        return 0;
      }
      do run_messages_once();
      while (!shows_picture(viewer->m_hWnd, true) && ms_since(t0) < 5000);
      snapshot_ms.push_back(ms_since(t0));
      // What one look at the viewer costs, included once in the figure above.
      t0 = Clock::now();
      shows_picture(viewer->m_hWnd, true);
      check_ms.push_back(ms_since(t0));
      SendMessageA(viewer->m_hWnd, WM_COMMAND, ID_VIEWER_DELETE, 0);
      run_messages_once();
    }
    snapshot.rounds.push_back(bench::median(snapshot_ms));
    savedib.rounds.push_back(bench::median(savedib_ms));
    check.rounds.push_back(bench::median(check_ms));
  }
  std::printf(
      "The snapshot at %ldx%ld, %d rounds of %d runs each in turns; no other program has this "
      "command, so no peer:\n",
      static_cast<long>(g_curFormat.width), static_cast<long>(g_curFormat.height), rounds, runs);
  snapshot.print("ms");
  check.print("ms");
  savedib.print("ms");
  bench::print_ratio(snapshot, savedib, "none set (reported)");
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  run_messages_once();
  std::filesystem::remove_all(root);
  return 0;
}
