/*
 * What an AVI capture costs, side by side with FFmpeg: lumora's capture of 640 x 480 RGB at 30
 * frames per second with 44.1 kHz stereo sound from the test camera and the tone, on the real
 * clock, in CPU milliseconds per second of capture and the frames it dropped; then FFmpeg
 * writing the same raw frames and PCM (taken from the first capture) into an AVI file of its
 * own, read at their own rate (-re) as a capture receives them, not flat out.
 *
 * The capture's figure includes its source (the camera drawing its picture, the tone), which
 * FFmpeg reads ready-made from files; that share is measured alone too (a capture with nothing
 * written) and printed beside it. The three take turns in each round; medians and spreads over
 * the rounds (at least five), the ratio round by round and its goal.
 *
 *   bench_avi_capture [seconds (default 5)] [rounds (default 5)] [work folder]
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../common/cpu_time.h"
#include "timed_capture.h"
#include "../common/rounds.h"
#include "w32/avicap.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

namespace fs = std::filesystem;
using bench::children_cpu_ms;
using bench::cpu_ms;

using Result = bench::CaptureResult;

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  const fs::path work = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "bench_avi";
  fs::remove_all(work);
  fs::create_directories(work);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");

  HWND host = bench::make_capture_host();

  std::printf(
      "AVI capture, 640 x 480 RGB 24 at 30 fps with 44.1 kHz stereo, %d s, real clock, %d "
      "rounds in turns\n",
      seconds, rounds);
  const fs::path file = work / "machine" / "drive_c" / "capture.avi";
  const std::string q = "'";
  bench::Series lumora{"lumora capture to AVI", {}}, source{"of which the source", {}};
  bench::Series writing{"lumora's writing alone", {}}, ffmpeg{"ffmpeg -re raw to AVI", {}};
  unsigned long frames = 0, dropped = 0;
  for (int round = 0; round < rounds; ++round) {
    const Result alone = bench::timed_capture(host, {seconds, 640, 480, 0, true, nullptr});
    const Result avi = bench::timed_capture(host, {seconds, 640, 480, 0, true, "C:\\capture.avi"});
    frames += avi.frames;
    dropped += avi.dropped;
    if (round == 0) {
      // The same frames and sound as raw files, for FFmpeg to write.
      run("ffmpeg -v error -y -i " + q + file.string() + q +
          " -map 0:v -f rawvideo -pix_fmt bgr24 " + q + (work / "v.raw").string() + q +
          " -map 0:a -f s16le " + q + (work / "a.raw").string() + q);
    }
    const double before = children_cpu_ms();
    run("ffmpeg -v error -y -re -f rawvideo -pix_fmt bgr24 -s 640x480 -r 30 -i " + q +
        (work / "v.raw").string() + q + " -re -f s16le -ar 44100 -ac 2 -i " + q +
        (work / "a.raw").string() + q + " -c:v rawvideo -c:a pcm_s16le " + q +
        (work / "ffmpeg.avi").string() + q);
    lumora.rounds.push_back(avi.cpu_per_s);
    source.rounds.push_back(alone.cpu_per_s);
    writing.rounds.push_back(avi.cpu_per_s - alone.cpu_per_s);
    ffmpeg.rounds.push_back((children_cpu_ms() - before) / seconds);
  }
  std::printf(" CPU ms per second of capture (%lu frames, %lu dropped over all rounds):\n", frames,
              dropped);
  lumora.print("ms/s");
  source.print("ms/s");
  writing.print("ms/s");
  ffmpeg.print("ms/s");
  bench::print_ratio(lumora, ffmpeg, "none (the capture includes its source)");
  bench::print_ratio(writing, ffmpeg, "at most 1.0x");
  DestroyWindow(host);
  fs::remove_all(work);
  return 0;
}
