/*
 * Full-desktop composites per second: a 1024 x 768 desktop with a few overlapping windows and
 * children, the work the SDL host does for every frame it presents. Prints figures; never fails.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/wm.h"

int main() {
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
  const int n = 300;
  auto t = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) w32::display::compose_desktop(desk);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  std::printf("full %dx%d desktop composites (4 windows, 32 children): %.0f per second\n",
              desk.width, desk.height, n / s);
  std::filesystem::remove_all(root);
  return 0;
}
