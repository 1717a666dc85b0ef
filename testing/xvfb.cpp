/*
 * An X server of the test's own; see xvfb.h.
 */
#include "w32test/xvfb.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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
  // Tries at most twenty numbers, 90 to 109 by default, and stops once a process has been spawned.
  for (int n = first_display; n < first_display + 20 && !pid_; ++n) {
    // A lock file marks the display number as taken, so it is skipped.
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
    display_ = ":" + std::to_string(n);
    std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    const char* argv[] = {W32TEST_XVFB_PATH, display_.c_str(), "-screen", "0",
                          screen.c_str(),    "-nolisten",      "tcp",     nullptr};
    pid_t pid;
    if (posix_spawn(&pid, W32TEST_XVFB_PATH, nullptr, nullptr, const_cast<char**>(argv), environ) ==
        0)
      pid_ = pid;
    // The server is ready when its socket appears.
    const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
    // Polls every 50 ms, up to 100 times, so the wait lasts about five seconds at most.
    for (int i = 0; i < 100 && access(sock.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
