/*
 * Playback and video mail, each side by side with the program a person would use instead,
 * the two taking turns in every round; medians and spreads over the rounds (at least five),
 * the ratios round by round and their goals:
 *
 *  - the mail copy: 10 s of 320 x 240 uncompressed video with 44.1 kHz stereo sound (the shape
 *    of a capture) saved by AVISaveVA with the "IV32" compressor at quality 6500, in-process,
 *    against the ffmpeg program encoding the same file with its MPEG-4 encoder at the same
 *    fixed quantiser (the sound copied), its start-up (ffmpeg -version) measured and taken out
 *    and shown apart: wall time and CPU time, then size and PSNR against the source;
 *  - playback on an X display: the CPU per second a media window costs playing such a file at
 *    320 x 240 and 640 x 480 (15 frames per second with sound), against mpv or ffplay playing
 *    the same file on the same display (media_play.h), the X server counted on both sides.
 *
 * Without DISPLAY it starts an Xvfb of its own.
 *
 *   bench_playback [seconds of playing per turn (3)] [rounds (5, at least 5)]
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../common/cpu_time.h"
#include "../common/rounds.h"
#include "media_play.h"
#include "w32/machine.h"
#include "w32/vfw.h"
#include "w32test/command_output.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string run(const std::string& command) {
  return w32test::command_output(command);
}

fs::path g_root;

fs::path host(const std::string& name) {
  return g_root / "drive_c" / name;
}

void make_source(const std::string& name, int w, int h, double seconds) {
  run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::to_string(w) + "x" +
      std::to_string(h) + ":rate=15 -f lavfi -i sine=sample_rate=44100 -ac 2 -t " +
      std::to_string(seconds) + " -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le '" +
      host(name).string() + "'");
}

double psnr(const fs::path& encoded, const fs::path& source) {
  std::string out = run("ffmpeg -v info -i '" + encoded.string() + "' -i '" + source.string() +
                        "' -lavfi '[0:v][1:v]psnr' -f null - 2>&1");
  size_t at = out.rfind("average:");
  return at == std::string::npos ? 0 : std::atof(out.c_str() + at + 8);
}

struct Cost {
  double wall_ms = -1, cpu_ms = 0;
};

Cost save(const std::string& src, const std::string& dst) {
  PAVIFILE f = nullptr;
  PAVISTREAM s[2] = {};
  AVIFileOpenA(&f, ("C:\\" + src).c_str(), OF_READ, nullptr);
  AVIFileGetStream(f, &s[0], streamtypeVIDEO, 0);
  AVIFileGetStream(f, &s[1], streamtypeAUDIO, 0);
  AVICOMPRESSOPTIONS v{}, a{};
  v.fccType = streamtypeVIDEO;
  v.fccHandler = mmioFOURCC('I', 'V', '3', '2');
  v.dwQuality = 6500;
  v.dwFlags = AVICOMPRESSF_VALID;
  LPAVICOMPRESSOPTIONS o[2] = {&v, &a};
  const double cpu0 = bench::cpu_ms();
  const auto start = Clock::now();
  HRESULT r = AVISaveVA(("C:\\" + dst).c_str(), nullptr, nullptr, 2, s, o);
  Cost c{ms_since(start), bench::cpu_ms() - cpu0};
  AVIStreamRelease(s[0]);
  AVIStreamRelease(s[1]);
  AVIFileRelease(f);
  if (r != AVIERR_OK) c.wall_ms = -1;
  return c;
}

Cost process(const std::string& command) {
  const double cpu0 = bench::children_cpu_ms();
  const auto start = Clock::now();
  run(command);
  return {ms_since(start), bench::children_cpu_ms() - cpu0};
}

void mail_copy(int rounds) {
  make_source("src320.avi", 320, 240, 10);
  const fs::path src = host("src320.avi");
  const std::string ffmpeg = "ffmpeg -v error -y -i '" + src.string() +
                             "' -c:v mpeg4 -q:v 12 -g 15 -bf 0 -vtag XVID -c:a copy '" +
                             host("ffmpeg.avi").string() + "'";
  bench::Series ours{"AVISaveVA \"IV32\" q6500 (in-process)", {}},
      theirs{"ffmpeg mpeg4 -q:v 12 less its start-up", {}},
      startup{"ffmpeg start-up (-version), shown apart", {}};
  bench::Series ours_cpu = ours, theirs_cpu = theirs, startup_cpu = startup;
  for (int round = 0; round < rounds; ++round) {
    const Cost o = save("src320.avi", "VMail.AVI");
    const Cost t = process(ffmpeg);
    const Cost u = process("ffmpeg -version >/dev/null");
    ours.rounds.push_back(o.wall_ms);
    theirs.rounds.push_back(t.wall_ms - u.wall_ms);
    startup.rounds.push_back(u.wall_ms);
    ours_cpu.rounds.push_back(o.cpu_ms);
    theirs_cpu.rounds.push_back(t.cpu_ms - u.cpu_ms);
    startup_cpu.rounds.push_back(u.cpu_ms);
  }
  std::printf(
      "VMail.AVI compression, 10 s of 320 x 240 at 15 fps with 44.1 kHz stereo PCM, %d rounds "
      "in turns\n wall time:\n",
      rounds);
  ours.print("ms");
  theirs.print("ms");
  startup.print("ms");
  bench::print_ratio(ours, theirs, "at most 1.0x");
  std::printf(" CPU time:\n");
  ours_cpu.print("ms");
  theirs_cpu.print("ms");
  startup_cpu.print("ms");
  bench::print_ratio(ours_cpu, theirs_cpu, "at most 1.0x");
  std::printf("  VMail.AVI  %8ju bytes, PSNR %.2f dB\n",
              static_cast<uintmax_t>(fs::file_size(host("VMail.AVI"))),
              psnr(host("VMail.AVI"), src));
  std::printf("  ffmpeg.avi %8ju bytes, PSNR %.2f dB\n",
              static_cast<uintmax_t>(fs::file_size(host("ffmpeg.avi"))),
              psnr(host("ffmpeg.avi"), src));
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 3.0;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  bench::PlaybackDisplay display;
  g_root = fs::temp_directory_path() / ("w32-bench-playback-" + std::to_string(getpid()));
  setenv("W32_DISPLAY", display.ok() ? "desktop" : "headless", 1);
  w32::machine::reopen(g_root);
  w32::machine::set_setting("machine", "audio", "none");
  AVIFileInit();

  mail_copy(rounds);

  if (!display.ok()) {
    std::printf("Playback: no X display and no Xvfb to start; not measured\n");
  } else {
    const bench::Player player = bench::reference_player();
    std::printf(
        "Playback on %s, CPU ms per second of playing (15 fps, 44.1 kHz stereo; %s), %.1f s "
        "per turn, %d rounds in turns, against %s:\n",
        std::getenv("DISPLAY"), display.server_counted() ? "process and X server" : "process",
        seconds, rounds, player.program.empty() ? "nothing" : player.name.c_str());
    for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}}) {
      const std::string name = "play" + std::to_string(w) + ".avi";
      make_source(name, w, h, seconds + 2);
      std::printf(" %d x %d:\n", w, h);
      const bench::PlaybackSeries s =
          bench::compare_playback(player, "C:\\" + name, host(name), seconds, rounds, w, h);
      bench::print_playback(s, "at most 1.0x");
      std::printf("  the media window reached frame %ld of %.0f in its last turn\n", s.position,
                  (seconds + 0.5) * 15);
    }
  }
  AVIFileExit();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
