/*
 * The recorder through its two exports, with the capture window library stood in for: what a
 * recording does with the frames and sound buffers it is given, the frame-slot rule as the
 * encoder sees it, every start failure with its box and the stop that undoes it, and the ends
 * of a recording (late callbacks, a full disk).
 */
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "capture_feed.h"
#include "encoder_spy.h"
#include "fake_capture.h"
#include "mediaprobe/mediaprobe.h"
#include "reelrec/reelrec.h"
#include "w32/user.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"

namespace {

namespace fs = std::filesystem;

// The same size as the recorder's output block, which is why file sizes are checked as multiples
// of it.
constexpr int kBlock = 131072;
constexpr int kW = 320, kH = 240;

// Joins the texts of all child windows, one per line, so a test can search for an error name
// without knowing which control shows it.
std::string texts_of(HWND box) {
  std::string all;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        char buf[512] = {};
        GetWindowTextA(child, buf, sizeof buf);
        *reinterpret_cast<std::string*>(lp) += std::string(buf) + "\n";
        // TRUE keeps the enumeration going; FALSE would end it after the first child.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

class RecorderTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    fakecap::reset();
    spy::reset();
    responders_.when(
        "#32770", "Error Message",
        [this](HWND box) {
          boxes_.push_back(texts_of(box));
          w32test::click_button(box, IDOK);
        },
        0);
  }
  // The recorder is one per process, so a test that ends while recording, or after a failed
  // assertion, would make the next start return 0. A stop with nothing to end is harmless.
  void TearDown() override { quorra_mpeg1_recorder_stop(); }

  // Never a real window: the stand-in does not care, and the recorder only hands it on.
  static HWND window() { return reinterpret_cast<HWND>(uintptr_t{0x5150}); }

  int start(const std::string& path, int code = 1, HWND w = window()) {
    return quorra_mpeg1_recorder_start(w, kW, kH, 1250000, code, path.c_str());
  }

  // A camera at 30 frames per second and the sound device's 9216-byte buffers, in time order.
  void capture(double seconds, HWND w = window(), bool yv12 = false) {
    // 9216 bytes are 2304 stereo pairs, about 52.2 ms of sound.
    const double wave_ms = 1000.0 * (feed::kWaveBytes / 4) / 44100.0;
    int frame = 0;
    long wave = 0;
    while (true) {
      // A frame is due at its capture time, the first at 0; a sound buffer is due when it is full,
      // hence wave + 1.
      double tf = frame * 1000.0 / 30.0, tw = (wave + 1) * wave_ms;
      // Both must have reached the end. While only one has, the other is the earlier of the two
      // and is delivered next, so nothing due at or after the end goes out. For 3 seconds that
      // makes 90 frames and 57 buffers.
      if (tf >= seconds * 1000 && tw >= seconds * 1000) break;
      if (tf <= tw) {
        auto pic = feed::picture(kW, kH, frame, 60, 200, yv12);
        // The cast cuts the time to whole milliseconds: frame 2 at 66.67 ms is stamped 66.
        fakecap::deliver_frame(w, pic.data(), DWORD(pic.size()), DWORD(tf));
        ++frame;
      } else {
        auto buf = feed::tone(wave++);
        fakecap::deliver_wave(w, buf.data(), DWORD(buf.size()));
      }
    }
  }

  // The picture is the same for every call, so only the capture time can decide whether and how
  // often it is coded.
  void frame_at(DWORD t_ms) {
    auto pic = feed::picture(kW, kH, 0);
    fakecap::deliver_frame(window(), pic.data(), DWORD(pic.size()), t_ms);
  }

  w32test::Responders responders_;
  std::vector<std::string> boxes_;
};

TEST_F(RecorderTest, DeliveredFramesAndSoundBecomeAFileThatFfmpegReadsAndDecodes) {
  ASSERT_EQ(start("C:\\take.mpg"), 1);
  EXPECT_TRUE(fakecap::capturing());
  capture(3.0);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
  EXPECT_FALSE(fakecap::capturing());
  EXPECT_TRUE(boxes_.empty());

  // The exact order matters: the callbacks go in before the capture starts, and at the end the
  // capture stops before they are removed.
  const std::vector<std::string> expected = {
      "SetVideoFormat(320,240)", "CheckVideoFormat(320,240,12)", "SetCallbackOnVideoStream(fn)",
      "SetCallbackOnWaveStream(fn)", "SetAudioFormat(2,44100,16)", "CaptureSequenceNoFile",
      // stop
      "CaptureStop", "SetCallbackOnVideoStream(null)", "SetCallbackOnWaveStream(null)"};
  EXPECT_EQ(fakecap::calls(), expected);

  fs::path file = machine_.host("C:\\take.mpg");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file) % kBlock, 0u);
  EXPECT_EQ(mediaprobe::probe(file, "format")["format_name"], "mpeg");
  auto v = mediaprobe::probe(file, "streams", "v:0");
  EXPECT_EQ(v["codec_name"], "mpeg1video");
  EXPECT_EQ(v["width"], "320");
  EXPECT_EQ(v["height"], "240");
  auto a = mediaprobe::probe(file, "streams", "a:0");
  EXPECT_EQ(a["codec_name"], "mp2");
  EXPECT_EQ(a["sample_rate"], "44100");
  EXPECT_EQ(a["channels"], "2");
  // At 23.976 pictures per second the 90 frames fall into slots 0 to 71, the last one stamped 2966
  // ms: 72 are coded, 18 are dropped, and the video lasts about 3.0 seconds.
  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
  // Every coded picture is in the file.
  EXPECT_EQ(d.video_frames, spy::counts().encodeVideo);
  EXPECT_NEAR(std::stod(mediaprobe::probe(file, "format")["duration"]), 3.0, 0.2);
}

TEST_F(RecorderTest, FramesAreCodedOncePerSlotAndRepeatedAcrossGapsOfUpToFive) {
  ASSERT_EQ(start("C:\\slots.mpg"), 1);
  struct Step {
    DWORD t_ms;
    int coded;  // times this frame is coded
  } steps[] = {
      {0, 1},   {33, 0}, {67, 1}, {100, 1}, {133, 1},  // slots 0, 0, 1, 2, 3
      {418, 5},                                        // slot 10: 7 slots on
      {543, 3},                                        // slot 13: 3 slots on
      {500, 1},                                        // slot 11: the clock went back
  };
  // The spy's count runs on through the test, so it is compared with a running sum. Checking after
  // each delivery relies on the frame being encoded before the callback returns.
  int total = 0;
  for (const Step& s : steps) {
    frame_at(s.t_ms);
    total += s.coded;
    EXPECT_EQ(spy::counts().encodeVideo, total) << "frame at " << s.t_ms << " ms";
  }
}

TEST_F(RecorderTest, TheFirstFrameIsCodedOnceWhateverItsCaptureTime) {
  ASSERT_EQ(start("C:\\first.mpg"), 1);
  // With 0 as the starting slot this frame would look like a gap of 119 slots and be coded five
  // times; kNoFrameIndex makes it count as going back, which gives one.
  frame_at(5000);  // slot 119
  EXPECT_EQ(spy::counts().encodeVideo, 1);
}

TEST_F(RecorderTest, AWaveBufferOf9216BytesIsCodedAs4608Samples) {
  ASSERT_EQ(start("C:\\wave.mpg"), 1);
  auto buf = feed::tone(0);
  fakecap::deliver_wave(window(), buf.data(), 9216);
  // The count covers both channels: 9216 bytes at 2 bytes a sample are 4608, not the 2304 stereo
  // pairs.
  EXPECT_EQ(spy::counts().audioSampleCounts, std::vector<int>{4608});
}

TEST_F(RecorderTest, ASecondStartWhileRecordingReturns0WithoutABoxAndLeavesTheRecording) {
  ASSERT_EQ(start("C:\\one.mpg"), 1);
  // The refused start must return before its first call to the window, since even setting the
  // format would disturb the running capture.
  size_t calls = fakecap::calls().size();
  EXPECT_EQ(start("C:\\two.mpg"), 0);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(fakecap::calls().size(), calls);
  EXPECT_FALSE(fs::exists(machine_.host("C:\\two.mpg")));
  capture(1.0);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
  mediaprobe::Decoded d = mediaprobe::decode(machine_.host("C:\\one.mpg"));
  EXPECT_TRUE(d.ok) << d.errors;
  EXPECT_GT(d.video_frames, 0);
}

// Each failing step shows its name; the recorder then stays taken (a further start returns 0
// with no box) until stop, which releases exactly what that start had made, after which a new
// start records normally.
TEST_F(RecorderTest, AFailedStartShowsItsErrorAndStopUndoesExactlyWhatItMade) {
  // One failing step and the traces it leaves. The cases follow the order of the steps in start,
  // so later ones have more for stop to undo.
  struct Case {
    const char* box;
    std::function<void()> arrange;
    std::string path;
    int code;
    bool file_made;
    bool video_callback;  // installed, so stop removes it
    bool wave_callback;
    bool video_open;  // opened, so stop closes it
  };
  // 3 + 249 + 4 characters, one more than the longest path the recorder takes.
  const std::string long_path = "C:\\" + std::string(249, 'n') + ".mpg";  // 256 characters
  const Case cases[] = {
      {"K_INVALID_VIDEOFORMAT", [] { fakecap::answers().checkVideoFormat = 0; }, "C:\\f1.mpg", 1,
       false, false, false, false},
      {"K_INVALID_MPEGFILEHANDLE", [] {}, long_path, 1, false, false, false, false},
      {"K_INVALID_MPEGFILEHANDLE", [] {}, "C:\\no such folder\\f2.mpg", 1, false, false, false,
       false},
      {"K_INVALID_VIDEOCALLBACKINSTALL", [] { fakecap::answers().setVideoCallback = 0; },
       "C:\\f3.mpg", 1, true, false, false, false},
      {"K_INVALID_VIDEOPARAMETER", [] {}, "C:\\f4.mpg", 9, true, true, false, false},
      {"K_INVALID_AUDIOCALLBACKINSTALL", [] { fakecap::answers().setWaveCallback = 0; },
       "C:\\f5.mpg", 1, true, true, false, true},
      {"K_INVALID_AUDIOFORMAT", [] { fakecap::answers().setAudioFormat = 0; }, "C:\\f6.mpg", 1,
       true, true, true, true},
      {"K_UNABLETO_STARTCAPTURE", [] { fakecap::answers().sequenceNoFile = 0; }, "C:\\f7.mpg", 1,
       true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box + (" for " + c.path.substr(0, 24)));
    fakecap::reset();
    spy::reset();
    boxes_.clear();
    // Comes after the reset above, which would otherwise restore the successful answer.
    c.arrange();
    EXPECT_EQ(start(c.path, c.code), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(c.box), std::string::npos) << boxes_[0];

    EXPECT_EQ(start("C:\\again.mpg"), 0);
    EXPECT_EQ(boxes_.size(), 1u);

    // Marks where the record stands, so that only the calls made by stop are compared below.
    size_t before_stop = fakecap::calls().size();
    ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
    std::vector<std::string> stop_calls(fakecap::calls().begin() + long(before_stop),
                                        fakecap::calls().end());
    std::vector<std::string> expected;
    if (c.video_callback) expected.push_back("SetCallbackOnVideoStream(null)");
    if (c.wave_callback) expected.push_back("SetCallbackOnWaveStream(null)");
    EXPECT_EQ(stop_calls, expected);  // and no CaptureStop: no capture ran
    EXPECT_EQ(spy::counts().closeVideo, c.video_open ? 1 : 0);
    // Only the last case gets as far as opening the audio encoder; in the others both counts are
    // 0.
    EXPECT_EQ(spy::counts().closeAudio, spy::counts().openAudio);

    fs::path host = machine_.host(c.path);
    EXPECT_EQ(fs::exists(host), c.file_made);
    if (c.file_made) {
      // A file that received no data passes as well, since 0 is a multiple of the block size.
      EXPECT_EQ(fs::file_size(host) % kBlock, 0u);
    }
    if (c.path == long_path) {
      // Not cut down to the name of another file either.
      EXPECT_FALSE(fs::exists(machine_.host(c.path.substr(0, 255))));
    }

    // The recorder is as new.
    fakecap::reset();
    ASSERT_EQ(start("C:\\after.mpg"), 1);
    capture(0.5);
    ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
    // Still the one box of the failed start: the recording after it showed none.
    EXPECT_EQ(boxes_.size(), 1u);
  }
  mediaprobe::Decoded d = mediaprobe::decode(machine_.host("C:\\after.mpg"));
  EXPECT_TRUE(d.ok) << d.errors;
}

// Two stops in a row, because stop releases only the parts marked as existing and must leave no
// mark behind that the second would act on.
TEST_F(RecorderTest, StopWithoutAStartTouchesNothing) {
  EXPECT_EQ(quorra_mpeg1_recorder_stop(), 1);
  EXPECT_EQ(quorra_mpeg1_recorder_stop(), 1);
  EXPECT_TRUE(fakecap::calls().empty());
  EXPECT_EQ(spy::counts().closeVideo, 0);
  EXPECT_EQ(spy::counts().closeAudio, 0);
}

TEST_F(RecorderTest, CallbacksAfterStopWriteNothing) {
  ASSERT_EQ(start("C:\\late.mpg"), 1);
  capture(1.0);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
  fs::path file = machine_.host("C:\\late.mpg");
  const auto size = fs::file_size(file);
  // Taken after stop, so the encoders' closing calls are over and any increase comes from the late
  // deliveries.
  const int coded = spy::counts().encodeVideo + spy::counts().encodeAudio;

  // The service hands over one more frame and buffer through the callbacks it had.
  frame_at(2000);
  auto buf = feed::tone(50);
  fakecap::deliver_wave(window(), buf.data(), DWORD(buf.size()));
  EXPECT_EQ(spy::counts().encodeVideo + spy::counts().encodeAudio, coded);
  EXPECT_EQ(fs::file_size(file), size);
  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
}

// A capture window whose driver took YV12: it answers the format query as such.
LRESULT CALLBACK yv12_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CAP_GET_VIDEOFORMAT) {
    // The header is filled only when the caller gave a buffer large enough for it; the size is
    // returned either way.
    if (lp && wp >= sizeof(BITMAPINFOHEADER)) {
      BITMAPINFOHEADER h{};
      h.biSize = sizeof h;
      h.biWidth = kW;
      h.biHeight = kH;
      h.biPlanes = 1;
      h.biBitCount = 12;
      h.biCompression = MAKEFOURCC('Y', 'V', '1', '2');
      h.biSizeImage = kW * kH * 3 / 2;
      *reinterpret_cast<BITMAPINFOHEADER*>(lp) = h;
    }
    // The recorder accepts the format only when the returned size covers a whole header.
    return sizeof(BITMAPINFOHEADER);
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Decodes the first picture to raw planes in the order Y, U, V and returns the mean of U and of V.
// At 320 by 240 that is 76800 luma bytes, then 19200 for each chroma plane.
std::pair<int, int> first_picture_chroma(const fs::path& mpg, const fs::path& yuv) {
  mediaprobe::run(std::string(MEDIAPROBE_FFMPEG) + " -nostdin -v error -y -i " +
                  mediaprobe::quoted(mpg) + " -frames:v 1 -f rawvideo -pix_fmt yuv420p " +
                  mediaprobe::quoted(yuv));
  std::ifstream in(yuv, std::ios::binary);
  std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), {});
  const size_t luma = size_t(kW) * kH, chroma = luma / 4;
  // A missing or short picture gives -1 for both, far enough from the expected values to fail the
  // test.
  if (raw.size() != luma + 2 * chroma) return {-1, -1};
  long u = 0, v = 0;
  for (size_t i = 0; i < chroma; ++i) {
    u += raw[luma + i];
    v += raw[luma + chroma + i];
  }
  return {int(u / long(chroma)), int(v / long(chroma))};
}

TEST_F(RecorderTest, FramesFromADriverThatTookYv12AreCodedWithTheirColoursRight) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &yv12_window_proc;
  wc.lpszClassName = "Yv12CaptureStandIn";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND yv12 = CreateWindowExA(0, "Yv12CaptureStandIn", "", 0, 0, 0, kW, kH, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(yv12, nullptr);
  struct Case {
    const char* name;
    HWND window;
    // Has to agree with what the window answers: the first handle is no real window and gives no
    // format, so the recorder takes its frames as I420.
    bool stored_yv12;
  } cases[] = {{"i420", window(), false}, {"yv12", yv12, true}};
  for (const Case& c : cases) {
    std::string path = std::string("C:\\") + c.name + ".mpg";
    ASSERT_EQ(start(path, 1, c.window), 1);
    capture(0.5, c.window, c.stored_yv12);
    ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
    auto [u, v] = first_picture_chroma(machine_.host(path), machine_.root() / "chroma.yuv");
    // 60 and 200 lie far apart, so swapped planes fail clearly, while the tolerance of 4 leaves
    // room for lossy coding.
    EXPECT_NEAR(u, 60, 4) << c.name;
    EXPECT_NEAR(v, 200, 4) << c.name;
  }
  DestroyWindow(yv12);
}

TEST_F(RecorderTest, AFullDiskEndsWithAClosedFileOfWhatWasWritten) {
  // The disk takes three blocks, then refuses: no file of this process may grow beyond them.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error, as on a full disk.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 3 * kBlock;
  setrlimit(RLIMIT_FSIZE, &small);
  ASSERT_EQ(start("C:\\full.mpg"), 1);
  // Four seconds at 1250000 plus 224000 bits per second come to about 737000 bytes, well past the
  // 393216 allowed.
  capture(4.0);
  int stopped = quorra_mpeg1_recorder_stop();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);

  // Stop returns 1 even though writing failed; the failure is reported by
  // quorra_mpeg1_recorder_written_whole instead.
  EXPECT_EQ(stopped, 1);
  fs::path file = machine_.host("C:\\full.mpg");
  EXPECT_EQ(fs::file_size(file), size_t(3 * kBlock));
  // The stream breaks off where the disk filled, so only its format and its video stream are
  // checked, not a clean decode.
  EXPECT_EQ(mediaprobe::probe(file, "format")["format_name"], "mpeg");
  EXPECT_EQ(mediaprobe::count_streams(file, "video"), 1);
  // The program goes on: the next recording works.
  ASSERT_EQ(start("C:\\next.mpg"), 1);
  capture(0.5);
  ASSERT_EQ(quorra_mpeg1_recorder_stop(), 1);
  EXPECT_TRUE(mediaprobe::decode(machine_.host("C:\\next.mpg")).ok);
}

}  // namespace
