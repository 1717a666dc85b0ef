/*
 * Message-passing speed of the window manager: posted messages round-tripped through a
 * thread's queue, and SendMessage from another thread (the capture service's status path).
 * No other program runs this window manager, so there is no peer: the two take turns in each
 * round, and each figure is the median over the rounds (at least five) with its spread.
 * Prints figures; never fails.
 *
 *   bench_messages [rounds (5, at least 5)]
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../common/rounds.h"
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

int main(int argc, char** argv) {
  const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
  auto root = std::filesystem::temp_directory_path() / "w32-bench-messages";
  std::filesystem::remove_all(root);
  w32::machine::reopen(root);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "BenchWnd";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "BenchWnd", "bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);

  bench::Series posted{"posted message round trips (post, get, dispatch)", {}},
      cross{"cross-thread SendMessage round trips", {}};
  for (int round = 0; round < rounds; ++round) {
    const long n = 300000;
    auto t = std::chrono::steady_clock::now();
    MSG m;
    for (long i = 0; i < n; ++i) {
      PostMessageA(h, WM_USER, 0, 0);
      GetMessageA(&m, nullptr, 0, 0);
      DispatchMessageA(&m);
    }
    posted.rounds.push_back(n / seconds_since(t));

    const long sends = 30000;
    std::atomic<bool> done{false};
    t = std::chrono::steady_clock::now();
    std::thread sender([&] {
      for (long i = 0; i < sends; ++i) SendMessageA(h, WM_USER, 0, 0);
      done = true;
      PostMessageA(h, WM_NULL, 0, 0);
    });
    while (!done) {
      if (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
    }
    sender.join();
    cross.rounds.push_back(sends / seconds_since(t));
  }
  std::printf(
      "Message passing, %d rounds in turns; no peer (goal: none set, reported), per second:\n",
      rounds);
  posted.print("/s");
  cross.print("/s");
  DestroyWindow(h);
  std::filesystem::remove_all(root);
  return 0;
}
