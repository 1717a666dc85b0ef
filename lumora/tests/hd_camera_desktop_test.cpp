/*
 * An HD webcam as a person meets it, with the real program on its own X display (bare and
 * under a window manager): the fake camera preloaded into the program, Options > Video format,
 * "1280 x 720" and "MJPEG 30 fps" chosen with the mouse, the dialog closed with the OK the user
 * sees, the capture button, three seconds, the button again: the AVI holds the camera's picture
 * at its 30 frames a second, and the frame stays on the 1280 x 1024 screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "capture_test_support.h"
#include "fakecam/fake_camera.h"
#include "gdi/internal.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/desktop_session.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where things are, from the top-left corner of their window: learned on the same program
// with the same camera running in this process.
struct Layout {
  POINT options{}, capture{};              // toolbar buttons, from the frame
  POINT size_combo{}, rate_combo{}, ok{};  // in the dialog
  POINT size_entry{}, rate_entry{};        // in the dropped lists, from the dialog
};

class HdCameraDesktopTest : public CaptureTest, public testing::WithParamInterface<std::string> {
 protected:
  static POINT centre_from(HWND h, const RECT& origin) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2 - origin.left, (r.top + r.bottom) / 2 - origin.top};
  }
  static HWND open_list() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
          if (w32test::class_of(h) != "ComboLBox" || !IsWindowVisible(h)) return TRUE;
          *reinterpret_cast<HWND*>(lp) = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // The middle of an entry of a combo box's list as it drops down, from the dialog.
  static POINT entry_in_list(HWND dlg, HWND combo, const std::string& text) {
    RECT d;
    GetWindowRect(dlg, &d);
    w32test::click(combo, dlg);
    HWND list = open_list();
    if (!list) return {};
    const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    POINT p{0, static_cast<int>(index) * height + height / 2};
    RECT c;
    GetClientRect(list, &c);
    p.x = c.right / 2;
    ClientToScreen(list, &p);
    w32test::press(VK_ESCAPE, dlg);
    return POINT{p.x - d.left, p.y - d.top};
  }

  Layout learn() {
    Layout l;
    fakecam::ScopedDirectory dev;
    dev->plug("/dev/video0", fakecam::make_hd_camera());
    w32::machine::set_setting("machine", "capture", "auto");
    Start();
    Connect();
    l.options = toolbar_button_offset(0);
    l.capture = toolbar_button_offset(1);
    w32test::Responders r;
    r.when("#32770", "Video Format", [&](HWND dlg) {
      RECT d;
      GetWindowRect(dlg, &d);
      HWND sizes = GetDlgItem(dlg, 200), rates = GetDlgItem(dlg, 202);
      l.size_combo = centre_from(sizes, d);
      l.rate_combo = centre_from(rates, d);
      l.ok = centre_from(GetDlgItem(dlg, IDCANCEL), d);
      l.size_entry = entry_in_list(dlg, sizes, "1280 x 720");
      EXPECT_TRUE(w32test::choose_in_combo(sizes, "1280 x 720", dlg));
      l.rate_entry = entry_in_list(dlg, rates, "MJPEG 30 fps");
      w32test::click_button(dlg, IDCANCEL);
    });
    command(ID_VIDEO_FORMAT);
    EXPECT_EQ(r.acted(), 1);
    EXPECT_TRUE(CloseAndEnd());
    app_.reset();
    return l;
  }

  // Whether the screen's pixel at (x, y) holds for the condition, asked until it does.
  bool screen_shows(w32test::DesktopSession& x, int px, int py,
                    const std::function<bool(uint32_t)>& condition) {
    const fs::path png = machine_.root() / "screen.png";
    return w32test::DesktopSession::eventually(
        [&] {
          w32::gdi::Surface shot;
          if (!x.grab(png) || !w32::gdi::read_png(png, shot)) return false;
          if (px >= shot.width || py >= shot.height) return false;
          return condition(shot.at(px, py) & 0xFFFFFF);
        },
        20000ms, 300ms);
  }
};

// The video packets of an AVI that hold a picture (a dropped frame's chunk is empty).
int pictures_in(const fs::path& file) {
  std::istringstream sizes(run_command(std::string(FFPROBE_PATH) +
                                       " -v error -select_streams v -show_entries packet=size "
                                       "-of csv=p=0 '" +
                                       file.string() + "'"));
  int n = 0;
  for (std::string line; std::getline(sizes, line);) n += std::atoi(line.c_str()) > 0;
  return n;
}

TEST_P(HdCameraDesktopTest, AnHdCameraChosenAt720pByMouseRecordsItsThirtyFramesASecond) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const std::string manager = GetParam();
  if (!manager.empty() && !w32test::DesktopSession::has_window_manager(manager))
    GTEST_SKIP() << manager << " is not installed";
  const Layout l = learn();
  ASSERT_NE(l.size_entry.y, 0);
  ASSERT_NE(l.rate_entry.y, 0);

  w32test::DesktopSession x(manager.empty() ? 215 : 220, manager);
  ASSERT_TRUE(x.ok());
  const fs::path root = machine_.root() / "hd-machine";
  const fs::path folder = installed_program(root).parent_path();
  const auto log = machine_.root() / "hd.log";
  const pid_t pid = x.start((folder / "lumora").string(), root,
                            {"W32_DISPLAY=desktop", "W32_CAPTURE=auto", "W32_AUDIO=none",
                             "FAKECAM_CAMERA=hd", std::string("LD_PRELOAD=") + FAKECAM_PRELOAD},
                            {}, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame = x.find_window("Kestrane Skivra-USB 300");
  ASSERT_NE(frame, 0u);
  std::optional<w32test::ScreenRect> g;
  // Connected: the frame holds the CIF picture.
  ASSERT_TRUE(x.eventually([&] { return (g = x.geometry(frame)) && g->height > 300; }));

  // Options > Video format.
  ASSERT_TRUE(x.click(g->x + l.options.x, g->y + l.options.y));
  const unsigned long menu = x.find_window("#32768", 5000ms);
  ASSERT_NE(menu, 0u) << "no Options menu";
  auto mg = x.geometry(menu);
  ASSERT_TRUE(mg);
  ASSERT_TRUE(x.click(mg->x + mg->width / 2, mg->y + 10));  // its first entry
  const unsigned long dialog = x.find_window("Video Format", 10000ms);
  ASSERT_NE(dialog, 0u) << "no Video Format dialog";
  auto dg = x.geometry(dialog);
  ASSERT_TRUE(dg);
  // Each entry chosen with two clicks: the field, then the entry in the list dropped below it
  // (white where the entry is, once it is open).
  auto choose = [&](POINT combo, POINT entry) {
    if (!x.click(dg->x + combo.x, dg->y + combo.y)) return false;
    if (!screen_shows(x, dg->x + entry.x + 30, dg->y + entry.y,
                      [](uint32_t c) { return c == 0xFFFFFF || c == 0x000080; }))
      return false;
    return x.click(dg->x + entry.x, dg->y + entry.y);
  };
  ASSERT_TRUE(choose(l.size_combo, l.size_entry));
  ASSERT_TRUE(choose(l.rate_combo, l.rate_entry));
  ASSERT_TRUE(x.click(dg->x + l.ok.x, dg->y + l.ok.y));
  ASSERT_TRUE(x.eventually([&] { return x.find_windows("Video Format").empty(); }, 10000ms))
      << "the dialog stays";

  // The frame takes the HD picture, within the screen.
  ASSERT_TRUE(x.eventually([&] { return (g = x.geometry(frame)) && g->height > 500; }))
      << (g ? g->height : 0);
  EXPECT_LE(g->x + g->width, w32test::Xvfb::kWidth);
  EXPECT_LE(g->y + g->height, w32test::Xvfb::kHeight);
  EXPECT_GE(g->x, 0);
  EXPECT_GE(g->y, 0);

  // Recording: the capture button, the Save dialog's Return, three seconds, the button.
  ASSERT_TRUE(x.click(g->x + l.capture.x, g->y + l.capture.y));
  const unsigned long save = x.find_window("Save", 10000ms);
  ASSERT_NE(save, 0u) << "no Save dialog";
  ASSERT_TRUE(x.key("Return"));
  ASSERT_TRUE(x.eventually([&] { return x.find_windows("Save").empty(); }, 10000ms));
  const fs::path file = folder / "Live0.AVI";
  ASSERT_TRUE(x.eventually([&] { return fs::exists(file); }, 10000ms));
  const auto started = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(started + 3000ms);  // the person's three seconds
  ASSERT_TRUE(x.click(g->x + l.capture.x, g->y + l.capture.y));
  std::string probe;
  EXPECT_TRUE(x.eventually(
      [&] {
        probe = probe_streams(file.string());
        return probe.find("nb_read_frames=") != std::string::npos;
      },
      20000ms));
  x.stop(pid);
  EXPECT_NE(probe.find("r_frame_rate=1000000/33333"), std::string::npos) << probe;
  const int pictures = pictures_in(file);
  EXPECT_GE(pictures, 80) << probe;
  std::printf("[ figures  ] %d pictures in the 3 s capture\n", pictures);

  // The camera's picture, 1280 x 720: frame 40 against the fake camera's colours.
  const fs::path raw = machine_.root() / "frame.rgb";
  run_command(std::string(FFMPEG_PATH) + " -v error -y -i '" + file.string() +
              "' -vf 'select=eq(n\\,40)' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" + raw.string() +
              "'");
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 1280u * 720 * 3);
  for (auto [px, py] : {std::pair{100, 100}, {640, 360}, {1180, 620}}) {
    uint8_t want[3];
    fakecam::colour_at(px, py, 1280, 720, want);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(static_cast<uint8_t>(bytes[(size_t(py) * 1280 + px) * 3 + c]), want[c], 20)
          << px << "," << py;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, HdCameraDesktopTest, testing::Values("", "openbox"),
                         w32test::window_manager_name);

}  // namespace
}  // namespace lumora_test
