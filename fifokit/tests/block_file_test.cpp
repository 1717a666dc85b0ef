/*
 * The block file writer: whole blocks only, the zero-padded last block, every byte of long
 * runs, replacing an old file, the failures its callers see, and the same file whether the
 * drive takes direct I/O or not.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fifokit/fifokit.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"

namespace fs = std::filesystem;

namespace {

using BlockFileTest = w32test::MachineTest;

std::vector<BYTE> pattern(size_t n, unsigned seed) {
  std::vector<BYTE> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>((i * 131 + seed * 7 + i / 251) & 0xFF);
  return v;
}

std::vector<BYTE> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// What a file that was given data must hold: the data, then zeros up to the end of the block
// that close writes (one more whole block when the data ended on a boundary).
std::vector<BYTE> expected_file(std::vector<BYTE> data, size_t block) {
  size_t blocks = data.size() / block + 1;
  data.resize(blocks * block, 0);
  return data;
}

// Writes runs of the given lengths through a fresh writer and checks, after every call, that
// the file holds everything written so far in whole blocks: the completed ones and the one
// being filled, padded with zeros (what a recording that dies then leaves).
std::vector<BYTE> write_runs(const std::string& path, int block, const std::vector<int>& runs,
                             const fs::path& host) {
  LFile f{};
  EXPECT_EQ(LCreateFile(path.c_str(), block, &f), 0) << path;
  std::vector<BYTE> all;
  unsigned seed = 1;
  for (int len : runs) {
    std::vector<BYTE> run = pattern(static_cast<size_t>(len), seed++);
    EXPECT_EQ(LWriteFile(&f, run.data(), len), 0);
    all.insert(all.end(), run.begin(), run.end());
    const size_t b = static_cast<size_t>(block);
    EXPECT_EQ(fs::file_size(host), (all.size() + b - 1) / b * b) << len;
    std::vector<BYTE> on_disk = slurp(host);
    on_disk.resize(std::min(on_disk.size(), all.size()));
    EXPECT_TRUE(on_disk == all) << len;
  }
  EXPECT_EQ(LCloseFile(&f), 0);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(f.block, nullptr);
  return all;
}

TEST_F(BlockFileTest, FilesAreWholeBlocksEndingInAZeroFilledOne) {
  constexpr int kBlock = 131072;
  struct Case {
    const char* what;
    int block;
    std::vector<int> runs;
  } cases[] = {
      {"one byte", kBlock, {1}},
      {"exactly one block", kBlock, {kBlock}},
      {"nothing", kBlock, {}},
      {"a block in two calls", kBlock, {kBlock - 1, 1}},
      {"runs crossing boundaries", 4096, {100, 4000, 4096, 1, 8191}},
      // Longer than the room left plus a block: every byte must still reach the file.
      {"one long run", 4096, {3 * 4096 + 5}},
      {"long run after a partial block", 4096, {10, 5 * 4096}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> data =
        write_runs("C:\\rec.mpg", c.block, c.runs, machine_.host("C:\\rec.mpg"));
    std::vector<BYTE> file = slurp(machine_.host("C:\\rec.mpg"));
    EXPECT_EQ(file.size() % static_cast<size_t>(c.block), 0u) << c.what;
    EXPECT_EQ(file, expected_file(data, static_cast<size_t>(c.block))) << c.what;
  }
}

TEST_F(BlockFileTest, OneByteAndOneBlockFilesHaveTheDocumentedLengths) {
  LFile f{};
  ASSERT_EQ(LCreateFile("C:\\one.mpg", 131072, &f), 0);
  EXPECT_STREQ(f.path, "C:\\one.mpg");
  EXPECT_EQ(f.blockSize, 131072);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f.block) % 4096, 0u);
  BYTE b = 0xA5;
  ASSERT_EQ(LWriteFile(&f, &b, 1), 0);
  EXPECT_EQ(f.fill, 1);
  LCloseFile(&f);
  std::vector<BYTE> file = slurp(machine_.host("C:\\one.mpg"));
  ASSERT_EQ(file.size(), 131072u);
  EXPECT_EQ(file[0], 0xA5);
  EXPECT_EQ(std::count(file.begin() + 1, file.end(), 0), 131071);

  std::vector<BYTE> block = pattern(131072, 3);
  ASSERT_EQ(LCreateFile("C:\\two.mpg", 131072, &f), 0);
  ASSERT_EQ(LWriteFile(&f, block.data(), 131072), 0);
  EXPECT_EQ(f.fill, 0);
  LCloseFile(&f);
  EXPECT_EQ(slurp(machine_.host("C:\\two.mpg")).size(), 262144u);
}

TEST_F(BlockFileTest, CreatingReplacesAnExistingFile) {
  machine_.write_file("C:\\rec.mpg", std::string(5000, 'x'));
  LFile f{};
  ASSERT_EQ(LCreateFile("c:\\REC.MPG", 4096, &f), 0);
  EXPECT_EQ(fs::file_size(machine_.host("C:\\rec.mpg")), 0u);
  LCloseFile(&f);
  EXPECT_EQ(slurp(machine_.host("C:\\rec.mpg")), std::vector<BYTE>(4096, 0));
}

TEST_F(BlockFileTest, FailuresAreReportedAndLeaveNothingOpen) {
  LFile f{};
  EXPECT_EQ(LCreateFile("Q:\\nodrive.mpg", 131072, &f), -1);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(f.block, nullptr);
  BYTE b[4] = {};
  EXPECT_EQ(LWriteFile(&f, b, 4), -1);
  EXPECT_EQ(LCloseFile(&f), 0);
  EXPECT_EQ(LCreateFile(nullptr, 131072, &f), -1);

  // No buffer: the file exists, empty, and refuses writes.
  EXPECT_EQ(LCreateFile("C:\\nobuf.mpg", 0, &f), -2);
  EXPECT_TRUE(fs::exists(machine_.host("C:\\nobuf.mpg")));
  EXPECT_EQ(LWriteFile(&f, b, 4), -1);
  EXPECT_EQ(LCloseFile(&f), 0);
  EXPECT_EQ(fs::file_size(machine_.host("C:\\nobuf.mpg")), 0u);

  ASSERT_EQ(LCreateFile("C:\\ok.mpg", 4096, &f), 0);
  EXPECT_EQ(LWriteFile(&f, nullptr, 4), -1);
  EXPECT_EQ(LWriteFile(&f, b, -1), -1);
  EXPECT_EQ(LWriteFile(&f, b, 0), 0);
  EXPECT_EQ(LCloseFile(&f), 0);
  EXPECT_EQ(LCloseFile(&f), 0);  // closing twice writes nothing more
  EXPECT_EQ(fs::file_size(machine_.host("C:\\ok.mpg")), 4096u);
  EXPECT_EQ(LWriteFile(&f, b, 4), -1);  // closed
}

TEST_F(BlockFileTest, OverlongPathStaysInsideTheRecord) {
  std::string path = "C:\\" + std::string(400, 'a');
  LFile f{};
  EXPECT_EQ(LCreateFile(path.c_str(), 4096, &f), -1);
  EXPECT_EQ(std::string(f.path).size(), sizeof f.path - 1);

  // A path whose cut would name a file that can be made: refused, and nothing is created.
  const std::string a(100, 'a'), b(100, 'b');
  fs::create_directories(machine_.host("C:\\" + a + "\\" + b));
  const std::string longer = "C:\\" + a + "\\" + b + "\\rec" + std::string(100, 'c') + ".mpg";
  ASSERT_GT(longer.size(), sizeof f.path - 1);
  EXPECT_EQ(LCreateFile(longer.c_str(), 4096, &f), -1);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_TRUE(fs::is_empty(machine_.host("C:\\" + a + "\\" + b)));
  EXPECT_EQ(LCloseFile(&f), 0);
}

// Whether the host folder's file system takes direct I/O of aligned blocks.
bool takes_direct_io(const fs::path& dir) {
  fs::path probe = dir / "probe";
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0644);
  bool ok = false;
  if (fd >= 0) {
    void* buf = nullptr;
    if (posix_memalign(&buf, 4096, 4096) == 0) {
      ok = write(fd, buf, 4096) == 4096;
      free(buf);
    }
    close(fd);
  }
  fs::remove(probe);
  return ok;
}

// Whether the process holds host_file open with O_DIRECT.
bool open_with_direct_io(const fs::path& host_file) {
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(e.path(), ec) != host_file) continue;
    std::ifstream info("/proc/self/fdinfo/" + e.path().filename().string());
    std::string key;
    while (info >> key) {
      if (key == "flags:") {
        std::string octal;
        info >> octal;
        return (std::stoul(octal, nullptr, 8) & O_DIRECT) != 0;
      }
    }
  }
  return false;
}

class DirectIoTest : public BlockFileTest {
 protected:
  void SetUp() override {
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no tmpfs at /dev/shm";
    memory_ = made("/dev/shm/fifokit-XXXXXX");
    disk_ = made("/var/tmp/fifokit-XXXXXX");
    ASSERT_FALSE(memory_.empty());
    ASSERT_FALSE(disk_.empty());
    w32::machine::set_setting("drives", "D", memory_.string());
    w32::machine::set_setting("drives", "E", disk_.string());
  }
  void TearDown() override {
    std::error_code ec;
    if (!memory_.empty()) fs::remove_all(memory_, ec);
    if (!disk_.empty()) fs::remove_all(disk_, ec);
  }
  static fs::path made(std::string tmpl) {
    char* p = mkdtemp(tmpl.data());
    return p ? fs::path(p) : fs::path();
  }

  fs::path memory_, disk_;
};

TEST_F(DirectIoTest, MemoryAndDiskDrivesGiveTheSameFile) {
  const int kBlock = 131072;
  std::vector<int> runs = {70000, 131072, 5, 300000, 17};
  std::vector<BYTE> data;
  for (const char* path : {"D:\\rec.mpg", "E:\\rec.mpg"}) {
    data = write_runs(path, kBlock, runs, machine_.host(path));
  }
  std::vector<BYTE> on_memory = slurp(memory_ / "rec.mpg");
  EXPECT_EQ(on_memory, expected_file(data, kBlock));
  EXPECT_EQ(slurp(disk_ / "rec.mpg"), on_memory);
}

TEST_F(DirectIoTest, DiskWritesBypassTheCacheWhereTheFileSystemAllows) {
  if (!takes_direct_io(disk_)) GTEST_SKIP() << disk_ << " takes no direct I/O";
  LFile f{};
  ASSERT_EQ(LCreateFile("E:\\rec.mpg", 131072, &f), 0);
  std::vector<BYTE> block = pattern(131072, 9);
  ASSERT_EQ(LWriteFile(&f, block.data(), 131072), 0);
  EXPECT_TRUE(open_with_direct_io(disk_ / "rec.mpg"));
  LCloseFile(&f);
  EXPECT_EQ(slurp(disk_ / "rec.mpg"), expected_file(block, 131072));
}

TEST_F(DirectIoTest, BlocksTheDiskRefusesUncachedStillReachTheFile) {
  // 1000 bytes is no multiple of any sector: the direct write is refused and the writer must
  // go on with ordinary writes.
  std::vector<BYTE> data = write_runs("E:\\odd.mpg", 1000, {2500, 1000, 3}, disk_ / "odd.mpg");
  EXPECT_EQ(slurp(disk_ / "odd.mpg"), expected_file(data, 1000));
}

}  // namespace
