/*
 * What an MPEG-1 recording costs: 60 s of 320 x 240 test-camera video with the tone, recorded
 * through grabwin and reelrec as fast as the source allows (the machine clock is virtual and
 * moved to the end at once, so the capture thread runs flat out), in CPU seconds per second
 * of recording; beside it FFmpeg coding the same camera frames and sound to an MPEG-1 system
 * stream at the same bit rates.
 *
 * The source (test camera pattern, tone, capture thread) is measured alone as well, since the
 * recorder's figure includes it and FFmpeg's does not: the comparison is of what is left.
 *
 * Each figure is the median over five rounds with its spread, the four taking turns in each
 * round; the ratios are taken round by round.
 *
 *   bench_recording [seconds] [work folder]
 */
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "camera_window.h"
#include "../common/cpu_time.h"
#include "../common/rounds.h"
#include "grabwin/grabwin.h"
#include "reelrec/reelrec.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/user.h"

namespace {

namespace fs = std::filesystem;
using bench::cpu_seconds;
using bench::run_child;

constexpr int kRounds = 5;

// A capture window on the test camera, connected, overlay on.
struct Camera : CameraWindow {
  DWORD elapsed_ms() {
    CAPSTATUS s{};
    capGetStatus(capture, &s, sizeof s);
    return s.dwCurrentTimeElapsedMS;
  }
  DWORD frames() {
    CAPSTATUS s{};
    capGetStatus(capture, &s, sizeof s);
    return s.dwCurrentVideoFrame;
  }
  // Runs the started capture for `ms` of machine time, as fast as the capture thread goes.
  // The looking costs next to nothing: this thread's CPU time counts too.
  void run_for(uint64_t ms) {
    auto nap = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    while (frames() == 0) nap();
    w32::clock::advance(ms);
    while (elapsed_ms() < ms) nap();
  }
};

// The source alone: the capture with callbacks that only look at what they get, or that keep
// it for FFmpeg.
FILE* g_frames = nullptr;
FILE* g_sound = nullptr;
volatile unsigned g_sink = 0;

LRESULT CALLBACK keep_frame(HWND, LPVIDEOHDR h) {
  if (g_frames) std::fwrite(h->lpData, 1, h->dwBytesUsed, g_frames);
  g_sink = g_sink + h->lpData[0];
  return 1;
}
LRESULT CALLBACK keep_sound(HWND, LPWAVEHDR h) {
  if (g_sound) std::fwrite(h->lpData, 1, h->dwBytesRecorded, g_sound);
  g_sink = g_sink + unsigned(h->lpData[0]);
  return 1;
}

double capture_source(uint64_t ms) {
  Camera cam;
  VFW_SetVideoFormat(cam.capture, 320, 240);
  VFW_SetAudioFormat(cam.capture, 2, 44100, 16);
  VFW_SetCallbackOnVideoStream(cam.capture, keep_frame);
  VFW_SetCallbackOnWaveStream(cam.capture, keep_sound);
  const double before = cpu_seconds(RUSAGE_SELF);
  VFW_CaptureSequenceNoFile(cam.capture);
  cam.run_for(ms);
  VFW_CaptureStop(cam.capture);
  return cpu_seconds(RUSAGE_SELF) - before;
}

double record(uint64_t ms, const std::string& path) {
  Camera cam;
  const double before = cpu_seconds(RUSAGE_SELF);
  if (quorra_mpeg1_recorder_start(cam.capture, 320, 240, 1250000, 1, path.c_str()) != 1) {
    std::fprintf(stderr, "the recorder did not start\n");
    std::exit(1);
  }
  cam.run_for(ms);
  quorra_mpeg1_recorder_stop();
  return cpu_seconds(RUSAGE_SELF) - before;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const uint64_t ms = uint64_t(seconds * 1000);
  fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_recording";
  fs::remove_all(work);
  fs::create_directories(work);
  setenv("W32_DISPLAY", "headless", 1);
  w32::clock::use_virtual(true);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");

  // The camera's frames and the tone, once kept for FFmpeg and once only looked at.
  const fs::path frames = work / "frames.yuv", sound = work / "sound.pcm";
  g_frames = std::fopen(frames.c_str(), "wb");
  g_sound = std::fopen(sound.c_str(), "wb");
  capture_source(ms);
  std::fclose(g_frames);
  std::fclose(g_sound);
  g_frames = g_sound = nullptr;

  const std::string mpg = w32::path::from_host(work / "recording.mpg");
  const std::string ffmpeg_common =
      "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt yuv420p -s 320x240 -framerate 30 -i '" +
      frames.string() + "' -f s16le -ar 44100 -ac 2 -i '" + sound.string() +
      "' -c:v mpeg1video -b:v 1250000 -minrate 1250000 -maxrate 1250000 -bufsize 327680 -bf 0 "
      "-g 12 -r 24000/1001 -c:a mp2 -b:a 224k -f mpeg ";
  // Each round measures all four one after the other, so that the load of the machine at one
  // moment weighs on all of them alike.
  bench::Series source{"source alone (camera, tone, capture)", {}};
  bench::Series ours{"reelrec, whole process", {}}, net{"reelrec net of the source", {}};
  bench::Series ffmpeg{"ffmpeg, same frames and PCM", {}}, ffmpeg_1{"ffmpeg -threads 1", {}};
  for (int round = 0; round < kRounds; ++round) {
    const double s = capture_source(ms) / seconds;
    const double o = record(ms, mpg) / seconds;
    source.rounds.push_back(s);
    ours.rounds.push_back(o);
    net.rounds.push_back(o - s);
    ffmpeg.rounds.push_back(run_child(ffmpeg_common + "'" + (work / "ffmpeg.mpg").string() + "'") /
                            seconds);
    ffmpeg_1.rounds.push_back(
        run_child(ffmpeg_common + "-threads 1 '" + (work / "ffmpeg1.mpg").string() + "'") /
        seconds);
  }

  std::printf(
      "MPEG-1 recording, %.0f s of 320x240 test camera + tone, 1250000 bit/s video, "
      "224 kbit/s Layer II, %d rounds\n",
      seconds, kRounds);
  std::printf(" CPU seconds per second of recording:\n");
  ours.print("s/s");
  source.print("s/s");
  net.print("s/s");
  ffmpeg.print("s/s");
  ffmpeg_1.print("s/s");
  bench::print_ratio(net, ffmpeg, "none (reported)");
  bench::print_ratio(net, ffmpeg_1, "none (reported)");
  bench::print_ratio(ours, ffmpeg, "none (reported; the real-time goal is bench_realtime's)");
  std::printf("  file sizes: reelrec %ju bytes, ffmpeg %ju bytes\n",
              uintmax_t(fs::file_size(work / "recording.mpg")),
              uintmax_t(fs::file_size(work / "ffmpeg.mpg")));
  fs::remove(frames);
  fs::remove(sound);
  return 0;
}
