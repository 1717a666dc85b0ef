/*
 * Full-desktop composites per second: a 1024 x 768 desktop with a few overlapping windows and
 * children, the work the SDL host does for every frame it presents. No other program composes
 * these windows, so there is no peer: the median over the rounds (at least five) with its
 * spread, and the goal. Prints figures; never fails.
 *
 *   bench_compose [rounds (5, at least 5)]
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../common/rounds.h"
#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/wm.h"

int main(int argc, char** argv) {
  const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
  auto root = std::filesystem::temp_directory_path() / "w32-bench-compose";
  std::filesystem::remove_all(root);
  w32::machine::reopen(root);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "BenchWnd";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  for (int i = 0; i < 4; ++i) {
    HWND top = CreateWindowExA(0, "BenchWnd", "window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40 * i,
                               30 * i, 640, 480, nullptr, nullptr, nullptr, nullptr);
    for (int c = 0; c < 8; ++c)
      CreateWindowExA(0, "BenchWnd", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + 70 * c, 10, 60,
                      200, top, nullptr, nullptr, nullptr);
  }
  w32::wm::pump();
  w32::gdi::Surface desk;
  w32::display::compose_desktop(desk);
  const int n = 100;
  bench::Series per_second{"composites per second", {}};
  for (int round = 0; round < rounds; ++round) {
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) w32::display::compose_desktop(desk);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    per_second.rounds.push_back(n / s);
  }
  std::printf(
      "full %dx%d desktop composites (4 windows, 32 children), %d rounds; no peer (goal: at "
      "least 60 per second, one per refresh):\n",
      desk.width, desk.height, rounds);
  per_second.print("/s");
  std::filesystem::remove_all(root);
  return 0;
}
