/*
 * Captures: an AVI file with the tone read back by ffprobe and ffmpeg, the status callback's
 * reports, streaming without a file to the frame and sound callbacks, and the ways a capture
 * ends (stop, time limit, a callback, Escape, the right mouse button).
 */
#include <atomic>
#include <cmath>
#include <mutex>
#include <sstream>
#include <vector>

#include "capture_fixture.h"
#include "fakecam/fake_camera.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32test/file_size_limit.h"

using namespace avicap_test;

namespace {

// What the callbacks gather and the test body reads back. The vectors are touched under mu, while
// ended is atomic, so that run_until can poll it without taking the lock.
struct Recorded {
  std::mutex mu;
  std::vector<int> status_ids;
  std::vector<std::string> status_texts;
  std::vector<DWORD> frame_times;
  std::vector<DWORD> frame_sizes;
  std::vector<std::vector<uint8_t>> sound;
  // 0 means that no frame is refused.
  int stop_after_frames = 0;  // the video callback answers 0 on this frame
  std::atomic<bool> ended{false};
};
// The callbacks are plain functions with no context argument of their own, so they reach the
// running test's record through this pointer. It is set from SetUp to the end of TearDown.
Recorded* g_rec = nullptr;

// The text is stored before ended is raised, so a test that sees ended finds the closing report in
// the vectors. A null text is kept as an empty one, so that status_ids[i] and status_texts[i] stay
// a pair.
LRESULT CALLBACK on_status(HWND, int id, LPCSTR text) {
  std::lock_guard<std::mutex> g(g_rec->mu);
  g_rec->status_ids.push_back(id);
  g_rec->status_texts.push_back(text ? text : "");
  if (id == IDS_CAP_END) g_rec->ended = true;
  return TRUE;
}

// The frame is recorded before the count is compared: with stop_after_frames at 5, the fifth call
// answers 0 and five frames are on record.
LRESULT CALLBACK on_frame(HWND, LPVIDEOHDR h) {
  std::lock_guard<std::mutex> g(g_rec->mu);
  g_rec->frame_times.push_back(h->dwTimeCaptured);
  g_rec->frame_sizes.push_back(h->dwBytesUsed);
  return !(g_rec->stop_after_frames &&
           static_cast<int>(g_rec->frame_times.size()) >= g_rec->stop_after_frames);
}

// Copies the bytes recorded, not the buffer's full length, so the samples can be examined after
// the callback has returned.
LRESULT CALLBACK on_sound(HWND, LPWAVEHDR h) {
  std::lock_guard<std::mutex> g(g_rec->mu);
  g_rec->sound.emplace_back(h->lpData, h->lpData + h->dwBytesRecorded);
  return TRUE;
}

class SequenceTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    g_rec = &rec_;
  }
  // The base class destroys the capture window first. The callbacks use g_rec without a null
  // check, so it must stay valid until no window is left to call them.
  void TearDown() override {
    CaptureTest::TearDown();
    g_rec = nullptr;
  }

  // Needs make_capture first, as it works on cap_. A failed ASSERT in here leaves only this
  // function, and the test body goes on.
  void setup(DWORD us, bool audio, bool limit, UINT seconds, bool yield = true) {
    CAPTUREPARMS p{};
    // Starts from the window's present parameters, so the fields not named below keep their
    // values.
    capCaptureGetSetup(cap_, &p, sizeof p);
    p.dwRequestMicroSecPerFrame = us;
    p.fCaptureAudio = audio;
    p.fLimitEnabled = limit;
    p.wTimeLimit = seconds;
    p.fYield = yield;
    p.vKeyAbort = VK_ESCAPE;
    p.fAbortLeftMouse = FALSE;
    p.fAbortRightMouse = TRUE;
    ASSERT_TRUE(capCaptureSetSetup(cap_, &p, sizeof p));
    if (audio) {
      // The fields must agree: 2 channels of 16 bits are 4 bytes per sample frame, and 44100 of
      // those are 176400 bytes a second.
      WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
      ASSERT_TRUE(capSetAudioFormat(cap_, &f, sizeof f));
    }
  }

  // Takes mu, which is not recursive, so it must not be called by a test that already holds the
  // lock.
  size_t frames() {
    std::lock_guard<std::mutex> g(rec_.mu);
    return rec_.frame_times.size();
  }

  bool capturing() {
    CAPSTATUS s{};
    capGetStatus(cap_, &s, sizeof s);
    return s.fCapturingNow;
  }

  Recorded rec_;
};

TEST_F(SequenceTest, AviWithSoundIsReadBackByFfprobe) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  // 1000005 / 15 is 66667 microseconds. Frame 44 is then due at 2.933 s and frame 45 at 3.000015
  // s, just past the limit, which makes 45 frames. With 66666 the 46th would fall at 2.99997 s,
  // inside it.
  setup(1000005 / 15, true, true, 3);
  CreateDirectoryA("C:\\Video", nullptr);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Video\\Clip0.AVI"));
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
  EXPECT_FALSE(capturing());

  std::string file = machine_.host("C:\\Video\\Clip0.AVI").string();
  std::string probe = run(std::string(FFPROBE_PATH) +
                          " -v error -count_frames -show_entries "
                          "stream=codec_type,nb_read_frames,sample_rate,channels,sample_fmt,"
                          "duration -of default=noprint_wrappers=1 '" +
                          file + "'");
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("nb_read_frames=45"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_rate=44100"), std::string::npos) << probe;
  EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_fmt=s16"), std::string::npos) << probe;
  // Three seconds of sound: 132300 samples.
  std::string samples = run(std::string(FFPROBE_PATH) +
                            " -v error -select_streams a -show_entries packet=duration_time "
                            "-of csv=p=0 '" +
                            file + "'");
  // The sound is spread over many packets, one duration to a line, so its length is their sum. The
  // tolerance of 0.01 s is 441 samples.
  double total = 0;
  std::istringstream lines(samples);
  for (std::string l; std::getline(lines, l);) total += std::atof(l.c_str());
  EXPECT_NEAR(total, 3.0, 0.01) << samples;

  // The first frame decodes upright: the caption box top left, the grey ramp at the bottom.
  std::string rgb = run(std::string(FFMPEG_PATH) + " -v error -i '" + file +
                        "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  // An ASSERT, because px below indexes the string without a bounds check.
  ASSERT_EQ(rgb.size(), 320u * 240 * 3);
  // Packs a pixel as 0xRRGGBB, with y counted from the top row.
  auto px = [&](int x, int y) {
    const auto* p = reinterpret_cast<const uint8_t*>(rgb.data()) + (y * 320 + x) * 3;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  EXPECT_EQ(px(3, 3), 0u);
  // The ramp runs from black at the left edge to white at the right. In a picture stored upside
  // down, row 235 would show the top of the pattern instead.
  EXPECT_EQ(px(0, 235), 0u);
  EXPECT_EQ(px(319, 235), 0xFFFFFFu);
  // A point in the blue bar. Swapped red and blue channels would give 0xBF0000 here.
  EXPECT_EQ(px(300, 170), 0x0000BFu);

  std::lock_guard<std::mutex> g(rec_.mu);
  ASSERT_GE(rec_.status_ids.size(), 3u);
  EXPECT_EQ(rec_.status_ids.front(), IDS_CAP_BEGIN);
  EXPECT_EQ(rec_.status_ids.back(), IDS_CAP_END);
  bool progress = false;
  for (size_t i = 0; i < rec_.status_ids.size(); ++i)
    if (rec_.status_ids[i] == IDS_CAP_STAT_VIDEOCURRENT) {
      int f = -1, d = -1, s = -1, ms = -1;
      // A result of 4 means that every number in the text was found, so a change of wording after
      // the first numbers is noticed too.
      EXPECT_EQ(std::sscanf(rec_.status_texts[i].c_str(), "%d frames (%d dropped) %d.%d sec.", &f,
                            &d, &s, &ms),
                4)
          << rec_.status_texts[i];
      progress = true;
    }
  EXPECT_TRUE(progress);
  EXPECT_EQ(rec_.status_texts.back(), "45 frames (0 dropped) 3.000 sec.");
}

TEST_F(SequenceTest, AJpegCutShortIsADroppedFrameAndNeverAPictureOfTheFile) {
  fakecam::ScopedDirectory dev;
  auto cam = fakecam::make_camera({{V4L2_PIX_FMT_MJPEG, {{640, 480}, {320, 240}}}});
  dev->plug("/dev/video0", cam);
  // Set before make_capture, because the driver connects in there and the setting decides which
  // camera it gets.
  w32::machine::set_setting("machine", "capture", "auto");
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  setup(1000005 / 15, false, true, 1);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\cut.avi"));
  capSetCallbackOnStatus(w, on_status);
  // Set last, after connecting and choosing the format, so that the three cut pictures fall into
  // the capture itself.
  cam->truncated_jpegs = 3;
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
  {
    std::lock_guard<std::mutex> g(rec_.mu);
    // One second at 66667 microseconds has 15 slots: 3 are lost to the cut pictures and 12 hold a
    // frame.
    EXPECT_EQ(rec_.status_texts.back(), "12 frames (3 dropped) 1.000 sec.");
  }
  // The file's slots of those frames are empty; each of its pictures is the camera's, whole.
  const std::string file = machine_.host("C:\\cut.avi").string();
  std::istringstream sizes(run(std::string(FFPROBE_PATH) +
                               " -v error -select_streams v -show_entries packet=size "
                               "-of csv=p=0 '" +
                               file + "'"));
  int pictures = 0, empty = 0;
  // A packet size of 0 is an empty slot. The conditional picks which of the two counters the
  // increment raises.
  for (std::string line; std::getline(sizes, line);)
    (std::atoi(line.c_str()) > 0 ? pictures : empty)++;
  EXPECT_EQ(pictures, 12);
  std::string rgb =
      run(std::string(FFMPEG_PATH) + " -v error -i '" + file + "' -f rawvideo -pix_fmt rgb24 -");
  // At least one whole picture is required, or the loop below would pass without having compared
  // anything.
  ASSERT_GE(rgb.size(), 320u * 240 * 3);
  // Goes through the output picture by picture, 230400 bytes each. The corner examined is the last
  // three bytes of a picture, at offset 230397.
  for (size_t at = 0; at + 320 * 240 * 3 <= rgb.size(); at += 320 * 240 * 3) {
    // The bottom right corner is where a picture cut short turns grey.
    const auto* p = reinterpret_cast<const uint8_t*>(rgb.data()) + at + (239 * 320 + 319) * 3;
    uint8_t want[3];
    fakecam::colour_at(319, 239, 320, 240, want);
    // JPEG is lossy, so the colour may be off by up to 24 levels. The message is the picture's
    // number.
    EXPECT_NEAR(p[0], want[0], 24) << at / (320 * 240 * 3);
    EXPECT_NEAR(p[1], want[1], 24) << at / (320 * 240 * 3);
  }
}

std::atomic<int> g_errors{0};
// An id of 0 is the notice that clears an earlier error, not an error, so it is not counted.
LRESULT CALLBACK count_error(HWND, int id, LPCSTR) {
  if (id) g_errors++;
  return TRUE;
}

TEST_F(SequenceTest, AFullDiskEndsTheCaptureOnceWithAFileThatKnowsItsLength) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  // No time limit: the capture has to end through the failing write.
  setup(1000005 / 15, true, false, 0);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Full.AVI"));
  capSetCallbackOnStatus(w, on_status);
  g_errors = 0;
  capSetCallbackOnError(w, count_error);
  // The process may write files of 8 MB at most: the disk is "full" there.
  w32test::FileSizeLimit full(8 << 20);
  ASSERT_TRUE(capCaptureSequence(w));
  // The result is kept and asserted only after the limit is lifted, so the limit goes whether or
  // not the capture ended.
  const bool ended = run_until([&] { return rec_.ended.load(); });
  full.lift();
  ASSERT_TRUE(ended);
  EXPECT_EQ(g_errors.load(), 1);

  std::string last;
  {
    std::lock_guard<std::mutex> g(rec_.mu);
    last = rec_.status_texts.back();
  }
  // The report begins with the frame count, and atoi stops at the first character that is not a
  // digit.
  const int reported = std::atoi(last.c_str());
  // A frame of 230400 bytes with its 11760 bytes of sound fills 8 MB after about 34 frames, so
  // more than 20 must have been written.
  EXPECT_GT(reported, 20) << last;
  const std::string file = machine_.host("C:\\Full.AVI").string();
  const std::string probe = run(std::string(FFPROBE_PATH) +
                                " -v error -select_streams v -count_frames -show_entries "
                                "stream=nb_read_frames,nb_frames -of default=noprint_wrappers=1 '" +
                                file + "'");
  EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(reported)), std::string::npos)
      << probe << " / " << last;
  // The index is there: the header's frame count is the file's.
  EXPECT_NE(probe.find("nb_frames=" + std::to_string(reported)), std::string::npos) << probe;
  // run collects standard output only, so the error stream is joined to it. At this log level a
  // file that decodes without complaint prints nothing.
  const std::string errors =
      run(std::string(FFMPEG_PATH) + " -v error -i '" + file + "' -f null - 2>&1");
  EXPECT_EQ(errors, "");
}

TEST_F(SequenceTest, StreamingDeliversEveryFrameAndTheTone) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, w32::avicap::kFourccI420, 12));
  setup(33333, true, false, 0);
  capSetCallbackOnVideoStream(w, on_frame);
  capSetCallbackOnWaveStream(w, on_sound);
  ASSERT_TRUE(capCaptureSequenceNoFile(w));
  EXPECT_TRUE(capturing());
  // Forty frames take about 1.3 s of virtual time and two sound buffers one second. The lock is
  // taken in the predicate because the vectors may be growing meanwhile.
  ASSERT_TRUE(run_until([&] {
    std::lock_guard<std::mutex> g(rec_.mu);
    return rec_.sound.size() >= 2 && rec_.frame_times.size() >= 40;
  }));
  ASSERT_TRUE(capCaptureStop(w));
  EXPECT_FALSE(capturing());
  // With no capture running, a stop reports failure.
  EXPECT_FALSE(capCaptureStop(w));
  size_t at_stop = frames();
  w32::wm::advance(500);
  EXPECT_EQ(frames(), at_stop);  // nothing after the stop has returned

  std::lock_guard<std::mutex> g(rec_.mu);
  for (size_t k = 0; k < rec_.frame_times.size(); ++k) {
    // Times are whole milliseconds cut from the exact product, so rounding does not add up: frame
    // 39 is at 1299 ms, where 39 steps of 33 ms would give 1287.
    EXPECT_EQ(rec_.frame_times[k], k * 33333 / 1000) << k;
    // I420 has 12 bits per pixel: 115200 bytes for 320 x 240.
    EXPECT_EQ(rec_.frame_sizes[k], 320u * 240 * 3 / 2);
  }
  // Half a second per buffer, and the samples are the tone's.
  EXPECT_EQ(rec_.sound[0].size(), 88200u);
  const auto* s = reinterpret_cast<const int16_t*>(rec_.sound[0].data());
  for (int n : {0, 1, 11, 100}) {
    // The tone is 1000 Hz at half of full scale, with its phase at zero on the first sample.
    // Sample 11 is about a quarter of a period in, close to the peak.
    auto want = static_cast<int16_t>(std::lround(16384 * std::sin(2 * M_PI * 1000 * n / 44100.0)));
    // Left and right samples alternate, and both channels carry the same tone.
    EXPECT_EQ(s[2 * n], want) << n;
    EXPECT_EQ(s[2 * n + 1], want) << n;
  }
}

TEST_F(SequenceTest, ACallbackAnsweringZeroEndsTheCapture) {
  HWND w = make_capture();
  setup(33333, false, false, 0);
  rec_.stop_after_frames = 5;
  capSetCallbackOnVideoStream(w, on_frame);
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capCaptureSequenceNoFile(w));
  ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
  // Exactly five: the frame that was answered with 0 is the last one delivered.
  EXPECT_EQ(frames(), 5u);
  EXPECT_FALSE(capturing());
  EXPECT_FALSE(capCaptureStop(w));
  // A new capture can start at once.
  rec_.stop_after_frames = 0;
  ASSERT_TRUE(capCaptureSequenceNoFile(w));
  EXPECT_TRUE(capCaptureStop(w));
}

TEST_F(SequenceTest, AbortKeyAndRightButtonEndTheCapture) {
  for (bool key : {true, false}) {
    // Both passes share rec_, so the first pass's end must be cleared or the second wait would
    // return at once.
    rec_.ended = false;
    HWND w = make_capture();
    setup(66666, true, false, 0);
    capSetCallbackOnStatus(w, on_status);
    ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\abort.avi"));
    ASSERT_TRUE(capCaptureSequence(w));
    // Lets some frames reach the file before the abort, so that there is something to probe.
    ASSERT_TRUE(run_until([&] {
      CAPSTATUS s{};
      capGetStatus(w, &s, sizeof s);
      return s.dwCurrentVideoFrame >= 5;
    }));
    if (key)
      w32::display::key(VK_ESCAPE, true);
    else
      w32::display::mouse_button(10, 10, w32::display::Button::Right, true);
    // The key or button is held until the end is reported and released afterwards, so the next
    // pass starts with it up.
    ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
    if (key)
      w32::display::key(VK_ESCAPE, false);
    else
      w32::display::mouse_button(10, 10, w32::display::Button::Right, false);
    EXPECT_FALSE(capturing());
    std::string probe =
        run(std::string(FFPROBE_PATH) + " -v error -show_entries stream=codec_type -of csv=p=0 '" +
            machine_.host("C:\\abort.avi").string() + "'");
    EXPECT_EQ(probe, "video\naudio\n") << key;
    // cap_ holds one window only, so this one is destroyed before the next pass replaces it. Both
    // passes also write the same file.
    DestroyWindow(w);
    w32::wm::pump();
  }
}

TEST_F(SequenceTest, WithoutYieldTheCallLastsAsLongAsTheCapture) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(160, 120, BI_RGB, 24));
  // yield is false here, so the whole second is captured inside capCaptureSequence. That is why no
  // run_until follows and ended must already be true when the call returns.
  setup(1000005 / 15, false, true, 1, false);
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\still.avi"));
  ASSERT_TRUE(capCaptureSequence(w));
  EXPECT_TRUE(rec_.ended.load());
  CAPSTATUS s{};
  capGetStatus(w, &s, sizeof s);
  EXPECT_EQ(s.dwCurrentVideoFrame, 15u);
  EXPECT_FALSE(s.fCapturingNow);
}

TEST_F(SequenceTest, CaptureNeedsADriverAndAWritableFile) {
  HWND w = make_capture(false);
  EXPECT_FALSE(capCaptureSequence(w));
  EXPECT_FALSE(capCaptureSequenceNoFile(w));
  ASSERT_TRUE(capDriverConnect(w, 0));
  EXPECT_FALSE(capFileSetCaptureFile(w, ""));
  // Setting the name does not look for the folder. The failure comes when a capture to that file
  // is started.
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\missing folder\\x.avi"));
  char name[MAX_PATH];
  ASSERT_TRUE(capFileGetCaptureFile(w, name, sizeof name));
  EXPECT_STREQ(name, "C:\\missing folder\\x.avi");
  setup(66667, true, false, 0);
  EXPECT_FALSE(capCaptureSequence(w));
  EXPECT_FALSE(capturing());
  // Nor can the format change under a running capture.
  ASSERT_TRUE(capCaptureSequenceNoFile(w));
  EXPECT_FALSE(set_format(160, 120, BI_RGB, 24));
  EXPECT_TRUE(capCaptureStop(w));
  EXPECT_TRUE(set_format(160, 120, BI_RGB, 24));
}

TEST_F(SequenceTest, WithoutSoundInputTheCaptureHasVideoOnly) {
  w32::machine::set_setting("machine", "audio", "none");
  HWND w = make_capture();
  ASSERT_TRUE(set_format(160, 120, BI_RGB, 24));
  // Sound is left off here because setup would otherwise assert that an audio format can be set,
  // which fails without a sound device. It is switched on separately below.
  setup(66667, false, true, 1);
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.fCaptureAudio = TRUE;
  capCaptureSetSetup(w, &p, sizeof p);
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\silent.avi"));
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
  std::string probe = run(std::string(FFPROBE_PATH) +
                          " -v error -count_frames -show_entries stream=codec_type,nb_read_frames "
                          "-of csv=p=0 '" +
                          machine_.host("C:\\silent.avi").string() + "'");
  // Sound was asked for, yet the file has a single stream and the capture itself succeeds.
  EXPECT_EQ(probe, "video,15\n");
}

}  // namespace

TEST_F(SequenceTest, TheFileIsTheCapturesWhileItIsWritten) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(160, 120, BI_RGB, 24));
  // With no limit the capture runs, and holds the file, until capCaptureStop below.
  setup(66667, false, false, 0);
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Held.AVI"));
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([&] { return capturing(); }));
  // Neither deleted, nor truncated, nor taken by a second capture.
  EXPECT_FALSE(DeleteFileA("C:\\Held.AVI"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // CREATE_ALWAYS would empty the file if the open succeeded.
  EXPECT_EQ(CreateFileA("C:\\Held.AVI", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  HWND second = capCreateCaptureWindowA("cap2", WS_CHILD | WS_VISIBLE, 0, 0, 160, 120, host_, 8);
  ASSERT_TRUE(capDriverConnect(second, 0));
  ASSERT_TRUE(capFileSetCaptureFile(second, "C:\\Held.AVI"));
  // The second window accepts the name and fails only at the start of its capture. It has no
  // status callback, so rec_ hears of the first window alone.
  EXPECT_FALSE(capCaptureSequence(second));
  DestroyWindow(second);
  ASSERT_TRUE(capCaptureStop(w));
  ASSERT_TRUE(run_until([&] { return rec_.ended.load(); }));
  const std::string probe =
      run(std::string(FFPROBE_PATH) + " -v error -show_entries stream=codec_type -of csv=p=0 '" +
          machine_.host("C:\\Held.AVI").string() + "'");
  EXPECT_EQ(probe, "video\n");
  // Deleting works now, so the file was released by the time the end was reported.
  EXPECT_TRUE(DeleteFileA("C:\\Held.AVI"));
}
