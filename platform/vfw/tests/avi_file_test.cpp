/*
 * Opening AVI files and taking their streams: what a capture holds, ffmpeg's files, the
 * failures callers rely on (also on a machine without FFmpeg), damaged files refused, and
 * every object released.
 */
#include <cstdio>

#include "vfw/avi_objects.h"
#include "vfw_test_support.h"

using namespace vfw_test;

namespace {

// Drives the AVIFile calls as a caller does: open a file, take its streams, release everything,
// and compare the returned codes. Sources come from the fixture's capture and ffmpeg_file helpers
// or are written byte by byte into the test machine. Streams hold their file open, so the file's
// own release still returns 2 while two of them are out. The tests that open files in this process
// also check that the count of open objects is back to 0; the last one runs a helper program
// instead.
TEST_F(VfwTest, ACaptureWithSoundHasOneVideoAndOneAudioStream) {
  std::string path = capture("Live3.AVI");
  PAVIFILE f = nullptr;
  ASSERT_EQ(AVIFileOpenA(&f, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM v = nullptr, a = nullptr, second = nullptr;
  ASSERT_EQ(AVIFileGetStream(f, &v, streamtypeVIDEO, 0), AVIERR_OK);
  ASSERT_EQ(AVIFileGetStream(f, &a, streamtypeAUDIO, 0), AVIERR_OK);
  EXPECT_EQ(AVIFileGetStream(f, &second, streamtypeVIDEO, 1), AVIERR_NODATA);
  EXPECT_EQ(second, nullptr);
  W32_AVISTREAMINFO info{};
  ASSERT_EQ(AVIStreamInfoW32(v, &info), AVIERR_OK);
  EXPECT_EQ(info.rcFrame.right, 320);
  EXPECT_EQ(info.rcFrame.bottom, 240);
  EXPECT_EQ(info.dwLength, 30u);
  EXPECT_NEAR(static_cast<double>(info.dwRate) / info.dwScale, 15.0, 0.01);

  // The file lives until its last stream is released.
  EXPECT_EQ(AVIFileRelease(f), 2u);
  EXPECT_EQ(AVIStreamRelease(v), 0u);
  EXPECT_EQ(AVIStreamRelease(a), 0u);
  EXPECT_EQ(w32::vfw::open_object_count(), 0);
  // Released handles are refused, not followed.
  EXPECT_EQ(AVIStreamRelease(v), 0u);
  EXPECT_EQ(AVIFileGetStream(f, &v, streamtypeVIDEO, 0), AVIERR_BADHANDLE);
}

TEST_F(VfwTest, FilesOfOtherProgramsOpenWithTheirStreams) {
  struct Case {
    const char* name;
    const char* codecs;
    bool audio;
  } cases[] = {
      {"mjpeg.avi", "-c:v mjpeg -c:a pcm_s16le", true},
      {"raw.avi", "-c:v rawvideo -pix_fmt bgr24 -c:a pcm_u8", true},
      {"silent.avi", "-c:v mpeg4 -an", false},
  };
  for (const Case& c : cases) {
    std::string path = ffmpeg_file(c.name, c.codecs);
    PAVIFILE f = nullptr;
    ASSERT_EQ(AVIFileOpenA(&f, path.c_str(), OF_READ, nullptr), AVIERR_OK) << c.name;
    PAVISTREAM v = nullptr, a = nullptr;
    EXPECT_EQ(AVIFileGetStream(f, &v, streamtypeVIDEO, 0), AVIERR_OK) << c.name;
    // Compares success with the expectation, so a stream found in the silent file fails just as a
    // missing one does in the others.
    EXPECT_EQ(AVIFileGetStream(f, &a, streamtypeAUDIO, 0) == AVIERR_OK, c.audio) << c.name;
    if (a) AVIStreamRelease(a);
    if (v) AVIStreamRelease(v);
    AVIFileRelease(f);
  }
  EXPECT_EQ(w32::vfw::open_object_count(), 0);
}

TEST_F(VfwTest, MissingDamagedAndForeignFilesAreRefused) {
  std::string good = machine_.read_file(capture("Good.AVI", false, 1));
  struct Case {
    const char* name;
    std::string bytes;
    bool create;
  } cases[] = {
      {"C:\\Video\\Missing.AVI", "", false},
      {"C:\\Video\\Empty.AVI", "", true},
      {"C:\\Video\\Text.AVI", "this is not a movie", true},
      {"C:\\Video\\Header.AVI", good.substr(0, 12), true},
  };
  for (const Case& c : cases) {
    if (c.create) machine_.write_file(c.name, c.bytes);
    // Starts as a junk value, so the null check below proves that a failed open clears the
    // caller's pointer.
    PAVIFILE f = reinterpret_cast<PAVIFILE>(1);
    HRESULT r = AVIFileOpenA(&f, c.name, OF_READ, nullptr);
    EXPECT_NE(r, AVIERR_OK) << c.name;
    EXPECT_EQ(f, nullptr) << c.name;
  }
  PAVIFILE f = nullptr;
  EXPECT_EQ(AVIFileOpenA(&f, "C:\\Video\\Missing.AVI", OF_READ, nullptr), AVIERR_FILEOPEN);
  // The file is there, so the refusal comes from the mode and not from the path.
  EXPECT_EQ(AVIFileOpenA(&f, "C:\\Video\\Good.AVI", OF_WRITE, nullptr), AVIERR_READONLY);
  EXPECT_EQ(w32::vfw::open_object_count(), 0);
}

// The helper program opens the same file twice, in processes that differ only in LD_LIBRARY_PATH.
// The first run must succeed, which shows that the failure of the second comes from the libraries
// it finds.
TEST_F(VfwTest, WithoutFfmpegAFileIsRefusedAsUnreadable) {
  const std::string path = capture("Good.AVI", false, 1);
  auto open_elsewhere = [&](const std::string& environment) {
    return run(environment + " " + quoted(VFW_AVI_OPEN_HELPER) + " " + quoted(machine_.root()) +
               " '" + path + "'");
  };
  // Has to match what the helper prints: eight hex digits and a line end.
  auto hex = [](HRESULT r) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x\n", static_cast<unsigned>(r));
    return std::string(text);
  };
  EXPECT_EQ(open_elsewhere(""), hex(AVIERR_OK)) << "the same program where FFmpeg is there";
  EXPECT_EQ(open_elsewhere("LD_LIBRARY_PATH=" + quoted(VFW_WITHOUT_FFMPEG_DIR)),
            hex(AVIERR_FILEREAD));
}

}  // namespace
