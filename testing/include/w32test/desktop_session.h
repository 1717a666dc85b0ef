/*
 * A program of ours run as a person runs it: its own process on an X server of the test's own,
 * its windows found by title, clicked and typed into with xdotool, the screen grabbed with
 * ffmpeg's x11grab. The tests of a feature as a user meets it use this; the unit tests drive
 * the same code in-process.
 */
#ifndef W32TEST_DESKTOP_SESSION_H
#define W32TEST_DESKTOP_SESSION_H

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "w32test/xvfb.h"

namespace w32test {

// The desktop tests run without a window manager ("") and under openbox; this names each run.
inline std::string window_manager_name(const ::testing::TestParamInfo<std::string>& p) {
  return p.param.empty() ? std::string("none") : p.param;
}

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class DesktopSession {
 public:
  // Whether Xvfb, ffmpeg and xdotool were found when the tests were built.
  static bool available();

  // Starts an X server on a free display at or above first_display, and on it the window
  // manager named (a program on PATH, such as "openbox"), if one is.
  explicit DesktopSession(int first_display = 140, const std::string& window_manager = "");
  // Whether a window manager of that name can be run here.
  static bool has_window_manager(const std::string& name);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  bool ok() const { return x_.ok(); }
  const std::string& display() const { return x_.display(); }
  Xvfb& server() { return x_; }

  // Starts a program with the given extra environment (NAME=value) added to a minimal one:
  // DISPLAY of this server, W32_ROOT=machine_root, HOME=machine_root, W32_AUDIO=none unless
  // given. Standard output and error go to `output` when one is named. Returns the process id,
  // or 0.
  pid_t start(const std::string& exe, const std::filesystem::path& machine_root,
              const std::vector<std::string>& extra_env = {},
              const std::vector<std::string>& args = {}, const std::filesystem::path& output = {});
  // Sends SIGTERM (then SIGKILL after the grace period) and returns the wait status.
  int stop(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(5000));
  // Waits for the process to end by itself; the wait status, or nullopt on time-out.
  std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout);

  // The first X window whose title contains the text (xdotool search --name), polled until the
  // time-out; 0 when none appeared. The time-out is generous: a program starting on a machine
  // busy with a parallel test run can take seconds to show its first window.
  unsigned long find_window(const std::string& title,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));
  // Every visible X window whose title contains the text, bottom of the stacking order first.
  std::vector<unsigned long> find_windows(const std::string& title);
  // The X windows, topmost first (xwininfo -root -tree): a window manager's frames come with
  // the windows they hold.
  std::vector<unsigned long> stacking();
  // The window a window belongs to for the window manager (WM_TRANSIENT_FOR), or 0.
  unsigned long transient_for(unsigned long window);
  // Its position and size on the screen.
  std::optional<ScreenRect> geometry(unsigned long window);

  // Input as a person gives it: xdotool mousemove + click, key names ("Return", "alt+o"),
  // typed text.
  bool click(int screen_x, int screen_y, int button = 1);
  bool double_click(int screen_x, int screen_y);
  bool key(const std::string& keys);
  bool type(const std::string& text);

  // Runs xdotool with the arguments; its standard output, or nullopt on failure.
  std::optional<std::string> xdotool(const std::vector<std::string>& args);
  // The same for another X client found on PATH (xwininfo, xprop ...).
  std::optional<std::string> x_tool(const std::string& tool, const std::vector<std::string>& args);

  // The whole screen as a PNG file.
  bool grab(const std::filesystem::path& png) const { return x_.grab(png); }

  // Polls a condition (real time, the program runs on its own clock) until it holds.
  static bool eventually(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
                         std::chrono::milliseconds step = std::chrono::milliseconds(100));

 private:
  bool pointer_at(int screen_x, int screen_y);
  Xvfb x_;
  pid_t window_manager_ = 0;
  std::vector<pid_t> started_;
};

}  // namespace w32test

#endif
