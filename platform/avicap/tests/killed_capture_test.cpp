/*
 * A capture killed at any moment (SIGKILL: no handler, no trailer) leaves a file players read
 * with its length and index, short of at most one second of what had been captured. The
 * capture runs in a child process (this test program again, running the child case below); it
 * counts its frames in a shared file, so the parent knows exactly how much had been captured
 * when the child died.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "capture_fixture.h"
#include "w32/machine.h"

extern char** environ;

using namespace avicap_test;

namespace {

std::atomic<uint32_t>* g_counter = nullptr;

LRESULT CALLBACK count_frame(HWND, LPVIDEOHDR) {
  if (g_counter) g_counter->fetch_add(1);
  return TRUE;
}

std::atomic<uint32_t>* map_counter(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, 4096) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint32_t>*>(p);
}

class KilledCaptureChild : public CaptureTest {};

// Run only as the child of the test below: captures until it is killed.
TEST_F(KilledCaptureChild, DISABLED_CapturesUntilKilled) {
  const char* counter = std::getenv("W32_KILL_COUNTER");
  const char* file = std::getenv("W32_KILL_AVI");
  ASSERT_TRUE(counter && file);
  g_counter = map_counter(counter);
  ASSERT_TRUE(g_counter);
  HWND w = make_capture();
  ASSERT_TRUE(set_format(160, 120, BI_RGB, 24));
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 1000005 / 15;
  p.fCaptureAudio = TRUE;
  p.fLimitEnabled = FALSE;
  p.fYield = TRUE;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  ASSERT_TRUE(capSetAudioFormat(w, &f, sizeof f));
  capSetCallbackOnVideoStream(w, count_frame);
  ASSERT_TRUE(capFileSetCaptureFile(w, file));
  ASSERT_TRUE(capCaptureSequence(w));
  run_until([] { return false; }, 5);
}

class KilledCaptureTest : public CaptureTest {
 protected:
  // Starts the child, kills it once it has captured `frames` frames; the frames it had
  // captured when it died.
  uint32_t capture_and_kill(const std::string& avi_host, uint32_t frames) {
    const std::string counter = (machine_.root() / "counter").string();
    std::filesystem::remove(counter);
    std::atomic<uint32_t>* seen = map_counter(counter);
    if (!seen) return 0;
    seen->store(0);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    env_strings.push_back("W32_KILL_COUNTER=" + counter);
    env_strings.push_back("W32_KILL_AVI=" + w32::path::from_host(avi_host));
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KilledCaptureChild.DISABLED_CapturesUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) return 0;
    posix_spawn_file_actions_destroy(&actions);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen->load() < frames && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    uint32_t at_death = seen->load();
    munmap(seen, 4096);
    return at_death;
  }
};

double number_after(const std::string& text, const std::string& key) {
  size_t at = text.find(key + "=");
  if (at == std::string::npos) return -1;
  const std::string value = text.substr(at + key.size() + 1, 16);
  if (value.rfind("N/A", 0) == 0) return -1;
  return std::atof(value.c_str());
}

TEST_F(KilledCaptureTest, AKilledCaptureLeavesAFileWithItsLengthShortOfAtMostASecond) {
  std::ostringstream figures;
  // Kill points from the first frame to a few seconds, off the checkpoints' beat.
  for (uint32_t frames : {1u, 4u, 11u, 19u, 26u, 38u, 47u, 61u}) {
    SCOPED_TRACE(frames);
    const std::string avi = (machine_.root() / ("Kill" + std::to_string(frames) + ".AVI")).string();
    const uint32_t captured = capture_and_kill(avi, frames);
    ASSERT_GE(captured, frames);
    const double captured_s = captured / 15.0;
    if (std::filesystem::file_size(avi) == 0) {
      ADD_FAILURE() << "an empty file after " << captured << " frames";
      figures << " " << captured_s;
      continue;
    }
    const std::string probe =
        run(std::string(FFPROBE_PATH) +
            " -v error -count_frames -show_entries stream=codec_type,nb_read_frames,nb_frames,"
            "duration:format=duration -of default=noprint_wrappers=1 '" +
            avi + "'");
    const double duration = number_after(probe, "duration");
    EXPECT_GE(duration, 0) << probe;
    const double video = number_after(probe, "nb_read_frames");
    EXPECT_EQ(number_after(probe, "nb_frames"), video) << probe;  // the header knows the count
    const double lost = captured_s - video / 15.0;
    EXPECT_LE(lost, 1.0) << probe << " captured " << captured;
    // The sound's length is where its last packet ends (players give PCM in AVI no stream
    // duration).
    const std::string sound = run(std::string(FFPROBE_PATH) +
                                  " -v error -select_streams a -show_entries "
                                  "packet=pts_time,duration_time -of csv=p=0 '" +
                                  avi + "' | tail -n 1");
    double pts = 0, length = 0;
    std::sscanf(sound.c_str(), "%lf,%lf", &pts, &length);
    const double sound_lost = captured_s - (pts + length);
    EXPECT_LE(sound_lost, 1.0) << sound << " captured " << captured;
    figures << " " << std::max(lost, sound_lost);
    const std::string errors =
        run(std::string(FFMPEG_PATH) + " -v error -i '" + avi + "' -f null - 2>&1");
    EXPECT_EQ(errors, "") << probe;
  }
  std::printf("seconds lost per kill:%s\n", figures.str().c_str());
}

}  // namespace
