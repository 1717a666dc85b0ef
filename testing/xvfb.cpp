/*
 * An X server of the test's own; see xvfb.h.
 */
#include "w32test/xvfb.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Runs a private Xvfb process for the lifetime of an object and captures its screen with ffmpeg.
// The constructor looks for an unused display number, spawns the server and waits for its socket.
// A zero pid_ means no server was started, and both grab() and the destructor test it first.
extern char** environ;

namespace w32test {

namespace {
bool found(const char* path) {
  // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing.
  return std::string(path).find("NOTFOUND") == std::string::npos;
}
}  // namespace

bool Xvfb::available() {
  return found(W32TEST_XVFB_PATH) && found(W32TEST_FFMPEG_PATH);
}

Xvfb::Xvfb(int first_display) {
  if (!available()) return;
  // Several test programs (and several checkouts) start servers at once: a free-looking number
  // may be taken between the look and the start, so the server itself says, through
  // -displayfd, whether it got the number; one that did not has exited, and the next is tried.
  for (int n = first_display; n < first_display + 40 && !pid_; ++n) {
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string display = ":" + std::to_string(n);
    const std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    // -noreset: what a test put on the screen (a root window's resources) stays when its last
    // client leaves, as on a user's desktop.
    const char* argv[] = {W32TEST_XVFB_PATH, display.c_str(), "-screen", "0",
                          screen.c_str(),    "-nolisten",     "tcp",     "-noreset",
                          "-displayfd",      fd.c_str(),      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, W32TEST_XVFB_PATH, &actions, nullptr,
                                     const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string said;
    char buf[32];
    for (ssize_t got; spawned && (got = read(fds[0], buf, sizeof buf)) != 0;) {
      if (got < 0) break;
      said.append(buf, static_cast<size_t>(got));
      if (said.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    if (!spawned) return;
    if (said.empty() || std::atoi(said.c_str()) != n) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      continue;
    }
    pid_ = pid;
    display_ = display;
  }
}

Xvfb::~Xvfb() {
  if (pid_) {
    kill(pid_, SIGTERM);
    // Reaps the child so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
}

bool Xvfb::grab(const std::filesystem::path& png) const {
  if (!pid_) return false;
  std::string cmd = std::string(W32TEST_FFMPEG_PATH) + " -loglevel error -y -f x11grab " +
                    "-video_size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                    " -i " + display_ + " -frames:v 1 '" + png.string() + "'";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace w32test
