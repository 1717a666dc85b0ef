/*
 * lumora on a real desktop, under no window manager and under one (openbox): every step done
 * with the mouse or the keyboard through xdotool and looked at on the X screen. A snapshot's
 * viewer saved as JPEG through File > Save As and its type drop-down, the viewer's save prompt
 * answered by one click and by Enter, the focus owner after each step (the X input focus, the
 * window manager's active window, the program's own activation), no focus changes chasing each
 * other while the Save As dialog is open, the frame placed by the window manager and dialogs
 * centred on their owners; full screen showing only the camera's picture on the monitor; and
 * the desktop's scale of 2 (machine.ini, Xft.dpi) doubling every window with input mapped back;
 * a playback window's Play button.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gdi/internal.h"
#include "jpeg_readback.h"
#include "playback/playback_wnd.h"
#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32/dlgs.h"
#include "w32/wm.h"
#include "w32test/desktop_session.h"
#include "w32test/responders.h"
#include "w32test/test_capture.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kCaption = "Kestrane Skivra-USB 300";

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The window the program last activated, as its trace of WM_ACTIVATE says, by the latest
// title the trace gave the window (it may be activated before it takes its caption).
std::string activated_by_trace(const fs::path& log) {
  std::istringstream in(read_all(log));
  std::map<std::string, std::string> titles;  // by handle
  std::string line, last;
  const std::string key = "w32 trace: WM_ACTIVATE ";
  while (std::getline(in, line)) {
    const size_t q = line.find(" to \"");
    const size_t h = line.rfind(" (");
    if (q == std::string::npos || h == std::string::npos || h < q) continue;
    const std::string handle = line.substr(h + 2, line.size() - h - 3);
    titles[handle] = line.substr(q + 5, h - q - 6);
    const size_t at = line.find(key);
    if (at != std::string::npos && (std::stoul(line.substr(at + key.size())) & 0xFFFF) != 0)
      last = handle;
  }
  return last.empty() ? "" : titles[last];
}

// The camera's colour bars on some row of the area (its counter and moving square cover some).
bool bars_in(const w32::gdi::Surface& s, int left, int top, int right, int bottom, int step = 5) {
  for (int y = top; y < bottom && y < s.height; y += step)
    if (shows_bars(s, y, left, std::min(right, s.width))) return true;
  return false;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Where things are, measured on the same program laid out in this process (headless).
struct Places {
  int frame_width = 0, frame_height = 0;
  POINT snapshot{}, full_screen{}, options{};  // toolbar buttons, from the frame's corner
  POINT file_menu{};                           // the viewer's File menu, from the viewer's corner
  SIZE viewer{};
  POINT type_arrow{}, jpeg_item{}, save_button{};  // from the Save As dialog's corner
  SIZE save_as{};
  POINT yes_button{};             // from the save prompt's corner
  int capture_setting_downs = 0;  // Down presses from the opened Options menu to the item
  RECT capture_window{};          // the picture, from the frame's corner
};

class DesktopWindowManagerTest : public StillsTest,
                                 public testing::WithParamInterface<std::string> {
 protected:
  Places learn() {
    Places p;
    StartWithCamera();
    const RECT f = window_rect(frame()->m_hWnd);
    p.frame_width = width(f);
    p.frame_height = height(f);
    p.snapshot = toolbar_button_offset_of(ID_SNAPSHOT);
    p.full_screen = toolbar_button_offset_of(ID_FULL_SCREEN);
    p.options = toolbar_button_offset_of(ID_OPTIONS);
    HMENU options = frame()->m_menuOptions.m_hMenu;
    for (int i = 0, downs = 0; i < ::GetMenuItemCount(options); ++i) {
      const UINT id = ::GetMenuItemID(options, i);
      if (id == 0) continue;  // a separator: the keys pass it
      ++downs;
      if (id == ID_CAPTURE_SETTING) p.capture_setting_downs = downs;
    }
    const RECT cap = window_rect(g_hCapWnd);
    p.capture_window =
        RECT{cap.left - f.left, cap.top - f.top, cap.right - f.left, cap.bottom - f.top};
    frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    HWND v = viewer(0)->m_hWnd;
    const RECT vr = window_rect(v);
    p.viewer = SIZE{width(vr), height(vr)};
    POINT client{0, 0};
    ::ClientToScreen(v, &client);
    p.file_menu =
        POINT{client.x - vr.left + 16, client.y - vr.top - GetSystemMetrics(SM_CYMENU) / 2};
    {
      w32test::Responders r;
      r.when("#32770", "Save As", [&](HWND dlg) {
        const RECT d = window_rect(dlg);
        const RECT types = window_rect(::GetDlgItem(dlg, cmb1));
        const RECT ok = window_rect(::GetDlgItem(dlg, IDOK));
        const int item = static_cast<int>(::SendDlgItemMessageA(dlg, cmb1, CB_GETITEMHEIGHT, 0, 0));
        p.save_as = SIZE{width(d), height(d)};
        p.type_arrow = POINT{types.right - 8 - d.left, (types.top + types.bottom) / 2 - d.top};
        p.jpeg_item = POINT{types.left + 40 - d.left, types.bottom + item + item / 2 - d.top};
        p.save_button = POINT{(ok.left + ok.right) / 2 - d.left, (ok.top + ok.bottom) / 2 - d.top};
        w32test::click_button(dlg, IDCANCEL);
      });
      pick(0, ID_VIEWER_SAVE_AS);
    }
    {
      w32test::Responders r;
      r.when("#32770", "", [&](HWND box) {
        const RECT b = window_rect(box);
        const RECT yes = window_rect(::GetDlgItem(box, IDYES));
        p.yes_button =
            POINT{(yes.left + yes.right) / 2 - b.left, (yes.top + yes.bottom) / 2 - b.top};
        w32test::click_button(box, IDNO);
      });
      viewer(0)->SendMessage(WM_CLOSE);
    }
    return p;
  }

  // The program installed in a folder of its own machine (its files go there), with settings
  // of the machine given as machine.ini lines.
  fs::path install(const fs::path& root, const std::string& machine_lines = "") {
    const fs::path folder = installed_program(root).parent_path();
    if (!machine_lines.empty()) {
      std::ofstream ini(root / "machine.ini");
      ini << "[machine]\r\n" << machine_lines << "[drives]\r\nC=drive_c\r\nZ=/\r\n";
    }
    return folder;
  }

  bool skip() {
    if (!w32test::DesktopSession::available()) return true;
    return !GetParam().empty() && !w32test::DesktopSession::has_window_manager(GetParam());
  }
  bool managed() const { return !GetParam().empty(); }

  // The installed lumora on the test camera, on x's desktop, tracing its messages into log.
  static pid_t start_lumora(w32test::DesktopSession& x, const fs::path& folder,
                            const fs::path& root, const fs::path& log) {
    return x.start((folder / "lumora").string(), root,
                   {"W32_DISPLAY=desktop", "W32_CAPTURE=testcam", "W32_TRACE=messages"}, {}, log);
  }

  // The focus owner as each side sees it: the X input focus, the window manager's active
  // window (when there is a manager), the program's own activation.
  ::testing::AssertionResult focus_on(w32test::DesktopSession& x, unsigned long window,
                                      const std::string& title, const fs::path& log) {
    std::string seen;
    const bool ok = x.eventually(
        [&] {
          auto focus = x.xdotool({"getwindowfocus"});
          const unsigned long f = focus ? std::stoul(*focus) : 0;
          unsigned long active = window;
          if (managed()) {
            auto a = x.x_tool("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
            const size_t at = a ? a->find("0x") : std::string::npos;
            active = at == std::string::npos ? 0 : std::stoul(a->substr(at), nullptr, 16);
          }
          const std::string platform = activated_by_trace(log);
          seen = "X focus " + std::to_string(f) + ", active " + std::to_string(active) +
                 ", the program's \"" + platform + "\"";
          return f == window && active == window && platform == title;
        },
        10000ms);
    if (ok) return ::testing::AssertionSuccess();
    std::string trace;
    std::istringstream in(read_all(log));
    for (std::string line; std::getline(in, line);)
      if (line.find("WM_ACTIVATE") != std::string::npos || line.find("SHOW") != std::string::npos)
        trace += line + "\n";
    return ::testing::AssertionFailure()
           << "wanted " << window << " \"" << title << "\"; " << seen << "\n"
           << trace;
  }
};

TEST_P(DesktopWindowManagerTest, ASnapshotSavedAsJpegByMouseAndTheSavePromptByClickAndByEnter) {
  if (skip()) GTEST_SKIP() << "Xvfb, xdotool or the window manager missing";
  const Places at = learn();
  ASSERT_GT(at.snapshot.x, 0);
  const fs::path root = machine_.root() / "program-machine";
  const fs::path folder = install(root);
  w32test::DesktopSession x(managed() ? 225 : 220, GetParam());
  ASSERT_TRUE(x.ok());
  const fs::path log = machine_.root() / "program.log";
  const pid_t pid = start_lumora(x, folder, root, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame = x.find_window(kCaption);
  ASSERT_NE(frame, 0u) << read_all(log);

  // The frame was created where the program does not care: the window manager places it.
  auto hints = x.x_tool("xprop", {"-id", std::to_string(frame), "WM_NORMAL_HINTS"});
  ASSERT_TRUE(hints);
  EXPECT_EQ(hints->find("user specified location"), std::string::npos) << *hints;
  EXPECT_EQ(hints->find("program specified location"), std::string::npos) << *hints;
  std::optional<w32test::ScreenRect> g;
  ASSERT_TRUE(x.eventually([&] {
    g = x.geometry(frame);
    return g && g->width == at.frame_width;
  }));
  if (managed()) {
    EXPECT_FALSE(g->x == 0 && g->y == 0) << "the window manager did not place it";
  }
  ASSERT_TRUE(focus_on(x, frame, kCaption, log));
  // A short click on the caption drags nothing: the pointer moving afterwards leaves the frame.
  ASSERT_TRUE(x.click(g->x + 60, g->y + 10));
  ASSERT_TRUE(
      x.xdotool({"mousemove", "--sync", std::to_string(g->x + 260), std::to_string(g->y + 200)}));
  EXPECT_FALSE(x.eventually(
      [&] {
        auto now = x.geometry(frame);
        return now && (now->x != g->x || now->y != g->y);
      },
      1500ms))
      << "the frame follows the pointer";

  // Options > Capture setting: the dialog opens centred on the frame, has the focus, and gives
  // it back to the frame when it closes.
  ASSERT_TRUE(x.click(g->x + at.options.x, g->y + at.options.y));
  ASSERT_NE(x.find_window("#32768", 5000ms), 0u) << "no Options menu";
  ASSERT_GT(at.capture_setting_downs, 0);
  std::vector<std::string> keys = {"key", "--delay", "50"};
  keys.insert(keys.end(), at.capture_setting_downs, "Down");
  keys.push_back("Return");
  ASSERT_TRUE(x.xdotool(keys));
  const unsigned long setting = x.find_window("Capture setting", 10000ms);
  ASSERT_NE(setting, 0u) << "no Capture setting dialog";
  ASSERT_TRUE(focus_on(x, setting, "Capture setting", log));
  const auto cg = x.geometry(setting);
  ASSERT_TRUE(cg);
  EXPECT_NEAR(cg->x, std::max(0, g->x + (g->width - cg->width) / 2), 1);
  EXPECT_NEAR(cg->y, std::max(0, g->y + (g->height - cg->height) / 2), 1);
  ASSERT_TRUE(x.key("Escape"));
  ASSERT_TRUE(x.eventually([&] { return x.find_windows("Capture setting").empty(); }));
  ASSERT_TRUE(focus_on(x, frame, kCaption, log));

  // A snapshot: its viewer opens and is the active window.
  const fs::path shot = machine_.root() / "screen.png";
  w32::gdi::Surface screen;
  ASSERT_TRUE(x.eventually([&] {
    return x.grab(shot) && w32::gdi::read_png(shot, screen) &&
           bars_in(screen, g->x + at.capture_window.left, g->y + at.capture_window.top,
                   g->x + at.capture_window.right, g->y + at.capture_window.bottom);
  })) << "no picture in the frame";
  ASSERT_TRUE(x.click(g->x + at.snapshot.x, g->y + at.snapshot.y));
  const std::string viewer_title = "Pic0.BMP - by " + kCaption;
  const unsigned long viewer = x.find_window(viewer_title, 10000ms);
  ASSERT_NE(viewer, 0u) << read_all(log);
  ASSERT_TRUE(focus_on(x, viewer, viewer_title, log));
  const auto vg = x.geometry(viewer);
  ASSERT_TRUE(vg);

  // File > Save As, by the mouse: the viewer keeps the focus while its menu is open.
  ASSERT_TRUE(x.click(vg->x + at.file_menu.x, vg->y + at.file_menu.y));
  const unsigned long menu = x.find_window("#32768", 5000ms);
  ASSERT_NE(menu, 0u) << "no File menu";
  const auto mg = x.geometry(menu);
  ASSERT_TRUE(mg);
  ASSERT_TRUE(x.click(mg->x + 40, mg->y + 30));
  const unsigned long save_as = x.find_window("Save As", 10000ms);
  ASSERT_NE(save_as, 0u) << "no Save As dialog";
  ASSERT_TRUE(focus_on(x, save_as, "Save As", log));
  // Centred on its owner, kept on the screen.
  const auto sg = x.geometry(save_as);
  ASSERT_TRUE(sg);
  EXPECT_EQ(sg->width, at.save_as.cx);
  EXPECT_EQ(sg->x, std::max<int>(0, vg->x + (vg->width - sg->width) / 2));
  EXPECT_EQ(sg->y, std::max<int>(0, vg->y + (vg->height - sg->height) / 2));

  // Open, the dialog's focus stays where it is: over five seconds, no more than a handful of
  // focus changes (a loop between the platform and the window manager makes hundreds).
  const int before = count_of(read_all(log), "FOCUS ");
  EXPECT_FALSE(x.eventually([&] { return count_of(read_all(log), "FOCUS ") - before > 6; }, 5000ms))
      << count_of(read_all(log), "FOCUS ") - before << " focus changes";

  // A click on the viewer it belongs to (disabled while the dialog is open) leaves the
  // keyboard with the dialog.
  ASSERT_TRUE(x.click(vg->x + vg->width - 30, vg->y + vg->height - 20));
  EXPECT_TRUE(focus_on(x, save_as, "Save As", log));

  // The type drop-down opens by a click, JPEG is chosen by another, Save by a third.
  ASSERT_TRUE(x.click(sg->x + at.type_arrow.x, sg->y + at.type_arrow.y));
  if (!x.find_window("ComboLBox", 5000ms)) {
    x.grab(shot);
    if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
      fs::copy_file(shot, fs::path(dir) / "no_type_list.png", fs::copy_options::overwrite_existing);
    FAIL() << "the type list did not open";
  }
  ASSERT_TRUE(x.click(sg->x + at.jpeg_item.x, sg->y + at.jpeg_item.y));
  ASSERT_TRUE(x.eventually([&] { return x.find_windows("ComboLBox").empty(); }, 5000ms));
  ASSERT_TRUE(x.click(sg->x + at.save_button.x, sg->y + at.save_button.y));
  const fs::path jpeg = folder / "Pic0.JPG";
  ASSERT_TRUE(x.eventually([&] { return fs::exists(jpeg) && !fs::exists(folder / "Pic0.TMP"); }))
      << "no Pic0.JPG";
  lumora::image::testing::DecodedJpeg decoded;
  ASSERT_TRUE(x.eventually([&] { return lumora::image::testing::read_jpeg(jpeg, decoded); }));
  EXPECT_EQ(decoded.width, g_curFormat.width);
  EXPECT_EQ(decoded.height, g_curFormat.height);
  // Saved, the viewer is gone and the frame is active again.
  ASSERT_TRUE(x.eventually([&] { return x.find_windows(viewer_title).empty(); }));
  ASSERT_TRUE(focus_on(x, frame, kCaption, log));

  // The viewer's save prompt: answered by one click, and again by Enter.
  for (const char* how : {"click", "Return"}) {
    ASSERT_TRUE(x.click(g->x + at.snapshot.x, g->y + at.snapshot.y));
    const unsigned long v = x.find_window(".BMP - by " + kCaption, 10000ms);
    ASSERT_NE(v, 0u) << how;
    auto named = x.xdotool({"getwindowname", std::to_string(v)});
    ASSERT_TRUE(named);
    const std::string title = named->substr(0, named->find('\n'));
    const std::string name = title.substr(0, title.find(".BMP"));
    ASSERT_TRUE(focus_on(x, v, title, log)) << how;
    const auto g2 = x.geometry(v);
    ASSERT_TRUE(g2);
    // The platform's close box, at the caption's right end.
    ASSERT_TRUE(x.click(g2->x + g2->width - 14, g2->y + 12));
    const std::string prompt_title = kCaption + " : " + name + ".BMP";
    const unsigned long prompt = x.find_window(prompt_title, 10000ms);
    ASSERT_NE(prompt, 0u) << how << ": no save prompt";
    ASSERT_TRUE(focus_on(x, prompt, prompt_title, log)) << how;
    if (std::string(how) == "click") {
      const auto pg = x.geometry(prompt);
      ASSERT_TRUE(pg);
      ASSERT_TRUE(x.click(pg->x + at.yes_button.x, pg->y + at.yes_button.y));
    } else {
      ASSERT_TRUE(x.key("Return"));  // Yes is the default button
    }
    EXPECT_TRUE(x.eventually([&] { return fs::exists(folder / (name + ".BMP")); }))
        << how << ": not saved";
    EXPECT_TRUE(x.eventually([&] { return x.find_windows(title).empty(); })) << how;
    EXPECT_TRUE(focus_on(x, frame, kCaption, log)) << how;
  }
  EXPECT_EQ(x.stop(pid), 0);
}

TEST_P(DesktopWindowManagerTest, FullScreenShowsOnlyThePictureAndEscapeBringsTheFrameBack) {
  if (skip()) GTEST_SKIP() << "Xvfb, xdotool or the window manager missing";
  const Places at = learn();
  ASSERT_GT(at.full_screen.x, 0);
  const fs::path root = machine_.root() / "program-machine";
  const fs::path folder = install(root);
  w32test::DesktopSession x(managed() ? 235 : 230, GetParam());
  ASSERT_TRUE(x.ok());
  const fs::path log = machine_.root() / "program.log";
  const pid_t pid = start_lumora(x, folder, root, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame = x.find_window(kCaption);
  ASSERT_NE(frame, 0u) << read_all(log);
  std::optional<w32test::ScreenRect> before;
  ASSERT_TRUE(x.eventually([&] {
    before = x.geometry(frame);
    return before && before->width == at.frame_width;
  }));
  const fs::path shot = machine_.root() / "screen.png";
  w32::gdi::Surface s;
  ASSERT_TRUE(x.eventually([&] {
    return x.grab(shot) && w32::gdi::read_png(shot, s) &&
           bars_in(s, before->x + at.capture_window.left, before->y + at.capture_window.top,
                   before->x + at.capture_window.right, before->y + at.capture_window.bottom);
  }));
  ASSERT_TRUE(x.click(before->x + at.full_screen.x, before->y + at.full_screen.y));

  // The switched 640 x 480 screen on the 1280 x 1024 monitor: the camera's picture, its
  // proportions kept, over the whole width and 960 of the 1024 rows (the most 4:3 allows),
  // black bands above and below. Its first rows are the camera's bars and its last the
  // camera's grey ramp: nothing of the frame's caption, toolbar or status bar is on the screen.
  const int W = w32test::Xvfb::kWidth, H = w32test::Xvfb::kHeight;
  const int shown = W * 3 / 4, top = (H - shown) / 2;
  int rows = 0;
  auto black_row = [&](int y) {
    for (int x0 = 0; x0 < W; x0 += 8)
      if ((s.at(x0, y) & 0xFFFFFF) != 0) return false;
    return true;
  };
  auto only_the_picture = [&] {
    rows = 0;
    for (int y = 0; y < H; ++y) rows += !black_row(y);
    for (int y = 0; y < top - 1; ++y)
      if (!black_row(y)) return false;
    for (int y = top + shown + 1; y < H; ++y)
      if (!black_row(y)) return false;
    // The ramp runs from black to white across the picture's last row.
    const uint32_t dark = s.at(8, top + shown - 3) & 0xFF,
                   light = s.at(W - 8, top + shown - 3) & 0xFF;
    return rows >= shown - 8 && shows_bars(s, top + 4, 0, W) && dark < 0x30 && light > 0xD0;
  };
  EXPECT_TRUE(x.eventually(
      [&] { return x.grab(shot) && w32::gdi::read_png(shot, s) && only_the_picture(); }, 20000ms))
      << rows << " rows of picture";
  // Its picture is the camera's, as wide as the monitor.
  int left = W, right = 0;
  const int row = top + shown / 4;
  for (int x0 = 0; x0 < W; ++x0)
    if ((s.at(x0, row) & 0xFFFFFF) != 0) {
      left = std::min(left, x0);
      right = std::max(right, x0);
    }
  EXPECT_LE(left, 2);
  EXPECT_GE(right, W - 3);
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    fs::copy_file(shot,
                  fs::path(dir) / ("full_screen_" + (managed() ? GetParam() : "bare") + ".png"),
                  fs::copy_options::overwrite_existing);

  // Escape: the frame back at its place and size, its picture there.
  ASSERT_TRUE(x.key("Escape"));
  std::optional<w32test::ScreenRect> after;
  EXPECT_TRUE(x.eventually(
      [&] {
        after = x.geometry(frame);
        return after && after->x == before->x && after->y == before->y &&
               after->width == before->width && after->height == before->height && x.grab(shot) &&
               w32::gdi::read_png(shot, s) &&
               bars_in(s, before->x + at.capture_window.left, before->y + at.capture_window.top,
                       before->x + at.capture_window.right, before->y + at.capture_window.bottom);
      },
      20000ms))
      << (after ? after->x : -1) << "," << (after ? after->y : -1) << " "
      << (after ? after->width : -1) << "x" << (after ? after->height : -1);
  EXPECT_EQ(x.stop(pid), 0);
}

TEST_P(DesktopWindowManagerTest, AScaleOfTwoDoublesTheWindowsAndAClickOnTheDoubledButtonWorks) {
  if (skip()) GTEST_SKIP() << "Xvfb, xdotool or the window manager missing";
  const Places at = learn();
  // Said by machine.ini, and by the desktop's Xft.dpi.
  for (const std::string how : {"machine.ini", "Xft.dpi"}) {
    const fs::path root = machine_.root() / ("program-machine-" + how);
    const fs::path folder = install(root, how == "machine.ini" ? "scale=2\r\n" : "");
    w32test::DesktopSession x(managed() ? 245 : 240, GetParam());
    ASSERT_TRUE(x.ok());
    if (how == "Xft.dpi") {
      ASSERT_TRUE(x.x_tool("xprop", {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                                     "RESOURCE_MANAGER", "Xft.dpi:\t192\n"}));
    }
    const fs::path log = machine_.root() / ("program-" + how + ".log");
    const pid_t pid = start_lumora(x, folder, root, log);
    ASSERT_NE(pid, 0);
    const unsigned long frame = x.find_window(kCaption);
    ASSERT_NE(frame, 0u) << read_all(log);
    std::optional<w32test::ScreenRect> g;
    EXPECT_TRUE(x.eventually([&] {
      g = x.geometry(frame);
      return g && g->width == 2 * at.frame_width && g->height == 2 * at.frame_height;
    })) << how
        << ": " << (g ? g->width : 0) << "x" << (g ? g->height : 0);
    // The picture is the platform's, each pixel a 2 x 2 square: the colour bars at twice
    // their place, with the same colour on both rows of a pair.
    const fs::path shot = machine_.root() / "screen.png";
    w32::gdi::Surface s;
    EXPECT_TRUE(x.eventually([&] {
      return x.grab(shot) && w32::gdi::read_png(shot, s) &&
             bars_in(s, g->x + 2 * at.capture_window.left, g->y + 2 * at.capture_window.top,
                     g->x + 2 * at.capture_window.right, g->y + 2 * at.capture_window.bottom, 2);
    })) << how;
    // Each platform pixel a 2 x 2 square: the frame's caption and toolbar rows in pairs.
    int same = 0, all = 0;
    for (int y0 = g->y; y0 < g->y + 2 * at.capture_window.top; y0 += 2)
      for (int x0 = g->x; x0 < g->x + g->width; x0 += 2) {
        ++all;
        const uint32_t c = s.at(x0, y0);
        same += c == s.at(x0 + 1, y0) && c == s.at(x0, y0 + 1) && c == s.at(x0 + 1, y0 + 1);
      }
    EXPECT_EQ(same, all) << how;
    // A click on the doubled snapshot button takes a snapshot.
    ASSERT_TRUE(x.click(g->x + 2 * at.snapshot.x, g->y + 2 * at.snapshot.y));
    EXPECT_TRUE(x.eventually([&] {
      return fs::exists(folder / "Pic0.TMP") && fs::file_size(folder / "Pic0.TMP") > 54;
    })) << how
        << ": no snapshot";
    const unsigned long viewer = x.find_window("Pic0.BMP - by", 10000ms);
    ASSERT_NE(viewer, 0u) << how;
    auto vg = x.geometry(viewer);
    ASSERT_TRUE(vg);
    EXPECT_EQ(vg->width, 2 * at.viewer.cx) << how;
    EXPECT_EQ(vg->height, 2 * at.viewer.cy) << how;
    x.stop(pid);
  }
}

TEST_P(DesktopWindowManagerTest, APlaybackWindowPlaysAgainWhenItsPlayButtonIsClicked) {
  if (skip()) GTEST_SKIP() << "Xvfb, xdotool or the window manager missing";
  // The playback button, and the playback window's Play button, laid out in this process.
  StartWithCamera();
  const POINT playback = toolbar_button_offset_of(ID_PLAYBACK);
  ASSERT_GT(playback.x, 0);
  ASSERT_TRUE(w32test::record_test_capture("C:\\Live3.AVI", {}));
  POINT play{};
  RECT picture{};  // the media window's picture, from the playback window's corner
  {
    auto* w = new CPlaybackWnd("C:\\Live3.AVI", 0, frame());
    ASSERT_NE(w->m_hMCIWnd, nullptr);
    w32::wm::pump();
    const RECT pw = window_rect(w->m_hWnd);
    HWND button = ::FindWindowExA(w->m_hMCIWnd, nullptr, "Button", nullptr);
    ASSERT_NE(button, nullptr);
    const RECT b = window_rect(button);
    play = POINT{(b.left + b.right) / 2 - pw.left, (b.top + b.bottom) / 2 - pw.top};
    const RECT m = window_rect(w->m_hMCIWnd);
    picture = RECT{m.left - pw.left, m.top - pw.top, m.right - pw.left, b.top - pw.top};
    w->SendMessage(WM_CLOSE);
    w32::wm::pump();
    delete w;  // not the frame's: nobody else frees it
  }

  const fs::path root = machine_.root() / "program-machine";
  const fs::path folder = install(root);
  fs::copy_file(machine_.host("C:\\Live3.AVI"), root / "drive_c" / "Live3.AVI");
  w32test::DesktopSession x(managed() ? 255 : 252, GetParam());
  ASSERT_TRUE(x.ok());
  const fs::path log = machine_.root() / "program.log";
  const pid_t pid = start_lumora(x, folder, root, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame_window = x.find_window(kCaption);
  ASSERT_NE(frame_window, 0u) << read_all(log);
  std::optional<w32test::ScreenRect> g;
  ASSERT_TRUE(x.eventually([&] {
    g = x.geometry(frame_window);
    return g && g->width > 0;
  }));
  ASSERT_TRUE(x.eventually(
      [&] {
        if (!x.find_windows("Open").empty()) return true;
        x.click(g->x + playback.x, g->y + playback.y);
        return x.find_window("Open", 3000ms) != 0;
      },
      30000ms, 500ms))
      << "no Open dialog";
  ASSERT_TRUE(x.type("C:\\Live3.AVI") && x.key("Return"));
  const unsigned long w = x.find_window("Live3.AVI", 10000ms);
  ASSERT_NE(w, 0u) << read_all(log);
  ASSERT_TRUE(focus_on(x, w, "Live3.AVI", log));
  const auto pg = x.geometry(w);
  ASSERT_TRUE(pg);

  // The capture plays to its end: the picture stands still.
  const fs::path shot = machine_.root() / "screen.png";
  w32::gdi::Surface s;
  auto picture_now = [&] {
    std::vector<uint32_t> p;
    if (!x.grab(shot) || !w32::gdi::read_png(shot, s)) return p;
    for (int y = pg->y + picture.top; y < pg->y + picture.bottom; y += 2)
      for (int x0 = pg->x + picture.left; x0 < pg->x + picture.right; x0 += 2)
        p.push_back(s.at(x0, y));
    return p;
  };
  std::vector<uint32_t> still = picture_now();
  ASSERT_TRUE(x.eventually(
      [&] {
        std::vector<uint32_t> now = picture_now();
        const bool same = !now.empty() && now == still;
        still = now;
        return same && bars_in(s, pg->x + picture.left, pg->y + picture.top, pg->x + picture.right,
                               pg->y + picture.bottom);
      },
      20000ms, 700ms))
      << "the playback did not come to its end";
  // Play, clicked: the picture moves again, and the playback window stays the active one.
  ASSERT_TRUE(x.click(pg->x + play.x, pg->y + play.y));
  EXPECT_TRUE(x.eventually([&] { return picture_now() != still; }, 5000ms, 100ms))
      << "Play did not play";
  EXPECT_TRUE(focus_on(x, w, "Live3.AVI", log));
  EXPECT_EQ(x.stop(pid), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DesktopWindowManagerTest, testing::Values("", "openbox"),
                         w32test::window_manager_name);

}  // namespace
}  // namespace lumora_test
