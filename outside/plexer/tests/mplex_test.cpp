/*
 * The multiplexer against the recorder's contract: four FIFOs filled from the real encoders
 * become one MPEG-1 system stream that FFmpeg reads and decodes whole, written in block-sized
 * calls only; it returns once all four are flushed and drained, also when a track is missing,
 * and at once when the file writer fails, even while the producers still run.
 */
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "mediaprobe/mediaprobe.h"
#include "plexer/plexer.h"
#include "recording_feed.h"
#include "w32test/fresh_machine.h"
#include "w32test/small_disk.h"

namespace {

namespace fs = std::filesystem;
using plexer_test::Fifos;

// Every block-writer call the multiplexer makes passes through here on its way to fifokit.
std::atomic<int> g_write_calls{0};
std::atomic<int> g_largest_write{0};
std::atomic<int> g_failed_writes{0};
std::atomic<int> g_writes_after_failure{0};

}  // namespace

extern "C" int LWriteFile(LFile* file, const BYTE* data, int len) {
  using Fn = int (*)(LFile*, const BYTE*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "LWriteFile"));
  ++g_write_calls;
  int seen = g_largest_write.load();
  while (len > seen && !g_largest_write.compare_exchange_weak(seen, len)) {
  }
  if (g_failed_writes > 0) ++g_writes_after_failure;
  int r = real(file, data, len);
  if (r != 0) ++g_failed_writes;
  return r;
}

namespace {

constexpr int kBlock = 131072;

class MplexTest : public w32test::MachineTest {
 protected:
  void open_fifos(unsigned video_stream, unsigned info, unsigned audio_stream) {
    InitializeCriticalSection(&lock_);
    ASSERT_EQ(FifoOpen(&fifo_[0], video_stream, &lock_), 1);
    ASSERT_EQ(FifoOpen(&fifo_[1], info, &lock_), 1);
    ASSERT_EQ(FifoOpen(&fifo_[2], audio_stream, &lock_), 1);
    ASSERT_EQ(FifoOpen(&fifo_[3], info, &lock_), 1);
    opened_ = true;
  }
  // The recorder's capacities.
  void open_recorder_fifos() { open_fifos(0xA00000, 0x80000, 0x200000); }

  void TearDown() override {
    if (!opened_) return;
    for (Fifo& f : fifo_) FifoClose(&f);
    DeleteCriticalSection(&lock_);
  }

  Fifos fifos() { return {&fifo_[0], &fifo_[1], &fifo_[2], &fifo_[3]}; }

  int run_mplex(const std::string& path) {
    LFile file{};
    EXPECT_EQ(LCreateFile(path.c_str(), kBlock, &file), 0);
    g_write_calls = 0;
    g_largest_write = 0;
    g_failed_writes = 0;
    g_writes_after_failure = 0;
    int r = mplex(0, 0, 0, &file, &fifo_[0], &fifo_[1], &fifo_[2], &fifo_[3]);
    // mplex leaves the file open; only the owner closes it.
    EXPECT_NE(file.handle, nullptr);
    LCloseFile(&file);
    return r;
  }

  void expect_drained() {
    for (Fifo& f : fifo_) EXPECT_EQ(FifoUsed(&f), 0);
  }

  CRITICAL_SECTION lock_{};
  Fifo fifo_[4]{};
  bool opened_ = false;
};

std::vector<unsigned char> read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

// The stream proper ends with the ISO 11172 end code; after it only the zeros of the last block.
bool ends_with_end_code(const std::vector<unsigned char>& bytes) {
  size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == 0) --end;
  return end >= 4 && std::memcmp(&bytes[end - 4], "\x00\x00\x01\xB9", 4) == 0;
}

void expect_recording(const fs::path& file, int pictures, int audio_frames, double seconds) {
  auto fmt = mediaprobe::probe(file, "format");
  EXPECT_EQ(fmt["format_name"], "mpeg");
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
  EXPECT_NEAR(std::stod(fmt["duration"]), seconds, 0.2);

  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
  EXPECT_EQ(d.video_frames, pictures);
  EXPECT_EQ(d.audio_frames, audio_frames);

  // Both tracks start together (the muxer's half-second preload), and every audio frame keeps
  // the time its entry gave it: 1152 samples apart.
  auto vt = mediaprobe::packet_times(file, "v:0");
  auto at = mediaprobe::packet_times(file, "a:0");
  ASSERT_FALSE(vt.empty());
  ASSERT_EQ(int(at.size()), audio_frames);
  EXPECT_NEAR(*std::min_element(vt.begin(), vt.end()), 0.5, 0.001);
  EXPECT_NEAR(at.front(), 0.5, 0.001);
  for (size_t k = 1; k < at.size(); ++k) ASSERT_NEAR(at[k] - at[k - 1], 1152 / 44100.0, 0.0001);
}

TEST_F(MplexTest, FilledFifosBecomeOneSystemStreamThatDecodesWhole) {
  open_recorder_fifos();
  auto counts = plexer_test::feed(fifos(), 3.0);
  plexer_test::flush(fifos());
  ASSERT_EQ(run_mplex("C:\\whole.mpg"), 0);
  expect_drained();

  fs::path file = machine_.host("C:\\whole.mpg");
  auto bytes = read_all(file);
  EXPECT_EQ(bytes.size() % kBlock, 0u);
  EXPECT_TRUE(ends_with_end_code(bytes));
  EXPECT_GT(g_write_calls.load(), 0);
  EXPECT_LE(g_largest_write.load(), kBlock);
  expect_recording(file, counts.pictures, counts.audio_frames, 3.0);
}

// Tiny FIFOs make the producer block on full ones and the multiplexer wait on empty ones,
// track by track, the way a running recording does.
TEST_F(MplexTest, RunsAlongsideTheProducerThroughFifosThatKeepFillingUp) {
  open_fifos(65536, 256, 8192);
  plexer_test::FeedCounts counts;
  std::thread producer([&] {
    counts = plexer_test::feed(fifos(), 2.0);
    plexer_test::flush(fifos());
  });
  int r = run_mplex("C:\\alongside.mpg");
  producer.join();
  ASSERT_EQ(r, 0);
  expect_drained();
  expect_recording(machine_.host("C:\\alongside.mpg"), counts.pictures, counts.audio_frames, 2.0);
}

TEST_F(MplexTest, ATrackWithoutDataIsLeftOut) {
  struct Case {
    const char* name;
    bool video, audio;
  } cases[] = {{"video_only", true, false}, {"audio_only", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_recorder_fifos();
    plexer_test::feed(fifos(), 1.0, c.video, c.audio);
    plexer_test::flush(fifos());
    std::string path = std::string("C:\\") + c.name + ".mpg";
    ASSERT_EQ(run_mplex(path), 0);
    expect_drained();
    fs::path file = machine_.host(path);
    EXPECT_EQ(mediaprobe::count_streams(file, "video"), c.video ? 1 : 0);
    EXPECT_EQ(mediaprobe::count_streams(file, "audio"), c.audio ? 1 : 0);
    mediaprobe::Decoded d = mediaprobe::decode(file);
    EXPECT_TRUE(d.ok) << d.errors;
    TearDown();
    opened_ = false;
  }
}

TEST_F(MplexTest, FifosFlushedEmptyGiveNoStreamAndNoWrite) {
  open_recorder_fifos();
  plexer_test::flush(fifos());
  EXPECT_EQ(run_mplex("C:\\empty.mpg"), 0);
  EXPECT_EQ(g_write_calls.load(), 0);
  // Only the owner's close wrote: one block of zeros.
  EXPECT_EQ(fs::file_size(machine_.host("C:\\empty.mpg")), size_t(kBlock));
}

TEST_F(MplexTest, AFailingBlockWriteEndsTheStreamButStillDrainsEveryFifo) {
  open_recorder_fifos();
  auto counts = plexer_test::feed(fifos(), 3.0);
  plexer_test::flush(fifos());
  ASSERT_GT(counts.pictures, 0);

  // The disk fills up after two blocks: the process may not grow any file beyond them.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 2 * kBlock;
  setrlimit(RLIMIT_FSIZE, &small);
  int r = run_mplex("C:\\full.mpg");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(r, -1);
  expect_drained();
  // The first failing call was the last: nothing more was tried after the loss.
  EXPECT_EQ(g_failed_writes.load(), 1);
  EXPECT_EQ(g_writes_after_failure.load(), 0);
  fs::path file = machine_.host("C:\\full.mpg");
  EXPECT_EQ(fs::file_size(file), size_t(2 * kBlock));
  // What reached the disk is the start of the same stream.
  EXPECT_EQ(mediaprobe::probe(file, "format")["format_name"], "mpeg");
  EXPECT_EQ(mediaprobe::count_streams(file, "video"), 1);
}

TEST_F(MplexTest, AFullDiskEndsTheStreamsAtOnceWhileTheProducersStillRun) {
  open_recorder_fifos();
  // A real disk of two blocks; three seconds of both streams are queued and nobody has ended
  // them: a recording still running.
  w32test::SmallDisk disk(machine_.host("C:\\small"), 2 * kBlock);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  plexer_test::feed(fifos(), 3.0);
  auto result = std::async(std::launch::async, [&] { return run_mplex("C:\\small\\full.mpg"); });
  const bool returned = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  // Ended here if it waited, so that the test fails instead of hanging.
  if (!returned) plexer_test::flush(fifos());
  ASSERT_TRUE(returned) << "the multiplexer waited for the producers' end";
  EXPECT_EQ(result.get(), -1);
  EXPECT_EQ(g_failed_writes.load(), 1);
  // A producer that goes on writing queues what fits and is never held up.
  std::vector<BYTE> frame(4096, 0x55);
  for (Fifo& f : fifo_) EXPECT_EQ(FifoWrite(&f, frame.data(), int(frame.size())), 4096);
  EXPECT_EQ(mediaprobe::probe(machine_.host("C:\\small\\full.mpg"), "format")["format_name"],
            "mpeg");
}

}  // namespace
