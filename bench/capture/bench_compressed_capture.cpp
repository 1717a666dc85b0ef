/*
 * What a compressed capture costs, side by side with FFmpeg doing the same work, on the real
 * clock, in CPU milliseconds per second of capture and the frames the capture dropped:
 *
 *  - 1280 x 720 at 30 fps from an MJPEG camera (the scripted fake camera of the test tree,
 *    behind the V4L2 camera) written as MJPG without decoding, against ffmpeg copying the same
 *    camera JPEGs (as an MJPEG file read at real-time pace, ffmpeg not reaching an in-process
 *    fake) into an AVI with -c:v copy, for twice the seconds of the others (so little work is
 *    done per second that ffmpeg's start-up would swamp a short run);
 *  - 640 x 480 at 30 fps from the test camera's raw frames compressed as MJPG and as MPEG-4
 *    (XVID) at the default quality (fixed quantiser 9, a key frame a second), against
 *    ffmpeg -re encoding the same frames (a full-frames capture of the same camera) with the
 *    same settings. The capture's figure includes its source (the test camera drawing its
 *    picture), which ffmpeg reads ready-made; that share is measured alone and printed beside
 *    it, and the ratio is given without it too.
 *
 * The captures run in this process, ffmpeg as a process: its start-up (ffmpeg -version) is
 * measured in every round, shown apart and taken out of its figure. The contenders take turns
 * in each round; medians and spreads over the rounds (at least five), the ratios round by
 * round and their goals.
 *
 *   bench_compressed_capture [seconds (3)] [rounds (5, at least 5)] [work folder]
 *                            [camera | raw (both)]
 */
#include <linux/videodev2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../common/cpu_time.h"
#include "../common/rounds.h"
#include "timed_capture.h"
#include "fakecam/fake_camera.h"
#include "w32/avicap.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

namespace fs = std::filesystem;
using bench::children_cpu_ms;
using bench::cpu_ms;

using Result = bench::CaptureResult;

constexpr DWORD kFullFrames = 0;

// ffmpeg's CPU milliseconds for a command line.
double ffmpeg_cpu_ms(const std::string& args) {
  const double before = children_cpu_ms();
  int status = std::system(("ffmpeg -v error -y " + args).c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("ffmpeg failed: %s\n", args.c_str());
  return children_cpu_ms() - before;
}

// What starting ffmpeg costs before it does any work, in CPU milliseconds.
double ffmpeg_startup_ms() {
  return ffmpeg_cpu_ms("-version >/dev/null");
}

std::string q(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The frames a capture made and dropped over all rounds.
struct Frames {
  unsigned long made = 0, dropped = 0;
  void add(const Result& r) {
    made += r.frames;
    dropped += r.dropped;
  }
};

void frames_line(const char* what, const Frames& f) {
  std::printf("  %-44s %lu frames, %lu dropped over all rounds\n", what, f.made, f.dropped);
}

// Each round's difference of two series: a capture less its source.
bench::Series less(const bench::Series& a, const bench::Series& b, const std::string& name) {
  bench::Series out{name, {}};
  for (size_t i = 0; i < a.rounds.size() && i < b.rounds.size(); ++i)
    out.rounds.push_back(a.rounds[i] - b.rounds[i]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  const fs::path work =
      argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "bench_compressed_capture";
  fs::remove_all(work);
  fs::create_directories(work);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "audio", "none");
  const fs::path drive = work / "machine" / "drive_c";
  const std::string only = argc > 4 ? argv[4] : "";

  HWND host = bench::make_capture_host();
  bench::Series startup{"ffmpeg start-up (-version), shown apart", {}};

  // ---- 1280 x 720 from an MJPEG camera ----
  if (only.empty() || only == "camera") {
    fakecam::ScopedDirectory dev;
    auto camera = fakecam::make_camera({{V4L2_PIX_FMT_MJPEG, {{1280, 720}, {640, 480}}}});
    camera->jpeg_without_huffman = true;
    dev->plug("/dev/video0", camera);
    w32::machine::set_setting("machine", "capture", "/dev/video0");
    const int length = 2 * seconds;
    // The camera's JPEGs as a file, read by ffmpeg at the camera's pace.
    const auto& jpeg = fakecam::jpeg_picture(1280, 720, false);
    {
      std::ofstream out(work / "camera.mjpeg", std::ios::binary);
      for (int i = 0; i < length * 30; ++i)
        out.write(reinterpret_cast<const char*>(jpeg.data()),
                  static_cast<std::streamsize>(jpeg.size()));
    }
    bench::Series ours{"lumora MJPG straight from camera", {}},
        theirs{"ffmpeg -re -c:v copy less its start-up", {}};
    Frames frames;
    for (int round = 0; round < rounds; ++round) {
      const Result r = bench::timed_capture(
          host, {length, 1280, 720, mmioFOURCC('M', 'J', 'P', 'G'), false, "C:\\camera.avi"});
      frames.add(r);
      ours.rounds.push_back(r.cpu_per_s);
      const double up = ffmpeg_startup_ms();
      const double copy =
          ffmpeg_cpu_ms("-re -f mjpeg -framerate 30 -i " + q(work / "camera.mjpeg") +
                        " -c:v copy " + q(work / "ffmpeg_copy.avi"));
      startup.rounds.push_back(up);
      theirs.rounds.push_back((copy - up) / length);
    }
    std::printf(
        "1280 x 720 at 30 fps from an MJPEG camera, written as MJPG, %d s, %d rounds in turns\n"
        " CPU ms per second of capture:\n",
        length, rounds);
    ours.print("ms/s");
    theirs.print("ms/s");
    startup.print("ms");
    frames_line("lumora's capture:", frames);
    bench::print_ratio(ours, theirs, "at most 1.0x");
  }

  // ---- 640 x 480 from raw frames ----
  if (!only.empty() && only != "raw") {
    DestroyWindow(host);
    fs::remove_all(work);
    return 0;
  }
  w32::machine::set_setting("machine", "capture", "testcam");
  bench::Series source{"test camera alone (no file)", {}}, raw{"lumora full frames", {}},
      mjpg{"lumora MJPG", {}}, xvid{"lumora XVID", {}},
      ff_mjpg{"ffmpeg -re mjpeg -q:v 9 less its start-up", {}},
      ff_xvid{"ffmpeg -re mpeg4 -q:v 9 -g 30 less start-up", {}};
  bench::Series raw_startup{"ffmpeg start-up (-version), shown apart", {}};
  Frames raw_frames, mjpg_frames, xvid_frames;
  const std::string in = "-re -i " + q(drive / "raw.avi") + " ";
  for (int round = 0; round < rounds; ++round) {
    const Result a = bench::timed_capture(host, {seconds, 640, 480, kFullFrames, false, nullptr});
    // The full-frames capture is also what ffmpeg encodes in this round.
    const Result b =
        bench::timed_capture(host, {seconds, 640, 480, kFullFrames, false, "C:\\raw.avi"});
    const Result c = bench::timed_capture(
        host, {seconds, 640, 480, mmioFOURCC('M', 'J', 'P', 'G'), false, "C:\\mjpg.avi"});
    const Result d = bench::timed_capture(
        host, {seconds, 640, 480, mmioFOURCC('X', 'V', 'I', 'D'), false, "C:\\xvid.avi"});
    const double up = ffmpeg_startup_ms();
    const double m =
        ffmpeg_cpu_ms(in + "-c:v mjpeg -pix_fmt yuvj420p -q:v 9 " + q(work / "ffmpeg_mjpg.avi"));
    const double x = ffmpeg_cpu_ms(in + "-c:v mpeg4 -q:v 9 -g 30 -bf 0 -vtag XVID " +
                                   q(work / "ffmpeg_xvid.avi"));
    source.rounds.push_back(a.cpu_per_s);
    raw.rounds.push_back(b.cpu_per_s);
    mjpg.rounds.push_back(c.cpu_per_s);
    xvid.rounds.push_back(d.cpu_per_s);
    raw_startup.rounds.push_back(up);
    ff_mjpg.rounds.push_back((m - up) / seconds);
    ff_xvid.rounds.push_back((x - up) / seconds);
    raw_frames.add(b);
    mjpg_frames.add(c);
    xvid_frames.add(d);
  }
  std::printf(
      "640 x 480 at 30 fps from raw frames of the test camera, %d s, %d rounds in turns\n"
      " CPU ms per second of capture:\n",
      seconds, rounds);
  source.print("ms/s");
  raw.print("ms/s");
  mjpg.print("ms/s");
  xvid.print("ms/s");
  ff_mjpg.print("ms/s");
  ff_xvid.print("ms/s");
  raw_startup.print("ms");
  frames_line("lumora full frames:", raw_frames);
  frames_line("lumora MJPG:", mjpg_frames);
  frames_line("lumora XVID:", xvid_frames);
  bench::print_ratio(mjpg, ff_mjpg, "at most 1.0x");
  bench::print_ratio(less(mjpg, source, "lumora MJPG less the source"), ff_mjpg, "none (reported)");
  bench::print_ratio(xvid, ff_xvid, "at most 1.0x");
  bench::print_ratio(less(xvid, source, "lumora XVID less the source"), ff_xvid, "none (reported)");
  DestroyWindow(host);
  fs::remove_all(work);
  return 0;
}
