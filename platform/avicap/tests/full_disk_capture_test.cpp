/*
 * Captures onto a real disk that fills: with and without sound the capture ends once, says
 * the disk is full, and leaves a closed file whose header, index and frames agree.
 */
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "w32test/small_disk.h"

using namespace avicap_test;

namespace {

// Captures onto a 12 MiB disk with 8 MiB already taken, once with sound and once without, and
// checks how the capture ends. The window's callbacks have no argument for a context, so they
// reach the running test's Reports through g_reports, set in SetUp and cleared in TearDown. The
// test waits for the ended flag, reads the texts under the mutex, then holds the reported frame
// count against what ffprobe and ffmpeg find in the file.
struct Reports {
  std::mutex mu;
  std::vector<std::string> errors;
  std::string last_status;
  std::atomic<bool> ended{false};
};
Reports* g_reports = nullptr;

LRESULT CALLBACK on_status(HWND, int id, LPCSTR text) {
  std::lock_guard<std::mutex> g(g_reports->mu);
  g_reports->last_status = text ? text : "";
  // Set after the text is stored and under the same lock, so whoever sees the flag and takes the
  // mutex finds a status text at least as new as the end's.
  if (id == IDS_CAP_END) g_reports->ended = true;
  return TRUE;
}

LRESULT CALLBACK on_error(HWND, int id, LPCSTR text) {
  std::lock_guard<std::mutex> g(g_reports->mu);
  // Id 0 is no error and must not count: the test wants exactly one entry.
  if (id) g_reports->errors.push_back(text ? text : "");
  return TRUE;
}

class FullDiskCaptureTest : public CaptureTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    g_reports = &reports_;
  }
  void TearDown() override {
    // The base class goes first, so a callback during its teardown still finds the reports.
    CaptureTest::TearDown();
    g_reports = nullptr;
  }
  Reports reports_;
};

TEST_P(FullDiskCaptureTest, TheCaptureEndsOnceWithACompleteFile) {
  const bool sound = GetParam();
  w32test::SmallDisk disk(machine_.host("C:\\Small"), 12 << 20);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  // The disk is nearly full already, as a user's is.
  ASSERT_TRUE(disk.fill(8 << 20));

  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  // 1000005 / 15 is 66667, the microseconds of a frame at 15 a second, rounded up.
  p.dwRequestMicroSecPerFrame = 1000005 / 15;
  p.fCaptureAudio = sound;
  p.fLimitEnabled = FALSE;
  p.fYield = TRUE;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  ASSERT_TRUE(capSetAudioFormat(w, &f, sizeof f));
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Small\\Full.AVI"));
  capSetCallbackOnStatus(w, on_status);
  capSetCallbackOnError(w, on_error);
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([&] { return reports_.ended.load(); }));

  std::string last;
  {
    std::lock_guard<std::mutex> g(reports_.mu);
    ASSERT_EQ(reports_.errors.size(), 1u);
    EXPECT_EQ(reports_.errors[0], "The disk is full: the capture was ended.");
    last = reports_.last_status;
  }
  const int reported = std::atoi(last.c_str());
  // The 4 MiB left hold about 18 frames of 320 x 240 x 3 = 230400 bytes, or 17 with 11760 bytes of
  // sound each.
  EXPECT_GT(reported, 15) << last;

  const std::string file = machine_.host("C:\\Small\\Full.AVI").string();
  const std::string probe =
      run(std::string(FFPROBE_PATH) +
          " -v error -count_frames -show_entries stream=codec_type,nb_read_frames,nb_frames:"
          "format=duration -of default=noprint_wrappers=1 '" +
          file + "'");
  EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(reported)), std::string::npos)
      << probe << " / " << last;
  // The header's count is the file's: the index and the lengths were written.
  EXPECT_NE(probe.find("nb_frames=" + std::to_string(reported)), std::string::npos) << probe;
  EXPECT_EQ(probe.find("duration=N/A"), std::string::npos) << probe;
  EXPECT_EQ(probe.find("codec_type=audio") != std::string::npos, sound) << probe;
  const std::string errors =
      run(std::string(FFMPEG_PATH) + " -v error -i '" + file + "' -f null - 2>&1");
  EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(Sound, FullDiskCaptureTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "WithSound" : "WithoutSound"; });

}  // namespace
