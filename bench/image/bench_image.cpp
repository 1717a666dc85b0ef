// ConvertBmpToJpeg against cjpeg -quality 80 on the same 640 x 480 24-bit BMP, in one run:
//  - as processes, both sides: bmp_to_jpeg (a program of the platform doing the conversion)
//    against cjpeg, start-up included on both;
//  - the work alone: the conversion in-process against cjpeg's process time less its own
//    start-up ("cjpeg -version"), which is measured and shown apart.
// The conversion consumes its BMP, so the file is rewritten before each run, outside the timing.
// Each round has the contenders take turns; medians and spreads over the rounds, the ratios
// and their goals; never fails on slowness.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <w32/machine.h>

#include "../common/rounds.h"
#include "bmp_builder.h"
#include "lumora/image/jpeg_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 7;
constexpr int kRunsPerRound = 9;
constexpr const char* kCjpeg = "/usr/bin/cjpeg";

// Gradients, tiles and noise: a picture with the detail of a camera frame, so the entropy coder
// has real work.
std::string make_bmp() {
  uint32_t state = 2463534242u;
  return lumora::image::testing::bmp_file(
      lumora::image::testing::simple_dib(kWidth, kHeight, 24, [&](int x, int y) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int noise = static_cast<int>(state & 15);
        const bool tile = ((x / 40) + (y / 30)) % 2 == 0;
        const int r = std::min(255, x * 200 / kWidth + (tile ? 40 : 0) + noise);
        const int g = std::min(255, y * 180 / kHeight + noise);
        const int b = std::min(255, 60 + (x + y) % 96 + noise);
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
      }));
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a program with stdout and stderr on /dev/null; the wall time in milliseconds, or -1.
double run_process(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  int status = 0;
  const bool ok = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                  waitpid(pid, &status, 0) == pid;
  const auto end = Clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("bench-image-" + std::to_string(getpid()));
  fs::create_directories(root);
  setenv("W32_DISPLAY", "headless", 1);
  w32::machine::reopen(root / "machine");
  fs::path folder;
  w32::path::to_host("C:\\bench", folder);
  fs::create_directories(folder);
  const fs::path host_bmp = folder / "frame.bmp";
  const fs::path host_jpeg = folder / "frame.jpg";
  const fs::path cjpeg_input = root / "frame.bmp";
  const fs::path cjpeg_output = root / "cjpeg.jpg";

  const std::string bmp = make_bmp();
  write_file(cjpeg_input, bmp);
  if (run_process({kCjpeg, "-version"}) < 0) {
    std::printf("cjpeg not found at %s (package libjpeg-turbo-progs)\n", kCjpeg);
    fs::remove_all(root);
    return 0;
  }

  // The encoder alone, on the RGB picture the conversion hands it, to show where the time goes.
  std::vector<BYTE> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<BYTE>(bmp[54 + i]);

  const std::string tool = (fs::canonical("/proc/self/exe").parent_path() / "bmp_to_jpeg").string();
  bench::Series ours{"ConvertBmpToJpeg in-process", {}}, encode{"of which WriteJpegFile", {}};
  bench::Series ours_process{"bmp_to_jpeg (process)", {}};
  bench::Series cjpeg{"cjpeg -quality 80 (process)", {}}, startup{"cjpeg start-up (-version)", {}};
  bench::Series cjpeg_work{"cjpeg less its start-up", {}};
  // The program of the platform converts in the same machine.
  setenv("W32_ROOT", (root / "machine").string().c_str(), 1);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> a, b, c, d, e;
    for (int i = 0; i < kRunsPerRound; ++i) {
      const auto encode_start = Clock::now();
      WriteJpegFile("C:\\bench\\encoded.jpg", rgb.data(), kWidth, kHeight, 80);
      b.push_back(std::chrono::duration<double, std::milli>(Clock::now() - encode_start).count());
      write_file(host_bmp, bmp);
      const auto start = Clock::now();
      ConvertBmpToJpeg("C:\\bench\\frame.jpg", "C:\\bench\\frame.bmp");
      a.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      write_file(host_bmp, bmp);
      c.push_back(run_process({tool, "C:\\bench\\frame.jpg", "C:\\bench\\frame.bmp"}));
      d.push_back(run_process(
          {kCjpeg, "-quality", "80", "-outfile", cjpeg_output.string(), cjpeg_input.string()}));
      e.push_back(run_process({kCjpeg, "-version"}));
    }
    ours.rounds.push_back(bench::median(a));
    encode.rounds.push_back(bench::median(b));
    ours_process.rounds.push_back(bench::median(c));
    cjpeg.rounds.push_back(bench::median(d));
    startup.rounds.push_back(bench::median(e));
    cjpeg_work.rounds.push_back(bench::median(d) - bench::median(e));
  }

  const std::string our_jpeg = read_file(host_jpeg), their_jpeg = read_file(cjpeg_output);
  std::printf("640 x 480 24-bit BMP to JPEG at quality 80, %d rounds of %d runs each in turns\n",
              kRounds, kRunsPerRound);
  std::printf(" As processes (start-up on both sides):\n");
  ours_process.print("ms");
  cjpeg.print("ms");
  bench::print_ratio(ours_process, cjpeg, "at most 1.0x");
  std::printf(" The work alone:\n");
  ours.print("ms");
  encode.print("ms");
  startup.print("ms");
  cjpeg_work.print("ms");
  bench::print_ratio(ours, cjpeg_work, "at most 0.6x");
  std::printf("  JPEG files identical: %s (%zu and %zu bytes)\n",
              our_jpeg == their_jpeg ? "yes" : "no", our_jpeg.size(), their_jpeg.size());
  fs::remove_all(root);
  return 0;
}
