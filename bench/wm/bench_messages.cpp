/*
 * Message-passing speed of the window manager: posted messages round-tripped through a
 * thread's queue, and SendMessage from another thread (the capture service's status path).
 * Prints figures; never fails.
 */
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "w32/machine.h"
#include "w32/user.h"

namespace {

std::atomic<long> g_count{0};

// Runs on the main thread in both phases, since a window's messages are handled by the thread that
// created it.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    ++g_count;
    return 1;
  }
  return DefWindowProcA(h, m, w, l);
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main() {
  auto root = std::filesystem::temp_directory_path() / "w32-bench-messages";
  std::filesystem::remove_all(root);
  w32::machine::reopen(root);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "BenchWnd";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "BenchWnd", "bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);

  const long n = 1000000;
  auto t = std::chrono::steady_clock::now();
  MSG m;
  // One get follows each post, so the queue stays short however large n is.
  for (long i = 0; i < n; ++i) {
    PostMessageA(h, WM_USER, 0, 0);
    GetMessageA(&m, nullptr, 0, 0);
    DispatchMessageA(&m);
  }
  double posted = n / seconds_since(t);

  const long sends = 100000;
  std::atomic<bool> done{false};
  t = std::chrono::steady_clock::now();
  std::thread sender([&] {
    // Each send blocks until the main thread has run Proc, which it does while inside GetMessageA
    // below.
    for (long i = 0; i < sends; ++i) SendMessageA(h, WM_USER, 0, 0);
    done = true;
    // Sent messages are handled inside GetMessageA without making it return, so the loop could
    // sleep there after the last one. The posted WM_NULL wakes it, and done is set first so that
    // the loop's test then sees it.
    PostMessageA(h, WM_NULL, 0, 0);
  });
  while (!done) {
    if (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  }
  // The sender uses h and this function's locals, so it must finish before the window is
  // destroyed.
  sender.join();
  double cross = sends / seconds_since(t);

  std::printf("posted message round trips (post, get, dispatch): %.0f per second\n", posted);
  std::printf("cross-thread SendMessage round trips:             %.0f per second\n", cross);
  DestroyWindow(h);
  std::filesystem::remove_all(root);
  return 0;
}
