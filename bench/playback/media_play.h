/*
 * One file played on an X display by the media window and by a reference player, side by side:
 * the CPU per second of steady playing, the X server's work for it counted on both sides.
 *
 * The media window plays in this process on the desktop host; its figure is taken over the
 * given seconds after half a second of playing (the window made, the file opened, the first
 * pictures presented), so it holds no start-up. The reference player is a process (mpv
 * --vo=x11 --no-audio, else ffplay -an drawing through SDL's software renderer, the way the
 * desktop host draws); its start-up is taken out by playing the file twice, for the measured
 * seconds and for half a second, and dividing the difference by the difference of the lengths.
 * The start-up (the short run less its half second of playing) is shown apart.
 */
#ifndef BENCH_PLAYBACK_MEDIA_PLAY_H
#define BENCH_PLAYBACK_MEDIA_PLAY_H

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "../common/cpu_time.h"
#include "../common/rounds.h"
#include "../common/x_server.h"
#include "w32/user.h"
#include "w32/vfw.h"
#include "w32/wm.h"
#ifdef BENCH_TEST_XVFB
#include "w32test/xvfb.h"
#endif

namespace bench {

// The X server whose CPU is counted (0: none readable).
inline pid_t& playback_x_server() {
  static pid_t pid = 0;
  return pid;
}

// The display the playing is measured on: DISPLAY when it is set, else an Xvfb of the
// benchmark's own (where the test helpers are built), its server's CPU counted either way.
class PlaybackDisplay {
 public:
  PlaybackDisplay() {
#ifdef BENCH_TEST_XVFB
    if (!std::getenv("DISPLAY") && w32test::Xvfb::available()) {
      own_ = std::make_unique<w32test::Xvfb>(250);
      if (own_->ok()) {
        setenv("DISPLAY", own_->display().c_str(), 1);
        playback_x_server() = own_->pid();
      }
    }
#endif
    if (!playback_x_server()) playback_x_server() = x_server_of(std::getenv("DISPLAY"));
  }
  bool ok() const {
    return std::getenv("DISPLAY") != nullptr;
  }
  bool server_counted() const {
    return process_cpu_seconds(playback_x_server()) > 0;
  }

 private:
#ifdef BENCH_TEST_XVFB
  std::unique_ptr<w32test::Xvfb> own_;
#endif
};

inline double playback_server_cpu_ms() {
  return process_cpu_seconds(playback_x_server()) * 1000;
}

inline void run_messages_for(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    w32::wm::wait_message_for(5);
  }
}

inline LRESULT CALLBACK playback_host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

struct WindowPlay {
  double cpu_ms_per_s = 0;  // this process and the X server
  long position = 0;        // the frame the window had reached at the end
};

// The media window playing a file of the machine (a platform path) for `seconds` after its
// first half second; the window is sized for pictures up to width x height.
inline WindowPlay play_in_media_window(const std::string& path, double seconds, int width,
                                       int height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = playback_host_proc;
    wc.lpszClassName = "BenchPlayer";
    RegisterClassA(&wc);
    registered = true;
  }
  HWND host = CreateWindowExA(0, "BenchPlayer", "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              width + 40, height + 100, nullptr, nullptr, nullptr, nullptr);
  HWND media = MCIWndCreateA(host, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN, path.c_str());
  WindowPlay out;
  if (!media) {
    std::printf("the media window did not open %s\n", path.c_str());
    DestroyWindow(host);
    return out;
  }
  SendMessageA(media, MCI_PLAY, 0, 0);
  run_messages_for(0.5);
  const double cpu0 = cpu_ms() + playback_server_cpu_ms();
  const auto t0 = std::chrono::steady_clock::now();
  run_messages_for(seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.cpu_ms_per_s = (cpu_ms() + playback_server_cpu_ms() - cpu0) / wall;
  out.position = static_cast<long>(SendMessageA(media, MCIWNDM_GETPOSITION, 0, 0));
  DestroyWindow(host);
  run_messages_for(0.1);
  return out;
}

inline bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

// The reference player: mpv when it is installed, else ffplay; empty when neither is.
struct Player {
  std::string name;  // as printed
  std::string program;
};

inline Player reference_player() {
  if (on_path("mpv")) return {"mpv --vo=x11 --no-audio", "mpv"};
  if (on_path("ffplay")) return {"ffplay -an (SDL software renderer)", "ffplay"};
  return {};
}

// CPU milliseconds (the player's and the X server's) of the player playing the first
// `seconds` of a host file and exiting.
inline double player_cpu_ms(const Player& player, const std::filesystem::path& file,
                            double seconds) {
  char length[32];
  std::snprintf(length, sizeof length, "%.3f", seconds);
  const std::string q = "'" + file.string() + "'";
  const std::string command =
      player.program == "mpv"
          ? "mpv --vo=x11 --no-audio --really-quiet --no-terminal --end=" + std::string(length) +
                " " + q
          : "SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software ffplay -v quiet -an -autoexit -t " +
                std::string(length) + " " + q;
  const double server0 = playback_server_cpu_ms();
  const double cpu = run_child(command + " </dev/null >/dev/null 2>&1") * 1000;
  return cpu + playback_server_cpu_ms() - server0;
}

// The three figures of one file over the rounds, the media window and the player in turns.
struct PlaybackSeries {
  Series ours{"media window (desktop host)", {}};
  Series theirs;
  Series startup;
  long position = 0;
};

inline PlaybackSeries compare_playback(const Player& player, const std::string& path,
                                       const std::filesystem::path& host_file, double seconds,
                                       int rounds, int width, int height) {
  constexpr double kShort = 0.5;
  PlaybackSeries s;
  s.theirs.name = player.program + " less its start-up";
  s.startup.name = player.program + " start-up (CPU ms, shown apart)";
  for (int round = 0; round < rounds; ++round) {
    const WindowPlay w = play_in_media_window(path, seconds, width, height);
    s.ours.rounds.push_back(w.cpu_ms_per_s);
    s.position = w.position;
    if (player.program.empty()) continue;
    const double whole = player_cpu_ms(player, host_file, seconds + kShort);
    const double start = player_cpu_ms(player, host_file, kShort);
    const double per_s = (whole - start) / seconds;
    s.theirs.rounds.push_back(per_s);
    s.startup.rounds.push_back(start - kShort * per_s);
  }
  return s;
}

inline void print_playback(const PlaybackSeries& s, const char* goal) {
  s.ours.print("ms/s");
  if (s.theirs.rounds.empty()) {
    std::printf("  no reference player (mpv or ffplay) is installed: the media window alone\n");
    return;
  }
  s.theirs.print("ms/s");
  s.startup.print("ms");
  print_ratio(s.ours, s.theirs, goal);
}

}  // namespace bench

#endif
