/*
 * WinHelpA and the help viewer as a program and its user meet them: the viewer opened on the
 * contents page, asked again and brought forward, links followed and Back, context numbers,
 * the messages for a missing or damaged file, closing by HELP_QUIT or with the owner, and the
 * browser's pages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "gdi/internal.h"
#include "user/help/help_browser.h"
#include "user/help/help_file.h"
#include "user/help/help_viewer.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/winhelp.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Each test runs on a fresh machine where the fixture has written a small help file and created an
// owner window. The tests call WinHelpA, then look at what came of it: window text and z-order,
// pixels of a saved image, message box text or files on disk. guide() fixes the topics, their
// order and the context number that the expected values depend on. The viewer is found again by
// its class at each check, so a closed one shows up as null.
const char kFile[] = "C:\\Program Files\\Cam\\CAM.HLP";

// Builds the help source with the picture embedded as base64. The topic order matters to the
// tests: contents, snap and record have list indexes 0, 1 and 2. Context 1005 belongs to snap,
// which also holds a link to record and the picture.
std::string guide(const std::filesystem::path& scratch) {
  // A 4 x 3 red PNG made by the platform's own writer stands for a screenshot.
  w32::gdi::Surface s;
  // 4 x 3 gives 12 pure red pixels, the number the pixel test later looks for.
  s.resize(4, 3, 0xFF0000);
  const auto tmp = scratch / "picture.png";
  w32::gdi::write_png(s, tmp);
  std::ifstream in(tmp, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  // The bytes are already in the vector, so the scratch picture can go before the test looks at
  // the machine's files.
  std::filesystem::remove(tmp);
  return "%help 1\n%title Cam Help\n"
         "%topic contents Contents\n- [[snap]]\n- [[record]] & <more>\n"
         "%topic snap Snapshots\n%context 1005\nSee [[record|how to record]].\n\n![shot]\n"
         "%topic record Recording\nClick twice.\n"
         "%picture shot\n" +
         w32::help::encode_base64(png) + "%end\n";
}

class HelpViewerTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    machine_.write_file(kFile, guide(machine_.root()));
    owner_ = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                             nullptr, nullptr, nullptr, nullptr);
  }
  // One test destroys the owner itself, so the handle is checked before it is destroyed here.
  void TearDown() override {
    if (IsWindow(owner_)) DestroyWindow(owner_);
  }
  // Looks the window up afresh on each call and gives null when no viewer is open, which is how
  // the tests check for closing.
  HWND viewer() const { return FindWindowA(w32::help::kViewerClass, nullptr); }
  // The pane's window text is the title of the topic on show, so a title is enough to tell which
  // topic is open.
  std::string topic() const { return text_of(GetDlgItem(viewer(), w32::help::kTopicPane)); }
  // Walks the top-level windows in z-order and counts those of the viewer's class. FindWindowA
  // stops at the first match and could not reveal a second viewer.
  int viewer_count() const {
    int n = 0;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
      n += w32test::class_of(h) == w32::help::kViewerClass;
    return n;
  }
  HWND owner_ = nullptr;
};

TEST_F(HelpViewerTest, OpensOnTheContentsAndComesForwardWhenAskedAgain) {
  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTENTS, 0));
  w32::wm::pump();
  HWND v = viewer();
  ASSERT_TRUE(v);
  EXPECT_EQ(text_of(v), "Cam Help");
  EXPECT_EQ(topic(), "Contents");
  // One entry for each %topic in guide(), not just those linked from the contents.
  EXPECT_EQ(SendDlgItemMessageA(v, w32::help::kTopicList, LB_GETCOUNT, 0, 0), 3);
  EXPECT_TRUE(IsWindowVisible(v));

  // The user goes on with the program; asked again (by another spelling of the same file),
  // the same viewer comes to the top on its contents page.
  ASSERT_TRUE(w32::help::show_topic(v, "record"));
  // Puts the owner above the viewer first; otherwise the later z-order check would pass even if
  // the second call raised nothing.
  SetWindowPos(owner_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(WinHelpA(owner_, "c:\\program files\\cam\\cam.hlp", HELP_FINDER, 0));
  EXPECT_EQ(viewer_count(), 1);
  EXPECT_EQ(GetTopWindow(nullptr), v);
  EXPECT_EQ(topic(), "Contents");
}

TEST_F(HelpViewerTest, LinksListAndBackNavigate) {
  // 1005 is declared under snap, so the viewer opens straight on Snapshots without the user having
  // seen the contents.
  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTEXT, 1005));
  w32::wm::pump();
  HWND v = viewer();
  ASSERT_TRUE(v);
  EXPECT_EQ(topic(), "Snapshots");
  HWND pane = GetDlgItem(v, w32::help::kTopicPane);
  auto link = w32::help::link_position(v, "record");
  ASSERT_TRUE(link);
  w32test::click_at(pane, link->x, link->y);
  EXPECT_EQ(topic(), "Recording");
  // Following a link moves the list's selection too: record is the third topic, index 2.
  EXPECT_EQ(SendDlgItemMessageA(v, w32::help::kTopicList, LB_GETCURSEL, 0, 0), 2);
  w32test::click(GetDlgItem(v, w32::help::kBackButton));
  EXPECT_EQ(topic(), "Snapshots");
  // The history reaches back to Contents although the viewer was opened on Snapshots. With nothing
  // earlier left, Back is then disabled.
  w32test::click(GetDlgItem(v, w32::help::kBackButton));
  EXPECT_EQ(topic(), "Contents");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(v, w32::help::kBackButton)));
  // Picking from the list.
  SendDlgItemMessageA(v, w32::help::kTopicList, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL sends no notification, so the test sends the LBN_SELCHANGE a user's pick would
  // cause.
  SendMessageA(v, WM_COMMAND, MAKEWPARAM(w32::help::kTopicList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(v, w32::help::kTopicList)));
  EXPECT_EQ(topic(), "Snapshots");
}

TEST_F(HelpViewerTest, TheTopicPaneShowsTextAndPictures) {
  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTEXT, 1005));
  w32::wm::pump();
  HWND pane = GetDlgItem(viewer(), w32::help::kTopicPane);
  const auto png = machine_.root() / "help.png";
  ASSERT_TRUE(w32::display::save_window_png(viewer(), png));
  w32::gdi::Surface shot;
  ASSERT_TRUE(w32::gdi::read_png(png, shot));
  RECT vr{}, pr{};
  GetWindowRect(viewer(), &vr);
  GetWindowRect(pane, &pr);
  int dark = 0, red = 0, blue = 0;
  // Both rectangles are in screen coordinates while the image starts at the viewer's top left
  // corner. Subtracting the viewer's origin turns the pane's bounds into image positions.
  for (int y = pr.top - vr.top; y < pr.bottom - vr.top; ++y)
    for (int x = pr.left - vr.left; x < pr.right - vr.left; ++x) {
      const uint32_t p = shot.at(x, y) & 0xFFFFFF;
      dark += p == 0x000000;
      red += p == 0xFF0000;
      // Counts pixels with no red or green and a blue part above 0x80: 0x0000FF counts, 0x000080
      // does not.
      blue += (p & 0xFFFF00) == 0 && (p & 0xFF) > 0x80;
    }
  EXPECT_GT(dark, 50) << "the topic's text";
  EXPECT_GT(blue, 10) << "the link's colour";
  // All 12 pixels of the 4 x 3 picture have to arrive in unmixed red.
  EXPECT_GE(red, 12) << "the picture";
  // With the variable set, the image is also kept in that directory for a person to look at; the
  // result does not depend on it.
  if (const char* dir = std::getenv("W32_UI_SNAPSHOTS"))
    std::filesystem::copy_file(png, std::filesystem::path(dir) / "help_viewer.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(HelpViewerTest, MissingOrDamagedFilesSaySoAndOpenNothing) {
  machine_.write_file("C:\\Cam\\BAD.HLP", "%help 1\n[[oops\n");
  machine_.write_file("C:\\Cam\\EMPTY.HLP", "");
  const struct {
    const char* file;
    const char* says;
  } cases[] = {{"C:\\Cam\\NONE.HLP", "Cannot find the NONE.HLP file."},
               {"C:\\Cam\\BAD.HLP", "The file BAD.HLP is not a help file, or the file is damaged."},
               {"C:\\Cam\\EMPTY.HLP", "is not a help file"},
               {"Q:\\nowhere\\X.HLP", "Cannot find the X.HLP file."}};
  for (const auto& c : cases) {
    w32test::Responders r;
    std::string said;
    // The responder has to be in place before WinHelpA is called, because the message box waits
    // for an answer inside that call. It notes the text and presses OK so the call can return.
    r.when("#32770", "Help", [&](HWND box) {
      // 0xFFFF is the identifier of the message box's text control.
      said = text_of(GetDlgItem(box, 0xFFFF));
      w32test::click_button(box, IDOK);
    });
    EXPECT_FALSE(WinHelpA(owner_, c.file, HELP_CONTENTS, 0)) << c.file;
    // A substring is enough, so a case may give just part of the message, as the EMPTY.HLP one
    // does.
    EXPECT_NE(said.find(c.says), std::string::npos) << c.file << ": " << said;
    EXPECT_FALSE(viewer()) << c.file;
  }
}

TEST_F(HelpViewerTest, HelpQuitOrTheOwnersEndClosesTheViewer) {
  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTENTS, 0));
  ASSERT_TRUE(viewer());
  EXPECT_TRUE(WinHelpA(owner_, kFile, HELP_QUIT, 0));
  EXPECT_FALSE(viewer());

  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTENTS, 0));
  // Quitting needs no file name; a null one closes the viewer as well.
  EXPECT_TRUE(WinHelpA(owner_, nullptr, HELP_QUIT, 0));
  EXPECT_FALSE(viewer());

  ASSERT_TRUE(WinHelpA(owner_, kFile, HELP_CONTENTS, 0));
  DestroyWindow(owner_);
  // The clock is moved on after the owner's end, so the viewer may take a moment to notice that
  // the window is gone.
  w32::wm::advance(1100);
  EXPECT_FALSE(viewer());
}

TEST_F(HelpViewerTest, AnUnknownContextSaysSoAndShowsTheContents) {
  w32test::Responders r;
  std::string said;
  r.when("#32770", "Help", [&](HWND box) {
    said = text_of(GetDlgItem(box, 0xFFFF));
    w32test::click_button(box, IDOK);
  });
  // The call still succeeds: the message is answered and the viewer opens on Contents in place of
  // the unknown topic.
  EXPECT_TRUE(WinHelpA(owner_, kFile, HELP_CONTEXT, 4242));
  EXPECT_NE(said.find("topic does not exist"), std::string::npos);
  EXPECT_EQ(topic(), "Contents");
}

TEST_F(HelpViewerTest, TheBrowserGetsEscapedPagesThroughTheDesktopsOpener) {
  // A stand-in opener on the PATH records what it was asked to open.
  const auto bin = machine_.root() / "bin";
  std::filesystem::create_directories(bin);
  const auto log = machine_.root() / "opened.txt";
  {
    std::ofstream s(bin / "xdg-open");
    // The script writes its first argument, the page it was asked to open, into the log.
    s << "#!/bin/sh\nprintf '%s' \"$1\" > '" << log.string() << "'\n";
  }
  chmod((bin / "xdg-open").c_str(), 0755);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Put in front of the old PATH so this opener is found before one installed on the host.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  w32::machine::set_setting("machine", "help", "browser");

  EXPECT_TRUE(WinHelpA(owner_, kFile, HELP_CONTEXT, 1005));
  EXPECT_FALSE(viewer());
  std::string opened;
  // The opener runs as its own process, so the log may appear after WinHelpA returns. Polls up to
  // 200 times at 10 ms, about two seconds; until the file can be read, the string stays empty.
  for (int i = 0; i < 200 && opened.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    std::getline(in, opened);
  }
  // Restored before the ASSERT, which would leave the test early and pass the changed PATH on to
  // later ones.
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(std::filesystem::path(opened).filename(), "snap.html");
  std::ifstream page(std::filesystem::path(opened).parent_path() / "contents.html");
  std::string html((std::istreambuf_iterator<char>(page)), {});
  // A link written without a label, [[snap]], takes the title of its topic as its text.
  EXPECT_NE(html.find("<a href=\"snap.html\">Snapshots</a>"), std::string::npos);
  EXPECT_NE(html.find("&amp; &lt;more&gt;"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(opened).parent_path() / "shot.png"));
}

// A topic longer than its pane scrolls with the wheel turned over it, and back.
TEST_F(HelpViewerTest, TheTopicScrollsWithTheWheel) {
  std::string text = "%help 1\n%title Long Help\n%topic contents Contents\n";
  // The blank line after each one makes it a paragraph of its own, so 120 of them stand well
  // beyond the pane's height.
  for (int i = 0; i < 120; ++i) text += "Line " + std::to_string(i) + " of a long topic.\n\n";
  const char long_file[] = "C:\\Program Files\\Cam\\LONG.HLP";
  machine_.write_file(long_file, text);
  ASSERT_TRUE(WinHelpA(owner_, long_file, HELP_CONTENTS, 0));
  w32::wm::pump();
  HWND pane = GetDlgItem(viewer(), w32::help::kTopicPane);
  ASSERT_NE(pane, nullptr);
  RECT r;
  GetWindowRect(pane, &r);
  // The wheel acts on what lies under the pointer, so the middle of the pane is used, in screen
  // coordinates.
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  EXPECT_EQ(GetScrollPos(pane, SB_VERT), 0);
  w32::display::mouse_wheel(x, y, -2);
  w32::wm::pump();
  const int down = GetScrollPos(pane, SB_VERT);
  EXPECT_GT(down, 0);
  // Two notches down and one up leave the pane between the top and its lowest position, which
  // shows that both directions move by steps.
  w32::display::mouse_wheel(x, y, 1);
  w32::wm::pump();
  EXPECT_GT(GetScrollPos(pane, SB_VERT), 0);
  EXPECT_LT(GetScrollPos(pane, SB_VERT), down);
  // Five notches up are more than the one still to undo; the position has to stop at 0.
  w32::display::mouse_wheel(x, y, 5);
  w32::wm::pump();
  EXPECT_EQ(GetScrollPos(pane, SB_VERT), 0);
}

}  // namespace
