/*
 * The Linux session ending a program of the machine: SIGTERM, SIGINT (Ctrl+C) and SIGHUP end
 * the program's part of the session the platform's way. Its windows are asked
 * (WM_QUERYENDSESSION), told (WM_ENDSESSION) and closed on their own threads, so a program
 * saves its settings and finishes its files as when the user logs off. The host's session ends
 * whatever the answers are: a window cannot refuse it. A second signal ends the program at
 * once, as the signal would without us.
 *
 * The handler only writes the signal into a pipe; a thread of ours does the rest, since
 * nothing of the window manager may run inside a signal handler.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "user/session_end.h"
#include "user/window_manager.h"
#include "w32/session.h"

namespace w32::session {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_count{0};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void end_now(int sig) {
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_signal(int sig) {
  if (g_count.fetch_add(1) > 0) {
    end_now(sig);
    return;
  }
  const unsigned char c = static_cast<unsigned char>(sig);
  const int saved = errno;
  if (write(g_pipe[1], &c, 1) != 1) end_now(sig);
  errno = saved;
}

bool end_session_of_process() {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    tops = w32::user::state().top_level;
  }
  if (tops.empty()) return false;
  for (HWND t : tops)
    if (IsWindow(t)) SendMessageA(t, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  w32::user::on_session_end(EWX_LOGOFF);
  return true;
}

void end_for_signal(int sig) {
  // A program without windows has nothing to close: the signal does what it always does.
  if (!end_session_of_process()) end_now(sig);
}

void watch() {
  for (;;) {
    unsigned char c = 0;
    ssize_t n = read(g_pipe[0], &c, 1);
    if (n == 1) {
      end_for_signal(c);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

}  // namespace

bool end_as_signal_does() {
  // A signal arriving meanwhile ends the program at once, as a second signal does.
  g_count.fetch_add(1);
  return end_session_of_process();
}

void end_on_signals() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pipe2(g_pipe, O_CLOEXEC) != 0) return;
    std::thread(watch).detach();
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &sa, nullptr);
  });
}

}  // namespace w32::session
