/*
 * AVISaveVA: a capture recompressed for mail and read back by ffprobe, the sound copied byte
 * for byte, one stream or two, progress and stop, a save onto its own source, and damaged or
 * unknown input.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "vfw/avi_objects.h"
#include "vfw_test_support.h"

using namespace vfw_test;

namespace {

// Saves AVI streams through AVISaveVA and checks the written file with ffprobe, by its size and by
// its sound bytes. A test opens a source into the fixture's handles, calls save or AVISaveVA and
// looks at the result. A test that goes on to another source calls release itself; TearDown does
// it otherwise and checks that no object is left. The progress callback takes no context argument,
// so it talks to the tests through two globals that SetUp resets.
std::vector<int> g_percents;
int g_stop_at = -1;

// A true result asks for the stop. With g_stop_at at 30, a report of 29 goes on and 30 or more
// ends the save; -1 never stops.
BOOL CALLBACK on_progress(int percent) {
  g_percents.push_back(percent);
  return g_stop_at >= 0 && percent >= g_stop_at;
}

class SaveTest : public VfwTest {
 protected:
  void SetUp() override {
    VfwTest::SetUp();
    g_percents.clear();
    g_stop_at = -1;
  }

  // Opens a file's first video (and, when it has one, audio) stream.
  void open(const std::string& path) {
    ASSERT_EQ(AVIFileOpenA(&file_, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file_, &streams_[0], streamtypeVIDEO, 0), AVIERR_OK);
    // Sound is optional: this count tells AVISaveVA how many entries of streams_ and of the
    // options to use.
    count_ = AVIFileGetStream(file_, &streams_[1], streamtypeAUDIO, 0) == AVIERR_OK ? 2 : 1;
  }

  // The audio options stay blank, and the tests expect the sound to come out byte for byte the
  // same. The default handler is IV32, for which they expect MPEG-4 marked XVID in the file.
  HRESULT save(const std::string& dest, DWORD handler = mmioFOURCC('I', 'V', '3', '2')) {
    AVICOMPRESSOPTIONS video{}, audio{};
    video.fccType = streamtypeVIDEO;
    video.fccHandler = handler;
    video.dwQuality = 6500;
    video.dwFlags = AVICOMPRESSF_VALID;
    LPAVICOMPRESSOPTIONS options[2] = {&video, &audio};
    return AVISaveVA(dest.c_str(), nullptr, on_progress, count_, streams_, options);
  }

  // Nulls each handle, so a second call, as from TearDown after a test released them itself, does
  // nothing.
  void release() {
    for (PAVISTREAM& s : streams_)
      if (s) AVIStreamRelease(s), s = nullptr;
    if (file_) AVIFileRelease(file_), file_ = nullptr;
  }

  void TearDown() override {
    release();
    // Has to come after release, or the test's own handles would be counted.
    EXPECT_EQ(w32::vfw::open_object_count(), 0);
    VfwTest::TearDown();
  }

  PAVIFILE file_ = nullptr;
  PAVISTREAM streams_[2] = {};
  int count_ = 0;
};

TEST_F(SaveTest, ACaptureBecomesSmallerMpeg4WithItsSoundUnchanged) {
  std::string src = capture("Live3.AVI");
  open(src);
  ASSERT_EQ(count_, 2);
  ASSERT_EQ(save("C:\\Video\\VMail.AVI"), AVIERR_OK);
  auto out = machine_.host("C:\\Video\\VMail.AVI");
  std::string probe = probe_streams(out);
  EXPECT_NE(probe.find("mpeg4,video,XVID,320,240,15/1"), std::string::npos) << probe;
  EXPECT_NE(probe.find("pcm_s16le,audio"), std::string::npos) << probe;
  EXPECT_LT(std::filesystem::file_size(out), std::filesystem::file_size(machine_.host(src)) / 4);
  std::string before = audio_bytes(machine_.host(src));
  // 30 pictures at 15 a second are two seconds, and each second of sound is 176400 bytes.
  EXPECT_EQ(before.size(), 2u * 176400);
  EXPECT_TRUE(before == audio_bytes(out));
  // Every frame is there and decodes.
  std::string frames = run(std::string(FFPROBE_PATH) +
                           " -v error -count_frames -select_streams v -show_entries "
                           "stream=nb_read_frames -of csv=p=0 " +
                           quoted(out));
  EXPECT_EQ(frames, "30\n");
  ASSERT_FALSE(g_percents.empty());
  EXPECT_EQ(g_percents.front(), 0);
  EXPECT_EQ(g_percents.back(), 100);
  // Progress may repeat a value but not go back.
  for (size_t i = 1; i < g_percents.size(); ++i) EXPECT_GE(g_percents[i], g_percents[i - 1]);
}

TEST_F(SaveTest, OneStreamWithoutSoundAndFilesOfOtherPrograms) {
  struct Case {
    std::string src;
    int streams;
  } cases[] = {
      {capture("Mute.AVI", false), 1},
      {ffmpeg_file("mjpeg.avi", "-c:v mjpeg -c:a pcm_s16le"), 2},
      {ffmpeg_file("raw8.avi", "-c:v rawvideo -pix_fmt bgr24 -c:a pcm_u8"), 2},
  };
  for (const Case& c : cases) {
    open(c.src);
    EXPECT_EQ(count_, c.streams) << c.src;
    ASSERT_EQ(save("C:\\Video\\Out.AVI"), AVIERR_OK) << c.src;
    auto out = machine_.host("C:\\Video\\Out.AVI");
    std::string probe = probe_streams(out);
    EXPECT_NE(probe.find("mpeg4,video,XVID,320,240"), std::string::npos) << probe;
    EXPECT_EQ(probe.find("audio") != std::string::npos, c.streams == 2) << probe;
    if (c.streams == 2) {
      EXPECT_TRUE(audio_bytes(machine_.host(c.src)) == audio_bytes(out));
    }
    // The next open overwrites the handles, so these have to go first.
    release();
  }
}

TEST_F(SaveTest, StopEndsTheSaveAndLeavesTheOldFileAlone) {
  std::string src = capture("Live3.AVI");
  machine_.write_file("C:\\Video\\VMail.AVI", "old mail");
  open(src);
  g_stop_at = 30;
  EXPECT_EQ(save("C:\\Video\\VMail.AVI"), AVIERR_USERABORT);
  EXPECT_GE(g_percents.back(), 30);
  EXPECT_LT(g_percents.back(), 100);
  EXPECT_EQ(machine_.read_file("C:\\Video\\VMail.AVI"), "old mail");
  // Nothing of the stopped save is left beside it.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(machine_.host("C:\\Video"))) {
    (void)e;
    ++files;
  }
  // The source capture and the old mail; a leftover partial file would make it three.
  EXPECT_EQ(files, 2);
}

TEST_F(SaveTest, SavingOntoTheSourceReadsItToTheEnd) {
  std::string src = capture("VMail.AVI");
  // Read before the save, which replaces this very file.
  std::string sound = audio_bytes(machine_.host(src));
  open(src);
  ASSERT_EQ(save(src), AVIERR_OK);
  std::string probe = probe_streams(machine_.host(src));
  EXPECT_NE(probe.find("mpeg4,video,XVID,320,240,15/1"), std::string::npos) << probe;
  EXPECT_TRUE(sound == audio_bytes(machine_.host(src)));
}

TEST_F(SaveTest, UnknownCompressorsAndBadArgumentsFail) {
  std::string src = capture("Live3.AVI", false, 1);
  open(src);
  EXPECT_EQ(save("C:\\Video\\X.AVI", mmioFOURCC('Q', 'Q', 'Q', 'Q')), AVIERR_NOCOMPRESSOR);
  EXPECT_EQ(save("C:\\Video"), AVIERR_FILEOPEN);
  EXPECT_EQ(save("Q:\\nowhere.AVI"), AVIERR_FILEOPEN);
  EXPECT_EQ(AVISaveVA("C:\\Video\\X.AVI", nullptr, nullptr, 0, streams_, nullptr), AVIERR_BADPARAM);
  // An address that is no stream handle: the call has to refuse it and not follow it.
  PAVISTREAM stray = reinterpret_cast<PAVISTREAM>(&count_);
  EXPECT_EQ(AVISaveVA("C:\\Video\\X.AVI", nullptr, nullptr, 1, &stray, nullptr), AVIERR_BADHANDLE);
  EXPECT_FALSE(std::filesystem::exists(machine_.host("C:\\Video\\X.AVI")));
  // Lower-case FOURCCs name the same compressor.
  EXPECT_EQ(save("C:\\Video\\Y.AVI", mmioFOURCC('i', 'v', '3', '2')), AVIERR_OK);
}

TEST_F(SaveTest, TruncatedFilesEndCleanly) {
  std::string good = machine_.read_file(capture("Good.AVI", true, 1));
  for (size_t keep : {size_t{2048}, good.size() / 3, good.size() - 7}) {
    machine_.write_file("C:\\Video\\Cut.AVI", good.substr(0, keep));
    PAVIFILE f = nullptr;
    // A cut file may be refused here, and that is a pass. One that opens may still fail to save;
    // only a reported success has to leave a file with readable video.
    if (AVIFileOpenA(&f, "C:\\Video\\Cut.AVI", OF_READ, nullptr) != AVIERR_OK) continue;
    // Opened only as a trial, as open() asserts success.
    AVIFileRelease(f);
    open("C:\\Video\\Cut.AVI");
    HRESULT r = save("C:\\Video\\CutMail.AVI");
    if (r == AVIERR_OK) {
      std::string probe = probe_streams(machine_.host("C:\\Video\\CutMail.AVI"));
      EXPECT_NE(probe.find("mpeg4,video"), std::string::npos) << keep << probe;
    }
    release();
  }
}

// The save takes every compressor of the capture service's table, with its settings: a data
// rate where the codec has one, and key frames as asked.
TEST_F(SaveTest, EveryInstalledCompressorSavesWithItsSettings) {
  std::string src = capture("Live3.AVI", true, 2);
  open(src);
  struct Case {
    const char* fourcc;
    DWORD key_every, bytes_per_second;
    const char* probe;
  } cases[] = {
      {"MJPG", 0, 0, "mjpeg,video,MJPG,320,240"}, {"FMP4", 10, 0, "mpeg4,video,FMP4,320,240"},
      {"H264", 5, 0, "h264,video,H264,320,240"},  {"XVID", 0, 8000, "mpeg4,video,XVID,320,240"},
      {"DIB ", 0, 0, "rawvideo,video"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fourcc);
    AVICOMPRESSOPTIONS video{}, audio{};
    video.fccType = streamtypeVIDEO;
    video.fccHandler = mmioFOURCC(c.fourcc[0], c.fourcc[1], c.fourcc[2], c.fourcc[3]);
    video.dwQuality = 7500;
    video.dwFlags = AVICOMPRESSF_VALID;
    if (c.key_every) video.dwFlags |= AVICOMPRESSF_KEYFRAMES, video.dwKeyFrameEvery = c.key_every;
    if (c.bytes_per_second)
      video.dwFlags |= AVICOMPRESSF_DATARATE, video.dwBytesPerSecond = c.bytes_per_second;
    LPAVICOMPRESSOPTIONS options[2] = {&video, &audio};
    const std::string dest = "C:\\Video\\Saved" + std::to_string(n++) + ".AVI";
    ASSERT_EQ(AVISaveVA(dest.c_str(), nullptr, nullptr, count_, streams_, options), AVIERR_OK);
    const auto out = machine_.host(dest);
    EXPECT_NE(probe_streams(out).find(c.probe), std::string::npos) << probe_streams(out);
    // One line per picture, "1" for a key frame, and after it any side data the codec wrote.
    std::istringstream lines(run(
        std::string(FFPROBE_PATH) +
        " -v error -select_streams v:0 -show_entries frame=key_frame -of csv=p=0 " + quoted(out)));
    int pictures = 0, keys = 0;
    for (std::string l; std::getline(lines, l);) {
      const bool picture =
          !l.empty() && (l[0] == '0' || l[0] == '1') && (l.size() == 1 || l[1] == ',');
      pictures += picture;
      keys += picture && l[0] == '1';
    }
    EXPECT_EQ(pictures, 30);
    if (c.key_every) {
      // Of 30 pictures, a key frame every 10 gives 3 and every 5 gives 6.
      EXPECT_EQ(keys, 30 / static_cast<int>(c.key_every));
    }
    if (c.bytes_per_second) {
      // Two seconds at 8000 bytes a second, beside 2 s of 176400-byte sound.
      const double video_bytes = double(std::filesystem::file_size(out)) - 2 * 176400;
      // The asked rate comes to 16000 bytes; three times that, 48000, leaves room for headers,
      // index and a rate that is not met exactly.
      EXPECT_LT(video_bytes, 3 * 16000.0);
    }
  }
}

// The chunks of a file's movi list with the given id, as (data offset, size).
std::vector<std::pair<size_t, size_t>> chunks_of(const std::string& avi, const char* id) {
  std::vector<std::pair<size_t, size_t>> out;
  // Finds the id by its four bytes anywhere in the file and does not walk the lists. An id at 100
  // has its size at 104 and its data from 108; empty chunks and those that run past the end are
  // left out.
  for (size_t at = avi.find(id); at != std::string::npos; at = avi.find(id, at + 4)) {
    if (at + 8 > avi.size()) break;
    uint32_t n = 0;
    std::memcpy(&n, avi.data() + at + 4, 4);
    if (n > 0 && at + 8 + n <= avi.size()) out.emplace_back(at + 8, n);
  }
  return out;
}

// Each case damages the same good file in another way that still lets it open with a video stream,
// so the failure has to come from the save, which must leave no file behind.
TEST_F(SaveTest, ASaveThatWroteNoPictureFails) {
  const std::string made = machine_.read_file(ffmpeg_file("Mj.AVI", "-c:v mjpeg -an"));
  ASSERT_GT(made.size(), 4096u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    std::string garbage = made;  // every picture's bytes replaced by noise
    // The noise is a fixed pattern, 11, 48, 85 and so on, so each run tests the same bytes.
    for (auto [at, n] : chunks_of(garbage, "00dc"))
      for (size_t i = 0; i < n; ++i) garbage[at + i] = static_cast<char>((i * 37 + 11) & 0xFF);
    cases.push_back({"garbage pictures", garbage});
  }
  {
    std::string fourcc = made;  // a compressor nobody has
    // The replaced text no longer matches, so searching from the same place still moves on.
    for (size_t at = fourcc.find("MJPG"); at != std::string::npos; at = fourcc.find("MJPG", at))
      fourcc.replace(at, 4, "QQQQ");
    cases.push_back({"unknown FOURCC", fourcc});
  }
  {
    std::string past = made;  // an index pointing past the end, and no pictures to find
    for (auto [at, n] : chunks_of(past, "idx1"))
      for (size_t e = at; e + 16 <= at + n; e += 16) {
        // An index entry is 16 bytes: id, flags, offset and size, four each. Byte 8 is the offset,
        // so the picture's place is all that changes.
        uint32_t offset = 0x7F000000;
        std::memcpy(past.data() + e + 8, &offset, 4);
      }
    // chunks_of gives data offsets; 8 bytes back is the id, and a JUNK chunk is skipped by
    // readers.
    for (auto [at, n] : chunks_of(past, "00dc")) std::memcpy(past.data() + at - 8, "JUNK", 4);
    cases.push_back({"index past the end", past});
  }
  int tried = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine_.write_file("C:\\Video\\Bad.AVI", c.bytes);
    PAVIFILE f = nullptr;
    if (AVIFileOpenA(&f, "C:\\Video\\Bad.AVI", OF_READ, nullptr) != AVIERR_OK) continue;
    PAVISTREAM v = nullptr;
    const bool has_video = AVIFileGetStream(f, &v, streamtypeVIDEO, 0) == AVIERR_OK;
    if (v) AVIStreamRelease(v);
    AVIFileRelease(f);
    if (!has_video) continue;
    ++tried;
    open("C:\\Video\\Bad.AVI");
    EXPECT_NE(save("C:\\Video\\BadMail.AVI"), AVIERR_OK);
    EXPECT_FALSE(std::filesystem::exists(machine_.host("C:\\Video\\BadMail.AVI")));
    release();
  }
  // The loop passes over files that do not open or have no video, so without this count the test
  // could pass with nothing saved.
  EXPECT_EQ(tried, 3);
}

// The number at the end of a partial file's name is a process id. The test takes that of a process
// that has ended, whose file the save has to clear away, and that of its own parent, which is
// alive. A partial file of another destination stays even though its process is dead.
TEST_F(SaveTest, LeftoversOfADeadSaverGoAndARunningOnesFileStays) {
  pid_t dead = fork();
  // _exit leaves the child without running the test program's own exit work.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, a dead child keeps its process id taken.
  waitpid(dead, nullptr, 0);
  const std::string left = "C:\\Video\\Mail.AVI.partial-" + std::to_string(dead);
  const std::string running = "C:\\Video\\Mail.AVI.partial-" + std::to_string(getppid());
  const std::string other = "C:\\Video\\Other.AVI.partial-" + std::to_string(dead);
  for (const std::string& p : {left, running, other}) machine_.write_file(p, "half a file");
  open(capture("Live0.AVI", false, 1));
  ASSERT_EQ(save("C:\\Video\\Mail.AVI"), AVIERR_OK);
  EXPECT_FALSE(std::filesystem::exists(machine_.host(left)));
  EXPECT_TRUE(std::filesystem::exists(machine_.host(running)));
  EXPECT_TRUE(std::filesystem::exists(machine_.host(other)));
}

}  // namespace
