/*
 * What a real-time MPEG-1 recording costs the whole process, beside FFmpeg doing the same job
 * at the same pace: 352 x 288 at 30 pictures per second (code 5), 1150000 bit/s video and
 * 224 kbit/s Layer II sound from the test camera and the tone, with the overlay preview on,
 * through grabwin and reelrec (capture service, both encoders, multiplexer, block writer), on
 * the real clock for the given seconds. FFmpeg codes raw frames of the same camera and a tone
 * from files, read at their own rate (-re), with one thread, into an MPEG-1 system stream.
 *
 * Both figures are CPU seconds per second of recording (user and system): the median over the
 * rounds with its spread, the two taking turns in each round, and the goal.
 *
 *   bench_realtime [seconds (default 10)] [rounds (default 5, at least 5)] [work folder]
 */
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/rounds.h"
#include "avicap/driver.h"
#include "../common/cpu_time.h"
#include "grabwin/grabwin.h"
#include "reelrec/reelrec.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/user.h"

namespace {

namespace fs = std::filesystem;
using bench::cpu_seconds;
using bench::run_child;

constexpr int kWidth = 352, kHeight = 288;
constexpr int kBitRate = 1150000;
constexpr int kPictureRateCode = 5;  // 30 pictures per second

// The camera's own pictures for FFmpeg, and a tone like the machine's.
void write_sources(const fs::path& frames, const fs::path& sound, double seconds) {
  auto cam = w32::avicap::open_test_camera();
  cam->set_format({kWidth, kHeight, MAKEFOURCC('I', '4', '2', '0'), 12});
  FILE* f = std::fopen(frames.c_str(), "wb");
  const int pictures = static_cast<int>(seconds * 30);
  const uint64_t t0 = w32::clock::now_ms();
  for (int i = 0; i < pictures; ++i) {
    auto frame = cam->frame(t0 + static_cast<uint64_t>(i) * 1000 / 30 + 1, 0);
    std::fwrite(frame->data.data(), 1, frame->data.size(), f);
  }
  std::fclose(f);
  FILE* s = std::fopen(sound.c_str(), "wb");
  const int samples = static_cast<int>(seconds * 44100);
  std::vector<int16_t> block(2 * 4410);
  for (int i = 0; i < samples; i += 4410) {
    for (int k = 0; k < 4410; ++k) {
      auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * (i + k) / 44100.0));
      block[2 * k] = block[2 * k + 1] = v;
    }
    std::fwrite(block.data(), sizeof(int16_t), block.size(), s);
  }
  std::fclose(s);
}

double record(double seconds, const std::string& path) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "BenchRealtimeWindow";
  RegisterClassA(&wc);
  const double before = cpu_seconds(RUSAGE_SELF);
  HWND parent = CreateWindowExA(0, "BenchRealtimeWindow", "MpegWin", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
  HWND capture = nullptr;
  if (VFW_InitializeCaptureWindow(parent, 1, 0, 0, kWidth, kHeight, &capture, 0, 30.0) != 1) {
    std::fprintf(stderr, "cannot connect the test camera\n");
    std::exit(1);
  }
  VFW_SetOverlay(capture);
  if (quorra_mpeg1_recorder_start(capture, kWidth, kHeight, kBitRate, kPictureRateCode,
                                  path.c_str()) != 1) {
    std::fprintf(stderr, "the recorder did not start\n");
    std::exit(1);
  }
  // The window's thread runs its messages (the overlay's timer) as a program's would, until
  // a timer of its own ends the recording.
  constexpr UINT_PTR kEnd = 99;
  SetTimer(parent, kEnd, static_cast<UINT>(seconds * 1000), nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER && m.hwnd == parent && m.wParam == kEnd) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  KillTimer(parent, kEnd);
  quorra_mpeg1_recorder_stop();
  VFW_DisconnectDriver(capture);
  DestroyWindow(parent);
  return cpu_seconds(RUSAGE_SELF) - before;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  fs::path work = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "bench_realtime";
  fs::remove_all(work);
  fs::create_directories(work);
  setenv("W32_DISPLAY", "headless", 1);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");

  const fs::path frames = work / "frames.yuv", sound = work / "sound.pcm";
  write_sources(frames, sound, seconds);
  const std::string mpg = w32::path::from_host(work / "recording.mpg");
  const std::string ffmpeg =
      "ffmpeg -nostdin -v error -y -re -f rawvideo -pix_fmt yuv420p -s 352x288 -framerate 30 -i '" +
      frames.string() + "' -re -f s16le -ar 44100 -ac 2 -i '" + sound.string() +
      "' -c:v mpeg1video -b:v 1150000 -minrate 1150000 -maxrate 1150000 -bufsize 327680 -bf 0 "
      "-g 12 -c:a mp2 -b:a 224k -threads 1 -f mpeg '" +
      (work / "ffmpeg.mpg").string() + "'";
  bench::Series ours{"reelrec, whole process", {}};
  bench::Series theirs{"ffmpeg -re -threads 1", {}};
  for (int round = 0; round < rounds; ++round) {
    ours.rounds.push_back(record(seconds, mpg) / seconds);
    theirs.rounds.push_back(run_child(ffmpeg) / seconds);
  }
  std::printf(
      "Real-time MPEG-1 recording, %.0f s of 352x288 at 30 pictures/s, 1150000 bit/s video, "
      "224 kbit/s Layer II, %d rounds in turns\n",
      seconds, rounds);
  std::printf(" CPU seconds per second of recording:\n");
  std::printf(
      " reelrec: camera, capture, overlay, encoders, mux, writer; ffmpeg: the same size and\n"
      " rates from raw files\n");
  ours.print("s/s");
  theirs.print("s/s");
  bench::print_ratio(ours, theirs, "at most 1.0x");
  std::printf("  file sizes: reelrec %ju bytes, ffmpeg %ju bytes\n",
              uintmax_t(fs::file_size(work / "recording.mpg")),
              uintmax_t(fs::file_size(work / "ffmpeg.mpg")));
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
