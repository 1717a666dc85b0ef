/*
 * Whole recordings through the real chain: the test camera and the tone through the capture
 * service and grabwin into the recorder, read back by ffprobe and decoded by ffmpeg; and the
 * start failures a missing camera or sound input give.
 *
 * The clock is virtual: the test moves it to the end of the recording at once and the capture
 * thread catches up frame by frame, so the recording is the same however the threads run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <sstream>
#include <atomic>

#include "fakecam/fake_camera.h"
#include "grabwin/grabwin.h"
#include "mediaprobe/mediaprobe.h"
#include "reelrec/reelrec.h"
#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kBlock = 131072;

std::string texts_of(HWND box) {
  std::string all;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        char buf[512] = {};
        GetWindowTextA(child, buf, sizeof buf);
        *reinterpret_cast<std::string*>(lp) += std::string(buf) + "\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

// The record window's part: a window of its own holding a connected capture window.
class RecordWindow {
 public:
  RecordWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RecordWindowStandIn";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "RecordWindowStandIn", "MpegWin", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                              240, nullptr, nullptr, nullptr, nullptr);
    connected_ = VFW_InitializeCaptureWindow(parent_, 1, 0, 0, 320, 240, &capture_, 0, 30.0) == 1;
    if (connected_) VFW_SetOverlay(capture_);
  }
  ~RecordWindow() {
    VFW_DisconnectDriver(capture_);
    DestroyWindow(parent_);
  }
  // Lets the capture run until ms of machine time have been captured, the sound handed over
  // as far as its whole buffers go: a stop then falls where a user's may.
  void record_until(uint64_t ms) { advance_until_handed_over(ms, ms / 500 * 22050); }
  bool connected() const { return connected_; }
  HWND capture() const { return capture_; }

  CAPSTATUS status() const {
    CAPSTATUS s{};
    capGetStatus(capture_, &s, sizeof s);
    return s;
  }

  // Lets the capture run for ms of machine time from its first frame on, until the pictures
  // and the sound of that time have all been handed over (the sound comes in half-second
  // buffers, each once it has been recorded whole).
  void record_for(uint64_t ms) { advance_until_handed_over(ms, ms * 44100 / 1000); }

 private:
  // From the first frame on, ms of machine time, then a wait until that time's pictures and
  // `samples` of its sound have been handed over.
  void advance_until_handed_over(uint64_t ms, uint64_t samples) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto wait_for = [&](auto done) {
      while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
      return done();
    };
    ASSERT_TRUE(wait_for([&] { return status().dwCurrentVideoFrame > 0; }));
    w32::clock::advance(ms);
    ASSERT_TRUE(wait_for([&] {
      CAPSTATUS s = status();
      return s.dwCurrentTimeElapsedMS >= ms && s.dwCurrentWaveSamples >= samples;
    }));
  }

  HWND parent_ = nullptr;
  HWND capture_ = nullptr;
  bool connected_ = false;
};

double track_seconds(const std::vector<double>& pts, double unit) {
  if (pts.empty()) return 0;
  auto [lo, hi] = std::minmax_element(pts.begin(), pts.end());
  return *hi - *lo + unit;
}

TEST(Recording, FiveSecondsFromTheTestCameraBecomeAnMpegSystemStream) {
  w32test::FreshMachine machine("win2000", "testcam", "tone");
  w32test::Responders no_boxes;  // any box would fail the test
  RecordWindow window;
  ASSERT_TRUE(window.connected());
  ASSERT_EQ(quorra_mpeg1_recorder_start(window.capture(), 320, 240, 1250000, 1, "C:\\rec.mpg"), 1);
  // The file is the recording's while it runs: nobody of the machine deletes it.
  EXPECT_FALSE(DeleteFileA("C:\\rec.mpg"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  window.record_for(5000);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
  EXPECT_FALSE(window.status().fCapturingNow);

  fs::path file = machine.host("C:\\rec.mpg");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file) % kBlock, 0u);

  auto format = mediaprobe::probe(file, "format");
  EXPECT_EQ(format["format_name"], "mpeg");
  EXPECT_EQ(mediaprobe::count_streams(file, "video"), 1);
  EXPECT_EQ(mediaprobe::count_streams(file, "audio"), 1);
  auto v = mediaprobe::probe(file, "streams", "v:0");
  EXPECT_EQ(v["codec_name"], "mpeg1video");
  EXPECT_EQ(v["width"], "320");
  EXPECT_EQ(v["height"], "240");
  auto a = mediaprobe::probe(file, "streams", "a:0");
  EXPECT_EQ(a["codec_name"], "mp2");
  EXPECT_EQ(a["sample_rate"], "44100");
  EXPECT_EQ(a["channels"], "2");

  const double video_s = track_seconds(mediaprobe::packet_times(file, "v:0"), 1001.0 / 24000);
  const double audio_s = track_seconds(mediaprobe::packet_times(file, "a:0"), 1152.0 / 44100);
  EXPECT_NEAR(std::stod(format["duration"]), 5.0, 0.3);
  EXPECT_NEAR(video_s, 5.0, 0.3);
  EXPECT_NEAR(audio_s, video_s, 0.2);

  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
  EXPECT_NEAR(double(d.video_frames), 5.0 * 24000 / 1001, 6);
}

TEST(Recording, TheSoundEndsWithThePictureWhereverTheStopFalls) {
  // Stops between the half-second buffers of the sound, and on one.
  for (uint64_t ms : {2250u, 3400u, 4000u}) {
    SCOPED_TRACE(ms);
    w32test::FreshMachine machine("win2000", "testcam", "tone");
    w32test::Responders no_boxes;
    RecordWindow window;
    ASSERT_TRUE(window.connected());
    ASSERT_EQ(quorra_mpeg1_recorder_start(window.capture(), 320, 240, 1250000, 1, "C:\\cut.mpg"),
              1);
    window.record_until(ms);
    ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
    const fs::path file = machine.host("C:\\cut.mpg");
    const double video_s = track_seconds(mediaprobe::packet_times(file, "v:0"), 1001.0 / 24000);
    const double audio_s = track_seconds(mediaprobe::packet_times(file, "a:0"), 1152.0 / 44100);
    EXPECT_NEAR(video_s, ms / 1000.0, 0.1);
    EXPECT_NEAR(audio_s, video_s, 1152.0 / 44100) << "picture " << video_s << " s";
  }
}

// The milliseconds a killed recording had captured, shared with the test that kills it.
std::atomic<uint32_t>* map_counter(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  if (fd < 0) return nullptr;
  void* p = ftruncate(fd, 4096) == 0
                ? mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                : MAP_FAILED;
  ::close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint32_t>*>(p);
}

// Run only as the child of the test below: records until it is killed.
TEST(Recording, DISABLED_RecordsUntilKilled) {
  const char* counter = std::getenv("W32_KILL_COUNTER");
  const char* file = std::getenv("W32_KILL_MPG");
  ASSERT_TRUE(counter && file);
  std::atomic<uint32_t>* captured = map_counter(counter);
  ASSERT_TRUE(captured);
  w32test::FreshMachine machine("win2000", "testcam", "tone");
  // In real time: a clock running ahead of the writer would count the FIFOs' backlog as lost.
  w32::clock::use_virtual(false);
  RecordWindow window;
  ASSERT_TRUE(window.connected());
  ASSERT_EQ(quorra_mpeg1_recorder_start(window.capture(), 320, 240, 1250000, 1, file), 1);
  // The program's message loop, telling the parent how far the recording has come.
  for (;;) {
    w32::wm::wait_message_for(2);
    w32::wm::pump();
    captured->store(window.status().dwCurrentTimeElapsedMS);
  }
}

TEST(Recording, AKilledRecordingLeavesAFileShortOfAtMostASecond) {
  w32test::FreshMachine machine("win2000", "testcam", "tone");
  std::ostringstream figures;
  for (uint32_t ms : {300u, 900u, 1700u, 2600u, 3900u}) {
    SCOPED_TRACE(ms);
    const std::string counter = (machine.root() / "counter").string();
    fs::remove(counter);
    std::atomic<uint32_t>* seen = map_counter(counter);
    ASSERT_TRUE(seen);
    const fs::path mpg = machine.root() / ("kill" + std::to_string(ms) + ".mpg");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("W32_KILL_COUNTER=" + counter);
    env.push_back("W32_KILL_MPG=" + w32::path::from_host(mpg));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Recording.DISABLED_RecordsUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&quiet);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen->load() < ms && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const double captured_s = seen->load() / 1000.0;
    munmap(seen, 4096);
    ASSERT_TRUE(fs::exists(mpg));
    EXPECT_GT(fs::file_size(mpg), 0u);
    const double video_s = track_seconds(mediaprobe::packet_times(mpg, "v:0"), 1001.0 / 24000);
    EXPECT_LE(captured_s - video_s, 1.0) << "captured " << captured_s << " s";
    figures << " " << captured_s - video_s;
  }
  std::printf("seconds lost per kill:%s\n", figures.str().c_str());
}

TEST(Recording, ACameraUnpluggedDuringARecordingLeavesACompleteFile) {
  w32test::FreshMachine machine("win2000", "auto", "tone");
  fakecam::ScopedDirectory dev;
  dev->plug("/dev/video0",
            fakecam::make_camera({{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}, {160, 120}}}}));
  w32test::Responders no_boxes;
  RecordWindow window;
  ASSERT_TRUE(window.connected());
  ASSERT_EQ(quorra_mpeg1_recorder_start(window.capture(), 320, 240, 1250000, 1, "C:\\lost.mpg"), 1);
  window.record_for(2000);
  dev->unplug("/dev/video0");
  // The capture ends by itself, its driver let go as lost.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (window.status().dwReturn != IDS_CAP_DRIVER_ERROR &&
         std::chrono::steady_clock::now() < give_up) {
    w32::clock::advance(10);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  EXPECT_EQ(window.status().dwReturn, DWORD(IDS_CAP_DRIVER_ERROR));
  EXPECT_FALSE(window.status().fCapturingNow);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);

  fs::path file = machine.host("C:\\lost.mpg");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file) % kBlock, 0u);
  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
  EXPECT_NEAR(double(d.video_frames), 2.0 * 24000 / 1001, 6);
  auto v = mediaprobe::probe(file, "streams", "v:0");
  EXPECT_EQ(v["width"], "320");
}

// A start that fails shows the error's name in the recorder's box.
void expect_start_failure(const std::string& capture, const std::string& audio,
                          const std::string& name) {
  w32test::FreshMachine machine("win2000", capture, audio);
  w32test::Responders responders;
  std::vector<std::string> boxes;
  responders.when(
      "#32770", "Error Message",
      [&](HWND box) {
        boxes.push_back(texts_of(box));
        w32test::click_button(box, IDOK);
      },
      0);
  RecordWindow window;
  EXPECT_EQ(quorra_mpeg1_recorder_start(window.capture(), 320, 240, 1250000, 1, "C:\\rec.mpg"), 0);
  EXPECT_EQ(quorra_mpeg1_recorder_stop(), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(name), std::string::npos) << boxes[0];
  EXPECT_FALSE(window.status().fCapturingNow);
}

TEST(Recording, NoCameraToGiveTheFormatShowsInvalidVideoFormat) {
  expect_start_failure("none", "tone", "K_INVALID_VIDEOFORMAT");
}

TEST(Recording, NoSoundInputShowsInvalidAudioFormat) {
  expect_start_failure("testcam", "none", "K_INVALID_AUDIOFORMAT");
}

}  // namespace
