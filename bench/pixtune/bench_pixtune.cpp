// Side-by-side timing of ProcessBMP (full processing, mode 0) and ImageMagick's convert running
// auto-level, a per-channel auto-gamma as the colour balance, and a sharpen on the same
// 640 x 480 picture. convert is timed as a whole process, which is how such a pipeline is used;
// it is run with its default threads and once more limited to one thread, since ProcessBMP runs
// on one, and once with no operation to show its fixed cost. Prints medians in milliseconds and
// the ratios; never fails on slowness.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pixtune/pixtune.h"

extern char** environ;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr const char* kConvert = "/usr/bin/convert";

using Clock = std::chrono::steady_clock;

// A dim, blue-tinted scene with gradients, edges and noise: something for the levels, the
// balance and the sharpening to work on.
std::vector<std::uint8_t> MakePicture() {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::uint32_t state = 12345;
  std::size_t i = 0;
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28);  // 0..15
      const bool tile = ((row / 24) + (column / 32)) % 2 == 0;
      const int base = 30 + column * 120 / kWidth + row * 40 / kHeight + (tile ? 25 : 0);
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base + 30 + noise));  // blue
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base + noise));       // green
      picture[i++] = static_cast<std::uint8_t>(std::min(255, base - 10 + noise));  // red
    }
  }
  return picture;
}

// Writes the picture as a binary PPM; rows are stored bottom-up, so they are written reversed.
bool WritePpm(const std::filesystem::path& path, const std::vector<std::uint8_t>& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
  std::vector<char> row(kWidth * 3);
  for (int r = kHeight - 1; r >= 0; --r) {
    const std::uint8_t* p = picture.data() + static_cast<std::size_t>(r) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x) {
      row[x * 3] = static_cast<char>(p[x * 3 + 2]);
      row[x * 3 + 1] = static_cast<char>(p[x * 3 + 1]);
      row[x * 3 + 2] = static_cast<char>(p[x * 3]);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double TimeProcessBmp(const std::vector<std::uint8_t>& source, int runs) {
  std::vector<std::uint8_t> picture(source.size());
  std::vector<double> times;
  for (int i = 0; i < runs + 5; ++i) {
    std::memcpy(picture.data(), source.data(), source.size());
    const Clock::time_point start = Clock::now();
    if (ProcessBMP(picture.data(), kWidth, kHeight, 0) != 1) {
      std::fprintf(stderr, "ProcessBMP failed\n");
      std::exit(1);
    }
    const double ms = MillisecondsSince(start);
    if (i >= 5) times.push_back(ms);  // the first runs warm caches and the allocator
  }
  return Median(times);
}

// Runs convert once and returns its wall time in milliseconds, or a negative value on failure.
double RunConvert(const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kConvert));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : extra_env) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  envp.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, kConvert, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double ms = MillisecondsSince(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double TimeConvert(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs + 2; ++i) {
    const double ms = RunConvert(args, env);
    if (ms < 0) return -1;
    if (i >= 2) times.push_back(ms);
  }
  return Median(times);
}

}  // namespace

int main() {
  const std::vector<std::uint8_t> picture = MakePicture();

  char dir_template[] = "/tmp/bench_pixtune.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = dir_template;
  const std::filesystem::path input = dir / "in.ppm";
  const std::filesystem::path output = dir / "out.ppm";
  if (!WritePpm(input, picture)) {
    std::fprintf(stderr, "cannot write %s\n", input.c_str());
    return 1;
  }

  const int pixtune_runs = 51;
  const double pixtune_ms = TimeProcessBmp(picture, pixtune_runs);
  std::printf("picture: %d x %d, 24-bit\n", kWidth, kHeight);
  std::printf("ProcessBMP mode 0:            %8.3f ms  (median of %d runs)\n", pixtune_ms,
              pixtune_runs);

  const std::vector<std::string> args = {input.string(), "-auto-level", "-channel",
                                         "RGB",          "-auto-gamma", "+channel",
                                         "-sharpen",     "0x1",         output.string()};
  std::string command = kConvert;
  for (const std::string& a : args) command += " " + a;
  std::printf("convert pipeline: %s\n", command.c_str());

  const int convert_runs = 11;
  struct Variant {
    const char* name;
    std::vector<std::string> env;
  };
  const Variant variants[] = {{"convert, default threads:   ", {}},
                              {"convert, one thread:        ", {"MAGICK_THREAD_LIMIT=1"}}};
  for (const Variant& v : variants) {
    const double convert_ms = TimeConvert(args, v.env, convert_runs);
    if (convert_ms < 0 || !std::filesystem::exists(output)) {
      std::printf("%s not available (%s did not run)\n", v.name, kConvert);
      continue;
    }
    std::printf("%s %8.3f ms  (median of %d runs)  ratio %.1fx\n", v.name, convert_ms, convert_runs,
                convert_ms / pixtune_ms);
  }

  // What convert costs with no operation at all (start-up, PPM read and write), so the share
  // of the pipeline that is actual image work can be read off.
  const double bare_ms = TimeConvert({input.string(), output.string()}, {}, convert_runs);
  if (bare_ms >= 0) {
    std::printf(
        "convert, no operation:       %8.3f ms  (median of %d runs; start-up and file I/O)\n",
        bare_ms, convert_runs);
  }

  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
