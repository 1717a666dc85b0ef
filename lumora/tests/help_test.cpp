/*
 * Help as the user meets it: Help > Help and F1 open the guide beside the program on its
 * contents page, asking again brings the same viewer forward, closing the program closes it,
 * and every link and picture of the guide leads somewhere in each of its languages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "user/help/help_file.h"
#include "user/help/help_viewer.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/desktop_session.h"
#include "w32test/ui_input.h"
#include "gdi/surface.h"
#include "w32/display.h"

namespace lumora_test {
namespace {

using LumoraHelpTest = LumoraTest;

HWND viewer() {
  return FindWindowA(w32::help::kViewerClass, nullptr);
}

// The topmost window the user can see.
HWND top_visible() {
  HWND h = GetTopWindow(nullptr);
  while (h && !IsWindowVisible(h)) h = GetWindow(h, GW_HWNDNEXT);
  return h;
}

std::string topic_shown() {
  return w32test::text_of(GetDlgItem(viewer(), w32::help::kTopicPane));
}

TEST_F(LumoraHelpTest, HelpOpensTheGuideOnItsContentsAndComesForwardAgain) {
  Start();
  Connect();
  frame()->SendMessage(WM_COMMAND, ID_HELP_CONTENTS, 0);
  w32::wm::pump();
  ASSERT_TRUE(viewer()) << frame()->m_strHelpFile;
  EXPECT_EQ(w32test::text_of(viewer()), "Kestrane Skivra-USB 300 Help");
  EXPECT_EQ(topic_shown(), "Contents");
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    w32::display::save_window_png(viewer(), std::filesystem::path(dir) / "help_viewer.png");

  HWND first = viewer();
  w32::help::show_topic(first, "capture");
  ::SetForegroundWindow(frame()->m_hWnd);
  ::SetWindowPos(frame()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_EQ(top_visible(), frame()->m_hWnd);
  frame()->SendMessage(WM_COMMAND, ID_HELP_CONTENTS, 0);
  EXPECT_EQ(viewer(), first);
  EXPECT_EQ(top_visible(), first);
  EXPECT_EQ(topic_shown(), "Contents");

  // The viewer goes with the program.
  ASSERT_TRUE(CloseAndEnd());
  EXPECT_FALSE(viewer());
}

TEST_F(LumoraHelpTest, F1AsksForHelpToo) {
  Start();
  Connect();
  ::SetFocus(frame()->m_hWnd);
  w32test::press(VK_F1);
  w32::wm::pump();
  ASSERT_TRUE(viewer());
  EXPECT_EQ(topic_shown(), "Contents");
}

TEST_F(LumoraHelpTest, EveryTopicOfTheGuideIsReachedAndEveryLinkLeadsSomewhere) {
  std::ifstream in(LUMORA_HELP_FILE, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  w32::help::ParseError error;
  auto guide = w32::help::parse_help(text, &error);
  ASSERT_TRUE(guide) << error.line << ": " << error.message;
  EXPECT_TRUE(w32::help::broken_links(*guide).empty());
  ASSERT_GE(guide->languages.size(), 2u);
  std::set<std::string> english;
  for (const auto& t : guide->languages.front().topics) english.insert(t.id);
  for (const auto& lang : guide->languages) {
    // From the contents page, following links, the reader reaches every topic.
    std::set<std::string> seen{lang.topics.front().id}, todo = seen;
    while (!todo.empty()) {
      const auto* t = lang.find(*todo.begin());
      todo.erase(todo.begin());
      for (const auto& b : t->blocks)
        for (const auto& s : b.spans)
          if (!s.link.empty() && seen.insert(s.link).second) todo.insert(s.link);
    }
    std::set<std::string> all;
    for (const auto& t : lang.topics) all.insert(t.id);
    EXPECT_EQ(seen, all) << lang.tag;
    EXPECT_EQ(all, english) << lang.tag << " has other topics than English";
  }
}

// Pure white pixels of a screen grab: the viewer's topic pane is the only large white area.
int white_pixels(const std::filesystem::path& png) {
  w32::gdi::Surface s;
  if (!w32::gdi::read_png(png, s)) return -1;
  int n = 0;
  for (uint32_t p : s.pixels) n += (p & 0xFFFFFF) == 0xFFFFFF;
  return n;
}

TEST_F(LumoraHelpTest, F1OnTheRealProgramShowsTheGuide) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(250);
  ASSERT_TRUE(x.ok());
  const auto root = machine_.root() / "program-machine";
  pid_t program = x.start(LUMORA_EXE, root, {"W32_CAPTURE=testcam", "W32_DISPLAY=sdl"});
  ASSERT_NE(program, 0);
  unsigned long desktop = x.find_window("Kestrane desktop");
  ASSERT_NE(desktop, 0u);
  const auto before = machine_.root() / "before.png", after = machine_.root() / "after.png";
  ASSERT_TRUE(x.grab(before));
  EXPECT_LT(white_pixels(before), 50000);
  x.xdotool({"windowfocus", "--sync", std::to_string(desktop)});
  // F1 again until the program is up to hear it: a second request only brings the viewer
  // forward.
  EXPECT_TRUE(
      x.eventually([&] { return x.key("F1") && x.grab(after) && white_pixels(after) > 150000; },
                   std::chrono::milliseconds(15000), std::chrono::milliseconds(500)))
      << "no help viewer on the screen (" << white_pixels(after) << " white pixels)";
  EXPECT_EQ(WEXITSTATUS(x.stop(program)), 0);
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    std::filesystem::copy_file(after, std::filesystem::path(dir) / "help_on_x.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// The program group's help item, as the desktop's menu starts it: the launcher opens the guide
// in the help viewer, a window of the desktop of its own, and ends when it is closed.
TEST_F(LumoraHelpTest, TheGroupsHelpItemOpensTheGuideThroughTheLauncher) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(256);
  ASSERT_TRUE(x.ok());
  const auto root = machine_.root() / "program-machine";
  const auto guide = root / "drive_c" / "Program Files" / "Kestrane" / "LUMORA.HLP";
  std::filesystem::create_directories(guide.parent_path());
  std::filesystem::copy_file(LUMORA_HELP_FILE, guide);
  pid_t launcher = x.start(W32RUN_PROGRAM, root, {"W32_DISPLAY=desktop"},
                           {root.string(), "C:\\Program Files\\Kestrane",
                            "\"C:\\Program Files\\Kestrane\\LUMORA.HLP\""});
  ASSERT_NE(launcher, 0);
  const unsigned long viewer = x.find_window("Kestrane Skivra-USB 300 Help");
  EXPECT_NE(viewer, 0u) << "no help viewer window";
  if (viewer) {
    // The close box of the viewer's own caption ends it, and with it the launcher.
    auto g = x.geometry(viewer);
    ASSERT_TRUE(g);
    x.click(g->x + g->width - 10, g->y + 10);
    auto status = x.wait_exit(launcher, std::chrono::milliseconds(15000));
    ASSERT_TRUE(status) << "the launcher stayed after its viewer was closed";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
}

}  // namespace
}  // namespace lumora_test
