/*
 * Playback of a 1280 x 720 H.264 MP4 (30 fps) on an X display, side by side with mpv or
 * ffplay on the same file and the same screen (media_play.h): the CPU per second of steady
 * playing of lumora's media window (this process: the decoder, the picture drawn into the
 * window, the compositor and the desktop host presenting it) and of the player (its start-up
 * taken out and shown apart), the X server counted on both sides; the two take turns in every
 * round, medians and spreads over the rounds (at least five), the ratio round by round and
 * its goal.
 *
 * Without DISPLAY it starts an Xvfb of its own.
 *
 *   bench_media_playback [seconds of playing per turn (3)] [rounds (5, at least 5)]
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "media_play.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 3.0;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
  bench::PlaybackDisplay display;
  if (!display.ok()) {
    std::printf("no X display and no Xvfb to start: nothing measured\n");
    return 0;
  }
  const fs::path root = fs::temp_directory_path() / ("w32-bench-media-" + std::to_string(getpid()));
  setenv("W32_DISPLAY", "desktop", 1);
  w32::machine::reopen(root);
  w32::machine::set_setting("machine", "audio", "none");
  const fs::path file = root / "drive_c" / "clip.mp4";
  const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t " +
                           std::to_string(static_cast<int>(seconds) + 2) +
                           " -c:v libx264 -preset veryfast -pix_fmt yuv420p -an '" + file.string() +
                           "'";
  if (std::system(make.c_str()) != 0) {
    std::printf("ffmpeg could not make the clip: nothing measured\n");
    return 0;
  }
  const bench::Player player = bench::reference_player();
  std::printf(
      "Playback of a 1280 x 720 H.264 MP4 at 30 fps on %s, CPU ms per second of playing (%s), "
      "%.1f s per turn, %d rounds in turns, against %s:\n",
      std::getenv("DISPLAY"), display.server_counted() ? "process and X server" : "process",
      seconds, rounds, player.program.empty() ? "nothing" : player.name.c_str());
  const bench::PlaybackSeries s =
      bench::compare_playback(player, "C:\\clip.mp4", file, seconds, rounds, 1280, 720);
  bench::print_playback(s, "at most 1.0x");
  std::printf("  the media window reached frame %ld of %.0f in its last turn\n", s.position,
              (seconds + 0.5) * 30);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
