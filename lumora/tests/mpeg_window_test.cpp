/*
 * The MPEG record window: where it is made and shown, the time limit from the profile (none,
 * the default of five seconds, values that cannot be used), the main window's picture and
 * toolbar coming back after a limit, the click that completes the file and restarts the
 * program, and the failures: a recorder that cannot start, a disk that fills.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "capture/mpeg_stream_time.h"
#include "capture/mpeg_wnd.h"
#include "capture_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/file_size_limit.h"
#include "w32test/small_disk.h"

namespace lumora_test {
namespace {

class MpegWindowTest : public CaptureTest {
 protected:
  void SetUp() override { CaptureTest::SetUp(); }
  void StartConnected() {
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
  }
  CMpegWnd* mpeg() const { return dynamic_cast<CMpegWnd*>(frame()->m_pMpegWnd); }
  RECT rect() const { return window_rect(mpeg()->m_hWnd); }
  // Chooses the name in the capture command's Save dialog.
  void record(const std::string& name, int box_button = IDOK) {
    w32test::Responders r;
    answer_save(r, name);
    answer_boxes(r, box_button, "");
    command(ID_FULL_MOTION_CAPTURE);
  }
  // The clock in small steps, so that the capture threads keep up with it.
  void advance_slowly(uint64_t ms) {
    for (uint64_t done = 0; done < ms; done += 10) {
      w32::wm::advance(10);
      w32::wm::wait_message_for(1);
      w32::wm::pump();
    }
  }
  double seconds_of(const std::string& platform_path) const {
    return std::atof(run_command(std::string(FFPROBE_PATH) +
                                 " -v error -show_entries format=duration -of csv=p=0 '" +
                                 host(platform_path) + "'")
                         .c_str());
  }
  bool exists(const std::string& path) const {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::string format_of(const std::string& platform_path) const {
    return run_command(std::string(FFPROBE_PATH) +
                       " -v error -show_entries format=format_name -of csv=p=0 '" +
                       host(platform_path) + "'");
  }
  int record_window_children() const {
    int n = 0;
    for (HWND c = GetWindow(mpeg()->m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }
  // An MPEG recording of the profile's time limit (one second), run until the main window
  // has its picture back.
  void record_limited(const std::string& name) {
    app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
    app_->WriteProfileInt("Main", "TimeLimit", 1);
    record(name);
    ASSERT_TRUE(mpeg()->m_bRecording);
    advance_slowly(1000);
    Advance(500);
    Advance(10);
    ASSERT_FALSE(mpeg()->m_bRecording);
    ASSERT_TRUE(CaptureWindowExists());
  }
};

TEST_F(MpegWindowTest, TheWindowIsMadeHiddenWhereTheScreenWidthSays) {
  struct Case {
    const char* screen;
    LONG x, y;
  } cases[] = {{"1024x768", 137, 126}, {"800x600", 137, 126}, {"640x480", 47, 76}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    w32::machine::set_setting("machine", "screen", c.screen);
    Start();
    ASSERT_NE(mpeg(), nullptr);
    ASSERT_TRUE(IsWindow(mpeg()->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(mpeg()->m_hWnd));
    EXPECT_EQ(GetParent(mpeg()->m_hWnd), nullptr);
    char title[32] = {};
    GetWindowTextA(mpeg()->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "MpegWin");
    EXPECT_EQ(rect().left, c.x);
    EXPECT_EQ(rect().top, c.y);
    EXPECT_EQ(width(rect()), 320);
    EXPECT_EQ(height(rect()), 240);
    LumoraTest::TearDown();
  }
}

TEST_F(MpegWindowTest, TheProfilesTimeLimitFallsBackToFiveSeconds) {
  struct Case {
    int seconds;
    UINT ms;
  } cases[] = {{7, 7000}, {0, 5000}, {-3, 5000}, {INT_MAX, 5000}, {4294967, 4294967000u}};
  for (const auto& c : cases) EXPECT_EQ(MpegTimeLimitMs(c.seconds), c.ms) << c.seconds;
}

TEST_F(MpegWindowTest, WithoutATimeLimitTheRecordingRunsUntilTheClick) {
  StartConnected();
  RECT main{};
  GetWindowRect(g_hCapWnd, &main);
  record("clip.mpg");
  ASSERT_TRUE(mpeg()->m_bRecording);
  EXPECT_TRUE(IsWindowVisible(mpeg()->m_hWnd));
  EXPECT_EQ(rect().left, main.left);
  EXPECT_EQ(rect().top, main.top);
  EXPECT_EQ(GetCapture(), mpeg()->m_hWnd);
  advance_slowly(10000);
  EXPECT_TRUE(mpeg()->m_bRecording);

  // The click completes the file before the program closes (and starts again).
  mpeg()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(DrainUntilQuit());
  const std::string probe = probe_streams(host("C:\\Lumora\\clip.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=mp2"), std::string::npos) << probe;
  EXPECT_NEAR(seconds_of("C:\\Lumora\\clip.mpg"), 10.0, 1.0);
}

TEST_F(MpegWindowTest, ATimeLimitStopsTheRecordingAndTheMainPictureComesBack) {
  StartConnected();
  app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
  record("limited.mpg");
  ASSERT_TRUE(mpeg()->m_bRecording);
  EXPECT_FALSE(frame()->m_bEnableOptions);
  advance_slowly(4990);
  EXPECT_TRUE(mpeg()->m_bRecording);
  Advance(10);
  EXPECT_NE(GetCapture(), mpeg()->m_hWnd) << "the mouse is free once the limit stopped it";
  EXPECT_TRUE(IsWindowVisible(mpeg()->m_hWnd));
  Advance(500);
  EXPECT_FALSE(mpeg()->m_bRecording);
  EXPECT_FALSE(IsWindowVisible(mpeg()->m_hWnd));
  // The main window is connected again and its toolbar is back.
  Advance(10);
  EXPECT_TRUE(CaptureWindowExists());
  EXPECT_TRUE(frame()->m_bEnableOptions);
  EXPECT_TRUE(frame()->m_bEnableSnapshot);
  const std::string probe = probe_streams(host("C:\\Lumora\\limited.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_NEAR(seconds_of("C:\\Lumora\\limited.mpg"), 5.0, 1.0);
  EXPECT_TRUE(boxes_.empty());

  // A click now that nothing records does nothing more.
  mpeg()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_FALSE(DrainUntilQuit());
  EXPECT_FALSE(Ended());
}

TEST_F(MpegWindowTest, AfterATimeLimitThePictureComesBackInTheFormatOfBefore) {
  StartConnected();
  const std::string caption = pane(ID_INDICATOR_FORMAT);
  const int step = frame()->m_nSizeIndex;
  ASSERT_NE(caption.find("352x288"), std::string::npos) << caption;
  record_limited("sized.mpg");
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), caption);
  EXPECT_EQ(frame()->m_nSizeIndex, step);
  BITMAPINFOHEADER h{};
  ASSERT_TRUE(capGetVideoFormat(g_hCapWnd, &h, sizeof h));
  EXPECT_EQ(h.biWidth, 352);
  EXPECT_EQ(h.biHeight, 288);
  EXPECT_EQ(width(window_rect(g_hCapWnd)), 352);
}

TEST_F(MpegWindowTest, AfterARecordingEveryCaptureWritesWhatItsNameSays) {
  StartConnected();
  record_limited("first.mpg");
  // The suggested name records an AVI file, and an upper-case ".MPG" an MPEG one.
  record("Live0.AVI");
  EXPECT_EQ(frame()->m_bMpegMode, 0);
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 1; }));
  advance_slowly(1000);
  command(ID_FULL_MOTION_CAPTURE);
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 0; }));
  EXPECT_EQ(format_of("C:\\Lumora\\Live0.AVI"), "avi\n");
  record_limited("CLIP.MPG");
  EXPECT_EQ(format_of("C:\\Lumora\\CLIP.MPG"), "mpeg\n");
}

TEST_F(MpegWindowTest, EachRecordingsCaptureWindowGoesWithItsEnd) {
  StartConnected();
  EXPECT_EQ(record_window_children(), 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
    app_->WriteProfileInt("Main", "TimeLimit", 1);
    record("again.mpg", IDYES);
    EXPECT_EQ(record_window_children(), 1);
    advance_slowly(1000);
    Advance(510);
    EXPECT_FALSE(mpeg()->m_bRecording);
    EXPECT_EQ(record_window_children(), 0);
    EXPECT_EQ(mpeg()->m_hCapture, nullptr);
  }
}

TEST_F(MpegWindowTest, ARecorderThatCannotStartLeavesNoFileBehind) {
  StartConnected();
  app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
  // Without a sound input the recorder's sound format is refused after its file was made.
  w32::machine::set_setting("machine", "audio", "none");
  record("nosound.mpg");
  ASSERT_GE(boxes_.size(), 1u);
  EXPECT_EQ(boxes_.back(), "Error: init recorder");
  Advance(5510);
  EXPECT_FALSE(mpeg()->m_bRecording);
  EXPECT_FALSE(exists("C:\\Lumora\\nosound.mpg"));
}

TEST_F(MpegWindowTest, ClosingTheProgramRightAfterTheTimeLimitKeepsTheFile) {
  StartConnected();
  app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
  app_->WriteProfileInt("Main", "TimeLimit", 2);
  record("kept.mpg");
  advance_slowly(2000);
  ASSERT_TRUE(mpeg()->m_bRecording) << "stopped, not yet tidied up";
  EXPECT_TRUE(CloseAndEnd());
  EXPECT_NEAR(seconds_of("C:\\Lumora\\kept.mpg"), 2.0, 1.0);
}

TEST_F(MpegWindowTest, ClosingTheProgramWhileRecordingCompletesTheFile) {
  StartConnected();
  record("closed.mpg");
  advance_slowly(3000);
  EXPECT_TRUE(CloseAndEnd());
  const std::string probe = probe_streams(host("C:\\Lumora\\closed.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_NEAR(seconds_of("C:\\Lumora\\closed.mpg"), 3.0, 1.0);
}

// What a SIGTERM, Ctrl+C or logout does to the program: the session's end asks and tells every
// window and destroys it. The recording must come out complete all the same.
TEST_F(MpegWindowTest, TheSessionsEndWhileRecordingCompletesTheFile) {
  StartConnected();
  record("ended.mpg");
  advance_slowly(3000);
  ASSERT_TRUE(mpeg()->m_bRecording);
  SendMessageA(frame()->m_hWnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  w32::user::on_session_end(EWX_LOGOFF);
  EXPECT_TRUE(DrainUntilQuit());
  const std::string probe = probe_streams(host("C:\\Lumora\\ended.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=mp2"), std::string::npos) << probe;
  EXPECT_NEAR(seconds_of("C:\\Lumora\\ended.mpg"), 3.0, 1.0);
}

TEST_F(MpegWindowTest, ADiskThatFillsIsToldWithTheTimeTheRecordingWasCutAt) {
  StartConnected();
  app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
  app_->WriteProfileInt("Main", "TimeLimit", 8);
  // Room for about three seconds of the recording: every file of the process stops growing
  // there, as on a full disk.
  w32test::FileSizeLimit full(4 * 131072);
  record("full.mpg");
  w32test::Responders r;
  answer_boxes(r, IDOK, "");
  advance_slowly(8000);
  full.lift();
  Advance(600);
  ASSERT_EQ(boxes_.size(), 1u);
  const unsigned cut = MpegStreamSeconds("C:\\Lumora\\full.mpg");
  char want[80];
  std::snprintf(want, sizeof want, "The disk is full; the recording was cut at 0:%02u.", cut);
  EXPECT_EQ(boxes_[0], want);
  EXPECT_GE(cut, 1u);
  EXPECT_LT(cut, 8u);
  // What reached the disk plays.
  const std::string errors = run_command(std::string(FFMPEG_PATH) + " -v error -i '" +
                                         host("C:\\Lumora\\full.mpg") + "' -f null - 2>&1");
  EXPECT_EQ(errors.find("Invalid"), std::string::npos) << errors;
  const std::string probe = probe_streams(host("C:\\Lumora\\full.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
}

TEST_F(MpegWindowTest, ARecordingOntoAFullDiskEndsWhenItsFileCanTakeNoMore) {
  StartConnected();
  // A real disk of 640 KB under the program's folder: about three seconds of the recording.
  w32test::SmallDisk disk(machine_.host("C:\\Lumora"), 640 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  // No time limit: only the user's click would end this recording.
  record("full.mpg");
  ASSERT_TRUE(mpeg()->m_bRecording);
  w32test::Responders r;
  answer_boxes(r, IDOK, "");
  for (int ms = 0; boxes_.empty() && ms < 20000; ms += 100) advance_slowly(100);
  ASSERT_EQ(boxes_.size(), 1u);
  const unsigned cut = MpegStreamSeconds("C:\\Lumora\\full.mpg");
  char want[80];
  std::snprintf(want, sizeof want, "The disk is full; the recording was cut at 0:%02u.", cut);
  EXPECT_EQ(boxes_[0], want);
  EXPECT_GE(cut, 1u);
  EXPECT_LE(cut, 5u);
  // The recording has ended as a time limit ends it: the mouse is free, the window goes and
  // the main window has its picture back.
  EXPECT_NE(GetCapture(), mpeg()->m_hWnd);
  Advance(500);
  Advance(10);
  EXPECT_FALSE(mpeg()->m_bRecording);
  EXPECT_FALSE(IsWindowVisible(mpeg()->m_hWnd));
  EXPECT_TRUE(CaptureWindowExists());
  EXPECT_TRUE(frame()->m_bEnableSnapshot);
  advance_slowly(3000);
  EXPECT_EQ(boxes_.size(), 1u) << "told once";
  const std::string errors = run_command(std::string(FFMPEG_PATH) + " -v error -i '" +
                                         host("C:\\Lumora\\full.mpg") + "' -f null - 2>&1");
  EXPECT_EQ(errors.find("Invalid"), std::string::npos) << errors;
  const std::string probe = probe_streams(host("C:\\Lumora\\full.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
}

}  // namespace
}  // namespace lumora_test
