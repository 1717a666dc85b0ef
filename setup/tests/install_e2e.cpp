/*
 * The distribution as a person uses it, on an X server of its own: SETUP.EXE from build/dist
 * run on a fresh machine and clicked through (Next, Yes, Next, Finish); the
 * installed camera program started from the group's desktop entry shows the test camera; the
 * uninstaller started from its entry removes what it installed and the group. A listing of
 * the machine before and after shows what stays.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "w32test/desktop_entry.h"
#include "w32test/desktop_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using w32test::DesktopSession;

// The Exec line of a desktop entry, split as a desktop splits it.
std::vector<std::string> exec_of(const fs::path& entry) {
  return w32test::exec_arguments(w32test::read_desktop_entry(entry)["Exec"]);
}

// Every file of the machine's drive C: with its size, relative to the machine.
std::map<std::string, uintmax_t> listing(const fs::path& root) {
  std::map<std::string, uintmax_t> out;
  for (const auto& e : fs::recursive_directory_iterator(root / "drive_c")) {
    if (!e.is_regular_file()) continue;
    out[fs::relative(e.path(), root).string()] = e.file_size();
  }
  return out;
}

// The RGB pixels of a screen grab, decoded by ffmpeg.
std::vector<unsigned char> pixels(const fs::path& png) {
  std::string cmd = "ffmpeg -v error -i '" + png.string() + "' -f rawvideo -pix_fmt rgb24 -";
  std::vector<unsigned char> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.insert(out.end(), buf, buf + n);
  pclose(p);
  return out;
}

// Pixels of the setup's page grey (the sheets) on the screen.
size_t grey_pixels(const std::vector<unsigned char>& rgb) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (rgb[i] == 192 && rgb[i + 1] == 192 && rgb[i + 2] == 192) ++n;
  return n;
}

struct Point {
  int x, y;
};

// The push buttons along the bottom of the dialog on the screen (the grey box), found by their
// lit top edges in the box's lowest rows. Their centres, left to right.
std::vector<Point> bottom_buttons(const std::vector<unsigned char>& rgb) {
  const int w = w32test::Xvfb::kWidth, h = w32test::Xvfb::kHeight;
  if (rgb.size() < static_cast<size_t>(w * h * 3)) return {};
  auto at = [&](int x, int y, int r, int g, int b) {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return p[0] == r && p[1] == g && p[2] == b;
  };
  int left = w, top = h, right = 0, bottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y, 192, 192, 192)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // Runs of white as long as a button is wide: the buttons' lit top edges (the separator
  // above them is longer).
  auto runs = [&](int y) {
    std::vector<Point> found;
    for (int x = left; x <= right;) {
      if (!at(x, y, 255, 255, 255)) {
        ++x;
        continue;
      }
      int start = x;
      while (x <= right && at(x, y, 255, 255, 255)) ++x;
      if (x - start >= 40 && x - start <= 150) found.push_back({(start + x) / 2, y + 10});
    }
    return found;
  };
  // A default button's edge lies a row lower than the others': every row counts, and a
  // button is the first run found near its centre.
  std::vector<Point> out;
  for (int y = std::max(top, bottom - 40); y <= bottom; ++y)
    for (const Point& p : runs(y)) {
      bool known = false;
      for (const Point& q : out) known |= std::abs(q.x - p.x) < 20;
      if (!known) out.push_back(p);
    }
  std::sort(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  return out;
}

// Processes whose program file is the given host file.
std::vector<pid_t> processes_of(const fs::path& program) {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    fs::path exe = fs::read_symlink(e.path() / "exe", ec);
    if (!ec && exe == program) out.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return out;
}

class InstallE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DesktopSession::available()) GTEST_SKIP() << "no Xvfb, ffmpeg or xdotool";
    root_ = fs::temp_directory_path() / ("setup-e2e-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "machine.ini")
        << "[machine]\nversion=win2000\nscreen=1024x768\ncapture=testcam\naudio=none\n"
           "display=sdl\nlanguage=en\n[drives]\nC=drive_c\nZ=/\n";
    shots_ = fs::path(SETUP_E2E_SHOTS);
    fs::create_directories(shots_);
  }
  void TearDown() override {
    for (pid_t p : extra_) kill(p, SIGKILL);
    if (!getenv("W32_KEEP_MACHINE")) fs::remove_all(root_);
  }
  fs::path host(const std::string& rel) const { return root_ / "drive_c" / rel; }
  std::vector<std::string> env() const { return {"W32_DISPLAY=sdl", "W32_CAPTURE=testcam"}; }

  // Clicks the n-th button from the right at the bottom of the dialog on the screen, once the
  // dialog shows that many (a window that just appeared may not be painted yet).
  void click_button(DesktopSession& s, const std::vector<unsigned char>& screen, size_t n,
                    const std::string& what) {
    std::vector<Point> buttons = bottom_buttons(screen);
    DesktopSession::eventually(
        [&] {
          if (buttons.size() > n) return true;
          s.grab(shots_ / "e2e_waiting.png");
          buttons = bottom_buttons(pixels(shots_ / "e2e_waiting.png"));
          return buttons.size() > n;
        },
        20000ms, 200ms);
    ASSERT_GT(buttons.size(), n) << "no " << what << " button on the screen";
    Point p = buttons[buttons.size() - 1 - n];
    ASSERT_TRUE(s.click(p.x, p.y)) << what;
  }
  // Grabs the screen until it is different from `before` (the program answered a key).
  std::vector<unsigned char> wait_change(DesktopSession& s,
                                         const std::vector<unsigned char>& before,
                                         const std::string& name) {
    std::vector<unsigned char> now;
    DesktopSession::eventually(
        [&] {
          s.grab(shots_ / name);
          now = pixels(shots_ / name);
          return !now.empty() && now != before;
        },
        20000ms, 200ms);
    return now;
  }

  fs::path root_, shots_;
  std::vector<pid_t> extra_;
};

TEST_F(InstallE2E, SetupInstallsTheCameraAndTheUninstallerRemovesIt) {
  DesktopSession s(190);
  ASSERT_TRUE(s.ok());
  const fs::path dist = SETUP_DIST_DIR;
  ASSERT_TRUE(fs::exists(dist / "SETUP.EXE"));

  pid_t setup = s.start((dist / "SETUP.EXE").string(), root_, env());
  ASSERT_NE(setup, 0);
  ASSERT_NE(s.find_window("Kestrane desktop", 20000ms), 0u);
  std::vector<unsigned char> screen;
  ASSERT_TRUE(DesktopSession::eventually(
      [&] {
        s.grab(shots_ / "e2e_welcome.png");
        screen = pixels(shots_ / "e2e_welcome.png");
        return grey_pixels(screen) > 50000;
      },
      20000ms, 200ms))
      << "the wizard did not show";
  const auto before = listing(root_);

  click_button(s, screen, 1, "Next");
  screen = wait_change(s, screen, "e2e_license.png");
  click_button(s, screen, 1, "Yes");
  screen = wait_change(s, screen, "e2e_destination.png");
  click_button(s, screen, 1, "Next");  // the copy, the group, the registration
  const fs::path program_folder = host("Skivra-USB 300");
  const fs::path group =
      host("Documents and Settings/Administrator/Start Menu/Programs/Skivra-USB 300");
  ASSERT_TRUE(DesktopSession::eventually(
      [&] { return fs::exists(group / "Skivra-USB 300 HELP.desktop"); }, 30000ms));
  EXPECT_TRUE(fs::exists(program_folder / "LUMORA.EXE"));
  EXPECT_TRUE(fs::exists(program_folder / "reelrec.dll"));
  {
    // The installed program carries its version block (UTF-16 key of the platform's format).
    std::ifstream in(program_folder / "LUMORA.EXE", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::u16string key = u"VS_VERSION_INFO";
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(key.data()), key.size() * 2)),
              std::string::npos);
  }
  screen = wait_change(s, screen, "e2e_complete.png");
  click_button(s, screen, 0, "Finish");  // and the restart the page offers
  auto status = s.wait_exit(setup, 30000ms);
  ASSERT_TRUE(status.has_value()) << "setup did not end";
  EXPECT_TRUE(WIFEXITED(*status));

  // The camera program from its entry: the launcher of the machine starts it.
  std::vector<std::string> exec = exec_of(group / "Skivra-USB 300.desktop");
  ASSERT_EQ(exec.size(), 4u);
  EXPECT_EQ(exec[0].find(SETUP_BUILD_DIR), std::string::npos) << "nothing from the build tree";
  pid_t launcher = s.start(exec[0], root_, env(), {exec.begin() + 1, exec.end()});
  ASSERT_NE(launcher, 0);
  std::vector<pid_t> lumora;
  ASSERT_TRUE(DesktopSession::eventually(
      [&] { return !(lumora = processes_of(program_folder / "LUMORA.EXE")).empty(); }, 20000ms));
  extra_ = lumora;
  // The test camera's picture moves: two grabs of the running program differ.
  std::vector<unsigned char> first, second;
  ASSERT_TRUE(DesktopSession::eventually(
      [&] {
        s.grab(shots_ / "e2e_lumora.png");
        first = pixels(shots_ / "e2e_lumora.png");
        std::this_thread::sleep_for(300ms);
        s.grab(shots_ / "e2e_lumora2.png");
        second = pixels(shots_ / "e2e_lumora2.png");
        return !first.empty() && first != second && grey_pixels(second) > 1000;
      },
      30000ms, 500ms))
      << "no moving camera picture";
  for (pid_t p : lumora) kill(p, SIGTERM);
  DesktopSession::eventually([&] { return processes_of(program_folder / "LUMORA.EXE").empty(); });
  extra_.clear();

  // The uninstaller from its entry: confirm with OK (Cancel is the default), then the sheet.
  exec = exec_of(group / "Uninstall Skivra-USB 300.desktop");
  ASSERT_EQ(exec.size(), 4u);
  s.grab(shots_ / "e2e_before_uninstall.png");
  screen = pixels(shots_ / "e2e_before_uninstall.png");
  ASSERT_NE(s.start(exec[0], root_, env(), {exec.begin() + 1, exec.end()}), 0);
  screen = wait_change(s, screen, "e2e_confirm.png");
  click_button(s, screen, 1, "OK");
  ASSERT_TRUE(DesktopSession::eventually([&] { return !fs::exists(group); }, 30000ms))
      << "the group stayed";
  EXPECT_FALSE(fs::exists(program_folder / "LUMORA.EXE"));
  const fs::path second_stage = host("WINDOWS/uninstal.exe");
  screen = wait_change(s, screen, "e2e_uninstalled.png");
  click_button(s, screen, 0, "Next");
  screen = wait_change(s, screen, "e2e_uninstall_complete.png");
  click_button(s, screen, 0, "Finish");
  EXPECT_TRUE(
      DesktopSession::eventually([&] { return processes_of(second_stage).empty(); }, 30000ms));

  // What changed on drive C: besides the platform's own files.
  auto after = listing(root_);
  std::set<std::string> added, removed;
  for (const auto& [f, size] : after)
    if (!before.count(f)) added.insert(f);
  for (const auto& [f, size] : before)
    if (!after.count(f)) removed.insert(f);
  std::set<std::string> expected_added = {
      "drive_c/WINDOWS/uninstal.exe", "drive_c/WINDOWS/system.ini",
      "drive_c/WINDOWS/SYSTEM32/w32run", "drive_c/WINDOWS/SYSTEM32/libw32.so"};
  std::set<std::string> unexpected;
  for (const auto& f : added)
    if (!expected_added.count(f)) unexpected.insert(f);
  EXPECT_TRUE(unexpected.empty()) << [&] {
    std::string s;
    for (const auto& f : unexpected) s += f + "\n";
    return s;
  }();
  EXPECT_TRUE(removed.empty());
  EXPECT_TRUE(after.count("drive_c/WINDOWS/uninstal.exe"));
  EXPECT_FALSE(fs::exists(program_folder)) << "the libraries went, and the folder with them";
}

}  // namespace

namespace {

// The host ending the program (SIGTERM) while setup copies: it ends there, as a log-off ends it,
// without crashing on the windows the session's end destroyed.
TEST_F(InstallE2E, SigtermWhileSetupCopiesEndsItThere) {
  DesktopSession s(191);
  ASSERT_TRUE(s.ok());
  // A medium whose program file is missing: the copy waits on its message box there.
  const fs::path medium = root_ / "medium";
  fs::copy(SETUP_DIST_DIR, medium, fs::copy_options::recursive);
  fs::remove(medium / "LUMORA.EX_");
  pid_t setup = s.start((medium / "SETUP.EXE").string(), root_, env());
  ASSERT_NE(setup, 0);
  std::vector<unsigned char> screen;
  ASSERT_TRUE(DesktopSession::eventually(
      [&] {
        s.grab(shots_ / "e2e_term_welcome.png");
        screen = pixels(shots_ / "e2e_term_welcome.png");
        return grey_pixels(screen) > 50000;
      },
      20000ms, 200ms))
      << "the wizard did not show";
  click_button(s, screen, 1, "Next");
  screen = wait_change(s, screen, "e2e_term_license.png");
  click_button(s, screen, 1, "Yes");
  screen = wait_change(s, screen, "e2e_term_destination.png");
  click_button(s, screen, 1, "Next");
  const fs::path program_folder = host("Skivra-USB 300");
  // The record before the missing one (the machine's folder names keep their own case).
  ASSERT_TRUE(DesktopSession::eventually(
      [&] {
        return fs::exists(host("WINDOWS/SYSTEM32/DRIVERS/Ktcamd.SYS")) ||
               fs::exists(host("WINDOWS/SYSTEM32/Drivers/Ktcamd.SYS"));
      },
      30000ms))
      << "the copy did not reach the missing file";
  screen = wait_change(s, screen, "e2e_term_cannot_read.png");
  kill(setup, SIGTERM);
  auto status = s.wait_exit(setup, 30000ms);
  ASSERT_TRUE(status.has_value()) << "setup did not end";
  EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_TRUE(fs::exists(program_folder / "UNINSTAL.EXE"));
  EXPECT_FALSE(fs::exists(program_folder / "LUMORA.HLP")) << "no file after the session ended";
  EXPECT_FALSE(
      fs::exists(host("Documents and Settings/Administrator/Start Menu/Programs/"
                      "Skivra-USB 300")));
}

// The bytes the copy list takes once installed: a compressed file's length from its header.
uint64_t installed_bytes(const fs::path& medium) {
  uint64_t total = 0;
  for (const auto& e : fs::directory_iterator(medium)) {
    const std::string name = e.path().filename().string();
    if (name == "libw32.so" || name == "w32run") continue;
    std::ifstream in(e.path(), std::ios::binary);
    unsigned char head[14] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() == 14 && std::memcmp(head, "SZDD", 4) == 0)
      total += head[10] | head[11] << 8 | head[12] << 16 | static_cast<uint64_t>(head[13]) << 24;
    else
      total += e.file_size();
  }
  return total;
}

// Drive C: nearly full (the small-disk stand-in preloaded into setup): the copy fits, the
// platform's library the group's entries start does not. Setup says "Out of disk space." and,
// answered with Abort, ends by itself, leaving no empty entry and no temporary file.
TEST_F(InstallE2E, OnANearlyFullDiskSetupSaysSoAndAbortEndsItWithNothingHalfWritten) {
  DesktopSession s(192);
  ASSERT_TRUE(s.ok());
  const fs::path dist = SETUP_DIST_DIR;
  const uint64_t free = installed_bytes(dist) + 200 * 1024;
  ASSERT_LT(free, fs::file_size(dist / "libw32.so"));
  fs::create_directories(root_ / "drive_c");
  std::vector<std::string> e = env();
  e.push_back(std::string("LD_PRELOAD=") + SETUP_FULL_DISK_LIBRARY);
  e.push_back("W32TEST_FULL_DISK_FOLDER=" + fs::canonical(root_ / "drive_c").string());
  e.push_back("W32TEST_FULL_DISK_FREE=" + std::to_string(free));
  pid_t setup = s.start((dist / "SETUP.EXE").string(), root_, e);
  ASSERT_NE(setup, 0);
  std::vector<unsigned char> screen;
  ASSERT_TRUE(DesktopSession::eventually(
      [&] {
        s.grab(shots_ / "e2e_full_welcome.png");
        screen = pixels(shots_ / "e2e_full_welcome.png");
        return grey_pixels(screen) > 50000;
      },
      20000ms, 200ms))
      << "the wizard did not show";
  click_button(s, screen, 1, "Next");
  screen = wait_change(s, screen, "e2e_full_license.png");
  click_button(s, screen, 1, "Yes");
  screen = wait_change(s, screen, "e2e_full_destination.png");
  click_button(s, screen, 1, "Next");
  const fs::path program_folder = host("Skivra-USB 300");
  ASSERT_TRUE(DesktopSession::eventually([&] { return fs::exists(program_folder / "grabwin.dll"); },
                                         30000ms))
      << "the copy did not fit";
  // "Out of disk space." with Abort, Retry and Ignore: Abort (its mnemonic) until setup ends.
  std::optional<int> status;
  DesktopSession::eventually(
      [&] {
        s.grab(shots_ / "e2e_full_out_of_space.png");
        s.key("a");
        return (status = s.wait_exit(setup, 500ms)).has_value();
      },
      30000ms, 100ms);
  ASSERT_TRUE(status.has_value()) << "setup went on as if it had finished";
  EXPECT_TRUE(WIFEXITED(*status));
  std::vector<std::string> left;
  for (const auto& f : fs::recursive_directory_iterator(root_ / "drive_c")) {
    const std::string name = f.path().filename().string();
    if (!f.is_regular_file()) continue;
    if (name.find(".tmp") != std::string::npos || name.find(".new") != std::string::npos ||
        (name.rfind("VIF", 0) == 0 && f.path().extension() == ".TMP") ||
        (f.path().extension() == ".desktop" && f.file_size() == 0))
      left.push_back(fs::relative(f.path(), root_).string());
  }
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_FALSE(
      fs::exists(host("Documents and Settings/Administrator/Start Menu/Programs/Skivra-USB 300/"
                      "Skivra-USB 300.desktop")));
}

}  // namespace
