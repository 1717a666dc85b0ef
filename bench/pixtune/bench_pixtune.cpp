// ProcessBMP (full processing, mode 0) side by side with two references, in one run:
//
//  1. In-process, against another build of the library given with --reference (for instance
//     the plain one-pass implementation, built by compare_with.sh): the same pictures, the two
//     libraries taking turns, and a check that both give the same bytes.
//  2. Process against process: pixtune_file (read a PPM, ProcessBMP, write it) against
//     ImageMagick's convert running the nearest pipeline it has to the same steps (auto-level,
//     a per-channel balance before and after a brightening gamma, a median on the chroma of a
//     luma/chroma form, a luma sharpen), on the same 1920 x 1080 file.
//
//   bench_pixtune [--reference LIB] [--rounds N]
// Medians and spreads over the rounds, the ratios and the goals; never fails on slowness.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/rounds.h"
#include "pixtune/pixtune.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using ProcessFn = int (*)(std::uint8_t*, int, int, int);

constexpr const char* kConvert = "/usr/bin/convert";

// A dim, blue-tinted scene with gradients, edges and noise: something for the levels, the
// balance and the sharpening to work on.
std::vector<std::uint8_t> MakePicture(int width, int height) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 12345;
  std::size_t i = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28);  // 0..15
      const bool tile = ((row / 24) + (column / 32)) % 2 == 0;
      const int base = 30 + column * 120 / width + row * 40 / height + (tile ? 25 : 0);
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base + 30 + noise));  // blue
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base + noise));       // green
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base - 10 + noise));  // red
    }
  }
  return picture;
}

// Rows are stored bottom-up, so they are written reversed.
bool WritePpm(const std::filesystem::path& path, const std::vector<std::uint8_t>& picture,
              int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  std::vector<char> row(static_cast<std::size_t>(width) * 3);
  for (int r = height - 1; r >= 0; --r) {
    const std::uint8_t* p = picture.data() + static_cast<std::size_t>(r) * width * 3;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<char>(p[x * 3 + 2]);
      row[x * 3 + 1] = static_cast<char>(p[x * 3 + 1]);
      row[x * 3 + 2] = static_cast<char>(p[x * 3]);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One turn: the median of a few calls on fresh copies of the picture.
double TimeCalls(ProcessFn fn, const std::vector<std::uint8_t>& source, int width, int height,
                 std::vector<std::uint8_t>& picture) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    picture = source;
    const Clock::time_point start = Clock::now();
    if (fn(picture.data(), width, height, 0) != 1) {
      std::fprintf(stderr, "ProcessBMP failed\n");
      std::exit(1);
    }
    times.push_back(MillisecondsSince(start));
  }
  return bench::median(times);
}

// Runs a program to its end; its wall time in milliseconds, or a negative value on failure.
double RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double ms = MillisecondsSince(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

std::string Beside(const char* argv0, const char* name) {
  return (std::filesystem::path(argv0).parent_path() / name).string();
}

}  // namespace

int main(int argc, char** argv) {
  const char* reference_path = nullptr;
  int rounds = 7;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
      reference_path = argv[++i];
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(5, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_pixtune [--reference LIB] [--rounds N (at least 5)]\n");
      return 2;
    }
  }
  ProcessFn reference = nullptr;
  if (reference_path != nullptr) {
    void* handle = dlopen(reference_path, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) reference = reinterpret_cast<ProcessFn>(dlsym(handle, "ProcessBMP"));
    if (reference == nullptr) {
      std::fprintf(stderr, "bench_pixtune: no ProcessBMP in %s: %s\n", reference_path, dlerror());
      return 1;
    }
  }

  struct Size {
    int width, height;
  };
  std::printf("In-process, mode 0, the contenders taking turns (5 calls a turn):\n");
  for (const Size size : {Size{1920, 1080}, Size{640, 480}}) {
    const std::vector<std::uint8_t> source = MakePicture(size.width, size.height);
    std::vector<std::uint8_t> ours_out, theirs_out;
    bench::Series ours{"ProcessBMP, this build", {}};
    bench::Series theirs{"ProcessBMP, reference", {}};
    bool same = true;
    for (int r = 0; r < rounds; ++r) {
      ours.rounds.push_back(TimeCalls(ProcessBMP, source, size.width, size.height, ours_out));
      if (reference == nullptr) continue;
      theirs.rounds.push_back(TimeCalls(reference, source, size.width, size.height, theirs_out));
      same = same && ours_out == theirs_out;
    }
    std::printf(" %d x %d:\n", size.width, size.height);
    ours.print("ms");
    if (reference == nullptr) continue;
    theirs.print("ms");
    bench::print_ratio(ours, theirs,
                       size.width == 1920 ? "at most 0.30x the plain one-pass implementation"
                                          : "none at this size (set for 1920 x 1080)");
    std::printf("  same bytes out: %s\n", same ? "yes" : "NO");
  }

  char dir_template[] = "/tmp/bench_pixtune.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = dir_template;
  const std::filesystem::path input = dir / "in.ppm";
  const std::filesystem::path output = dir / "out.ppm";
  if (!WritePpm(input, MakePicture(1920, 1080), 1920, 1080)) {
    std::fprintf(stderr, "cannot write %s\n", input.c_str());
    return 1;
  }
  const std::string tool = Beside(argv[0], "pixtune_file");
  const std::vector<std::string> pipeline = {
      input.string(), "-auto-level", "-channel", "RGB",         "-auto-gamma", "-gamma",
      "1.45",         "-auto-gamma", "+channel", "-colorspace", "YCbCr",       "-channel",
      "GB",           "-statistic",  "Median",   "3x3",         "-channel",    "R",
      "-sharpen",     "0x1",         "+channel", "-colorspace", "sRGB",        output.string()};
  std::printf("\nProcess against process, 1920 x 1080 PPM in and out, pairs taking turns:\n");
  std::printf("  convert");
  for (const std::string& a : pipeline) std::printf(" %s", a.c_str());
  std::printf("\n");
  bench::Series ours{"pixtune_file", {}};
  bench::Series theirs{"convert pipeline", {}};
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
      a.push_back(RunProgram(tool, {input.string(), output.string()}));
      b.push_back(RunProgram(kConvert, pipeline));
    }
    if (*std::min_element(a.begin(), a.end()) < 0) {
      std::printf("  %s did not run\n", tool.c_str());
      break;
    }
    ours.rounds.push_back(bench::median(a));
    if (*std::min_element(b.begin(), b.end()) >= 0) theirs.rounds.push_back(bench::median(b));
  }
  ours.print("ms");
  if (!theirs.rounds.empty()) {
    theirs.print("ms");
    bench::print_ratio(ours, theirs, "at most 0.10x the convert pipeline");
  } else {
    std::printf("  %s not available\n", kConvert);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
