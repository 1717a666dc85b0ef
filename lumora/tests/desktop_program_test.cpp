/*
 * lumora as a program of the Linux desktop, run as its own process: under the desktop host its
 * windows are windows of an X display (found, clicked and grabbed as a person would), and the
 * Linux session ends it cleanly; a display it cannot open is an error it says.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "w32/machine.h"
#include "w32test/desktop_session.h"
#include "w32test/small_disk.h"

namespace lumora_test {
namespace {

using namespace std::chrono_literals;

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Waits until the file holds the text (the program's trace or its messages).
bool eventually_contains(const std::filesystem::path& file, const std::string& text,
                         std::chrono::milliseconds timeout = 15000ms) {
  return w32test::DesktopSession::eventually(
      [&] { return read_all(file).find(text) != std::string::npos; }, timeout);
}

// The program as its own process without any display: environment and output of the test's.
pid_t spawn(const std::vector<std::string>& env_in, const std::filesystem::path& output) {
  std::vector<std::string> env = env_in;
  if (const char* path = getenv("PATH")) env.push_back(std::string("PATH=") + path);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const char* argv[] = {LUMORA_EXE, nullptr};
  pid_t pid = 0;
  const int r =
      posix_spawn(&pid, LUMORA_EXE, &actions, nullptr, const_cast<char**>(argv), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : 0;
}

std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

using LumoraProgramTest = LumoraTest;

// Run over ssh, with no display at all, the program tells once that nothing will be shown and
// how to see it, and goes on running.
TEST_F(LumoraProgramTest, WithoutAnyDisplayItSaysOnceThatItRunsHeadless) {
  const auto root = machine_.root() / "program";
  const auto log = machine_.root() / "program.log";
  pid_t pid = spawn({"W32_ROOT=" + root.string(), "HOME=" + root.string(), "W32_CAPTURE=testcam",
                     "W32_AUDIO=none", "W32_TRACE=messages"},
                    log);
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(eventually_contains(log, "WM_SHOWWINDOW 1 0 to \"Lumora\"")) << read_all(log);
  kill(pid, SIGTERM);
  ASSERT_TRUE(wait_for(pid, 15000ms));
  const std::string said = read_all(log);
  const std::string notice = "lumora: no display (DISPLAY is not set): running headless";
  EXPECT_NE(said.find(notice), std::string::npos) << said;
  EXPECT_EQ(said.find(notice), said.rfind(notice)) << said;
  EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
}

TEST_F(LumoraProgramTest, SigtermEndsTheSessionSoTheSettingsAreSavedAndTheExitIsClean) {
  const auto root = machine_.root() / "program";
  const auto log = machine_.root() / "program.log";
  pid_t pid = spawn({"W32_ROOT=" + root.string(), "HOME=" + root.string(), "W32_DISPLAY=headless",
                     "W32_CAPTURE=testcam", "W32_AUDIO=none", "W32_TRACE=messages"},
                    log);
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(eventually_contains(log, "WM_SHOWWINDOW 1 0 to \"Lumora\"")) << read_all(log);
  kill(pid, SIGTERM);
  auto status = wait_for(pid, 15000ms);
  ASSERT_TRUE(status) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << read_all(log);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  const std::string trace = read_all(log);
  EXPECT_NE(trace.find("WM_QUERYENDSESSION"), std::string::npos);
  EXPECT_NE(trace.find("WM_ENDSESSION 1"), std::string::npos);
  // The program's settings, as it wrote them when its frame closed.
  w32::machine::reopen(root);
  for (const char* name :
       {"bCanAudio", "bCanTimeLimit", "nFrameRate", "nTimeLimit", "szAviName", "szBmpName"}) {
    DWORD type = 0;
    std::string bytes;
    EXPECT_TRUE(read_value(name, type, bytes)) << name << " was not saved";
  }
}

// The same end on a machine whose disk is full: the settings cannot be written, and the program
// says so once instead of ending as if they were saved.
TEST_F(LumoraProgramTest, SettingsAFullDiskCannotTakeAreSaidOnceAtTheEnd) {
  w32test::SmallDisk disk(machine_.root() / "disk", 16 * 1024 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const auto root = disk.folder() / "program";
  const std::vector<std::string> env = {
      "W32_ROOT=" + root.string(), "HOME=" + root.string(), "W32_DISPLAY=headless",
      "W32_CAPTURE=testcam",       "W32_AUDIO=none",        "W32_TRACE=messages"};
  std::string said;
  for (int run = 0; run < 2; ++run) {
    // The first run makes the machine and its settings; the second finds the disk full.
    if (run == 1) {
      ASSERT_TRUE(disk.fill());
    }
    const auto log = machine_.root() / ("program" + std::to_string(run) + ".log");
    pid_t pid = spawn(env, log);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(eventually_contains(log, "WM_SHOWWINDOW 1 0 to \"Lumora\"")) << read_all(log);
    kill(pid, SIGTERM);
    auto status = wait_for(pid, 15000ms);
    ASSERT_TRUE(status) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << read_all(log);
    said = read_all(log);
    const size_t told = count_of(said, "a changed setting was not saved");
    EXPECT_EQ(told, run == 0 ? 0u : 1u) << said.substr(said.size() > 2000 ? said.size() - 2000 : 0);
  }
  EXPECT_NE(said.find("the disk is full"), std::string::npos);
}

TEST_F(LumoraProgramTest, ADisplayAskedForThatCannotBeOpenedIsAnErrorNotAHeadlessRun) {
  for (const char* kind : {"desktop", "sdl"}) {
    const auto root = machine_.root() / kind;
    const auto log = machine_.root() / (std::string(kind) + ".log");
    pid_t pid = spawn(
        {"W32_ROOT=" + root.string(), "HOME=" + root.string(), std::string("W32_DISPLAY=") + kind,
         "DISPLAY=:9871", "W32_CAPTURE=testcam", "W32_AUDIO=none"},
        log);
    ASSERT_NE(pid, 0);
    auto status = wait_for(pid, 15000ms);
    ASSERT_TRUE(status) << kind << ": the program ran on without its display";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_NE(WEXITSTATUS(*status), 0) << kind;
    const std::string said = read_all(log);
    EXPECT_NE(said.find("cannot open the X display :9871 for W32_DISPLAY=" + std::string(kind)),
              std::string::npos)
        << said;
  }
  // Not asked for by name, the display's absence is said and the program runs on without it.
  const auto root = machine_.root() / "auto";
  const auto log = machine_.root() / "auto.log";
  pid_t pid = spawn({"W32_ROOT=" + root.string(), "HOME=" + root.string(), "DISPLAY=:9871",
                     "W32_CAPTURE=testcam", "W32_AUDIO=none", "W32_TRACE=messages"},
                    log);
  ASSERT_NE(pid, 0);
  EXPECT_TRUE(eventually_contains(log, "WM_SHOWWINDOW 1 0 to \"Lumora\"")) << read_all(log);
  const std::string said = read_all(log);
  EXPECT_NE(said.find("cannot open the X display :9871: "), std::string::npos) << said;
  EXPECT_NE(said.find("; running without windows (W32_DISPLAY=headless)"), std::string::npos)
      << said;
  kill(pid, SIGTERM);
  auto status = wait_for(pid, 15000ms);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Where the toolbar's buttons lie in the frame (as the program lays them out in-process).
struct Layout {
  int frame_width = 0, frame_height = 0;
  RECT options{}, snapshot{};  // relative to the frame's top-left corner
};

// Under a bare X server, and under a window manager that takes the windows into its frames.
class LumoraDesktopTest : public LumoraTest, public testing::WithParamInterface<std::string> {
 protected:
  Layout learn_layout() {
    Layout l;
    Start();
    Connect();
    Advance(100);
    const RECT f = window_rect(frame()->m_hWnd);
    l.frame_width = width(f);
    l.frame_height = height(f);
    auto button = [&](int index) {
      RECT r{};
      frame()->m_wndToolBar.GetItemRect(index, &r);
      POINT tl{r.left, r.top}, br{r.right, r.bottom};
      ::ClientToScreen(frame()->m_wndToolBar.m_hWnd, &tl);
      ::ClientToScreen(frame()->m_wndToolBar.m_hWnd, &br);
      return RECT{tl.x - f.left, tl.y - f.top, br.x - f.left, br.y - f.top};
    };
    l.options = button(0);
    l.snapshot = button(2);
    return l;
  }
};

TEST_P(LumoraDesktopTest, TheFrameMenusAndMessageBoxesAreWindowsOfTheDesktop) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const std::string manager = GetParam();
  if (!manager.empty() && !w32test::DesktopSession::has_window_manager(manager))
    GTEST_SKIP() << manager << " is not installed";
  const Layout layout = learn_layout();
  ASSERT_GT(layout.frame_width, 0);
  w32test::DesktopSession x(manager.empty() ? 200 : 205, manager);
  ASSERT_TRUE(x.ok());
  const std::string caption = "Kestrane Skivra-USB 300";
  const auto log = machine_.root() / "desktop.log";
  const std::vector<std::string> env = {"W32_DISPLAY=desktop", "W32_CAPTURE=testcam",
                                        "W32_TRACE=messages"};
  pid_t pid = x.start(installed_program(machine_.root() / "camera").string(),
                      machine_.root() / "camera", env, {}, log);
  ASSERT_NE(pid, 0);

  // The frame is a window of its own, of the frame's size.
  const unsigned long frame = x.find_window(caption);
  ASSERT_NE(frame, 0u) << read_all(log);
  std::optional<w32test::ScreenRect> g;
  ASSERT_TRUE(x.eventually([&] {
    g = x.geometry(frame);
    return g && g->width == layout.frame_width && g->height == layout.frame_height;
  })) << "the frame's window is "
      << (g ? g->width : 0) << "x" << (g ? g->height : 0);

  // The window manager sees the program's icon.
  auto icon = x.x_tool("xprop", {"-id", std::to_string(frame), "_NET_WM_ICON"});
  EXPECT_TRUE(icon && icon->find("Icon (32 x 32)") != std::string::npos)
      << (icon ? *icon : "no xprop");

  // The camera's colour bars are on the X screen, inside the frame's window.
  const auto shot = machine_.root() / "desktop.png";
  EXPECT_TRUE(x.eventually([&] {
    w32::gdi::Surface s;
    if (!x.grab(shot) || !w32::gdi::read_png(shot, s)) return false;
    for (int y = g->y; y < g->y + g->height && y < s.height; y += 5)
      if (shows_bars(s, y, g->x, std::min(s.width, g->x + g->width))) return true;
    return false;
  })) << "no colour bars in the frame's window";

  // The Options button opens its menu as a pop-up window of its own below the button.
  const RECT& opt = layout.options;
  ASSERT_TRUE(x.click(g->x + (opt.left + opt.right) / 2, g->y + (opt.top + opt.bottom) / 2));
  const unsigned long menu = x.find_window("#32768", 5000ms);
  ASSERT_NE(menu, 0u) << "no pop-up window for the Options menu";
  auto mg = x.geometry(menu);
  ASSERT_TRUE(mg);
  EXPECT_GE(mg->y, g->y + opt.bottom - 2);
  EXPECT_LE(mg->y, g->y + opt.bottom + 40);
  EXPECT_NEAR(mg->x, g->x + opt.left, 8);
  // Escape closes it again.
  ASSERT_TRUE(x.key("Escape"));
  EXPECT_TRUE(x.eventually([&] { return x.find_windows("#32768").empty(); }, 5000ms));

  // A click at the snapshot button's place on the screen reaches the button.
  const RECT& snap = layout.snapshot;
  ASSERT_TRUE(x.click(g->x + (snap.left + snap.right) / 2, g->y + (snap.top + snap.bottom) / 2));
  EXPECT_TRUE(eventually_contains(log, "WM_COMMAND " + std::to_string(ID_SNAPSHOT) + " ", 5000ms))
      << read_all(log);

  EXPECT_EQ(x.stop(pid), 0);

  // A message box (the driver the settings name is not there) is a window above the frame.
  store_string("szDriverName", "No Such Camera");
  const auto log2 = machine_.root() / "message.log";
  pid = x.start(installed_program(machine_.root()).string(), machine_.root(), env, {}, log2);
  ASSERT_NE(pid, 0);
  std::vector<unsigned long> windows;
  ASSERT_TRUE(x.eventually([&] {
    windows = x.find_windows(caption);
    return windows.size() == 2;
  })) << read_all(log2);
  // One belongs to the other (the window manager keeps it above), and it is above.
  unsigned long box = x.transient_for(windows[0]) == windows[1] ? windows[0] : windows[1];
  unsigned long owner = box == windows[0] ? windows[1] : windows[0];
  EXPECT_EQ(x.transient_for(box), owner);
  const auto order = x.stacking();
  const auto box_at = std::find(order.begin(), order.end(), box);
  const auto owner_at = std::find(order.begin(), order.end(), owner);
  ASSERT_TRUE(box_at != order.end() && owner_at != order.end());
  EXPECT_LT(box_at - order.begin(), owner_at - order.begin()) << "the message box is not on top";
  x.stop(pid);
}

// A new user's machine on a desktop: the snapshot button clicked on the screen opens the viewer
// and the picture waits in the Pictures folder that the user's user-dirs.dirs names.
TEST_P(LumoraDesktopTest, ASnapshotClickedOnTheDesktopLandsInThePicturesFolder) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const std::string manager = GetParam();
  if (!manager.empty() && !w32test::DesktopSession::has_window_manager(manager))
    GTEST_SKIP() << manager << " is not installed";
  const Layout layout = learn_layout();
  w32test::DesktopSession x(manager.empty() ? 210 : 215, manager);
  ASSERT_TRUE(x.ok());
  // The session's home is the program's machine folder.
  const auto home = machine_.root() / "user";
  std::filesystem::create_directories(home / "settings");
  std::ofstream(home / "settings" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const auto log = machine_.root() / "files.log";
  pid_t pid = x.start(LUMORA_EXE, home,
                      {"W32_DISPLAY=desktop", "W32_CAPTURE=testcam", "W32_FILES=xdg",
                       "XDG_CONFIG_HOME=" + (home / "settings").string()},
                      {}, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame = x.find_window("Kestrane Skivra-USB 300");
  ASSERT_NE(frame, 0u) << read_all(log);
  std::optional<w32test::ScreenRect> g;
  ASSERT_TRUE(x.eventually([&] {
    g = x.geometry(frame);
    return g && g->width == layout.frame_width;
  }));
  const auto picture = home / "Bilder" / "Skivra-USB 300" / "Pic0.TMP";
  const RECT& snap = layout.snapshot;
  ASSERT_TRUE(x.eventually([&] {
    x.click(g->x + (snap.left + snap.right) / 2, g->y + (snap.top + snap.bottom) / 2);
    return x.eventually(
        [&] {
          std::error_code ec;
          return std::filesystem::file_size(picture, ec) > 54 && !ec;
        },
        2000ms);
  })) << read_all(log);
  EXPECT_NE(x.find_window("Pic0.BMP - by", 10000ms), 0u) << "no viewer window";
  EXPECT_FALSE(std::filesystem::exists(home / "drive_c" / "Pic0.TMP"));
  EXPECT_EQ(x.stop(pid), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LumoraDesktopTest, testing::Values("", "openbox"),
                         w32test::window_manager_name);

}  // namespace
}  // namespace lumora_test
