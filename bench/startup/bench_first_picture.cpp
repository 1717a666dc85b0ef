/*
 * Launch to the first painted camera picture, measured from outside as a person sees it: the
 * program is started on an X server of the benchmark's own (under openbox when it is
 * installed), and the screen is read until the fake camera's picture covers at least half of
 * the area it covers once the program previews. lumora and guvcview take turns, each launch
 * pinned to the same CPUs, on the same fake webcam preloaded into both (libv4l2.so.0 of the
 * fake camera), at the size and format lumora chose in its warm-up launch.
 *
 *   bench_first_picture [PAIRS (default 10)]
 *
 * Prints each program's median and spread, the ratio pair by pair against the goal, lumora's
 * resident memory while it previews, and when each reached the camera (from the fake
 * camera's trace). What it cannot run (no Xvfb, no guvcview) it says, and exits 0.
 */
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../common/rounds.h"
#include "screen_probe.h"
#include "w32test/desktop_session.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kNode = "/dev/video0";
// A program that shows nothing of the camera in this time has failed to start.
constexpr auto kGiveUp = std::chrono::seconds(15);
// How long the picture is watched once it appears, for the area it settles at.
constexpr auto kSettle = std::chrono::milliseconds(700);
// lumora's resident memory before this work, the figure the goal halves.
constexpr double kReferenceRssMb = 57;

double ms_since(Clock::time_point t0, Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t - t0).count();
}

double monotonic_ms(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

struct Contender {
  std::string name, exe;
  std::vector<std::string> args, env;
  fs::path root;  // its machine directory and HOME, kept across launches as a user's is
};

// When the launched program reached the camera, from the fake camera's trace (ms after launch).
struct CameraTimes {
  double open = -1, last_format = -1, last_streamon = -1, first_frame = -1;
  int streamons = 0;
  std::string format;  // the last S_FMT before the first frame, as "YUYV 352x288"
};

struct Launch {
  bool ok = false;
  double window_ms = -1, picture_ms = -1, rss_mb = 0;
  CameraTimes camera;
};

CameraTimes read_trace(const fs::path& file, pid_t pid, double t0_ms) {
  CameraTimes c;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double at = 0;
    int who = 0;
    std::string event;
    if (!(s >> at >> who >> event) || who != pid || c.first_frame >= 0) continue;
    const double t = at - t0_ms;
    if (event == "open" && c.open < 0) c.open = t;
    if (event == "STREAMON") c.last_streamon = t, ++c.streamons;
    if (event == "DQBUF") c.first_frame = t;
    if (event == "S_FMT") {
      std::string fourcc, size;
      s >> fourcc >> size;
      c.format = fourcc + " " + size;
      c.last_format = t;
    }
  }
  return c;
}

double rss_mb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kb = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> kb;
      break;
    }
    std::getline(in, key);
  }
  return kb / 1024.0;
}

void wait_screen_empty(bench::ScreenProbe& probe) {
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (probe.look().drawn > 0 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

Launch launch(w32test::DesktopSession& session, bench::ScreenProbe& probe, const Contender& c,
              const fs::path& trace, const cpu_set_t& cpus) {
  Launch out;
  wait_screen_empty(probe);
  fs::remove(trace);
  std::vector<std::string> env = c.env;
  env.push_back("FAKECAM_TRACE=" + trace.string());
  // The program inherits the CPUs of the thread that starts it; the watching stays off them.
  cpu_set_t all;
  sched_getaffinity(0, sizeof all, &all);
  sched_setaffinity(0, sizeof cpus, &cpus);
  const auto t0 = Clock::now();
  const pid_t pid = session.start(c.exe, c.root, env, c.args, c.root / "output.txt");
  sched_setaffinity(0, sizeof all, &all);
  if (!pid) return out;
  std::vector<std::pair<Clock::time_point, bench::ScreenLook>> looks;
  Clock::time_point seen{};
  for (;;) {
    const bench::ScreenLook l = probe.look();
    const auto t = Clock::now();
    looks.emplace_back(t, l);
    if (l.picture > 0 && seen == Clock::time_point{}) seen = t;
    if (seen != Clock::time_point{} && t - seen > kSettle) break;
    if (t - t0 > kGiveUp) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  out.rss_mb = rss_mb(pid);
  session.stop(pid, std::chrono::milliseconds(3000));
  int most = 0;
  for (const auto& [t, l] : looks) most = std::max(most, l.picture);
  for (const auto& [t, l] : looks) {
    if (out.window_ms < 0 && l.drawn > 0) out.window_ms = ms_since(t0, t);
    if (most > 0 && l.picture * 2 >= most) {
      out.picture_ms = ms_since(t0, t);
      break;
    }
  }
  out.camera = read_trace(trace, pid, monotonic_ms(t0));
  out.ok = out.picture_ms >= 0;
  return out;
}

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path p = fs::path(dir) / name;
    if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// The last few CPUs this process may use, for every launch alike.
cpu_set_t launch_cpus(int count, std::string& listed) {
  cpu_set_t allowed, chosen;
  sched_getaffinity(0, sizeof allowed, &allowed);
  CPU_ZERO(&chosen);
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && count > 0; --cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &chosen);
    listed = std::to_string(cpu) + (listed.empty() ? "" : ",") + listed;
    --count;
  }
  return chosen;
}

void print_camera(const char* name, const std::vector<Launch>& runs) {
  if (runs.empty()) return;
  bench::Series open{"", {}}, format{"", {}}, on{"", {}}, frame{"", {}};
  std::vector<double> starts;
  for (const Launch& l : runs) {
    if (l.camera.open >= 0) open.rounds.push_back(l.camera.open);
    if (l.camera.last_format >= 0) format.rounds.push_back(l.camera.last_format);
    if (l.camera.last_streamon >= 0) on.rounds.push_back(l.camera.last_streamon);
    if (l.camera.first_frame >= 0) frame.rounds.push_back(l.camera.first_frame);
    starts.push_back(l.camera.streamons);
  }
  std::printf(
      "  %-9s opens the camera at %6.1f, sets %s at %6.1f, starts the stream (%.0f times) last "
      "at %6.1f, takes the first frame at %6.1f\n",
      name, open.mid(), runs.back().camera.format.c_str(), format.mid(), bench::median(starts),
      on.mid(), frame.mid());
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (!w32test::DesktopSession::available()) {
    std::printf(
        "bench_first_picture: Xvfb, ffmpeg or xdotool is not installed; nothing measured\n");
    return 0;
  }
  const bool openbox = w32test::DesktopSession::has_window_manager("openbox");
  w32test::DesktopSession session(240, openbox ? "openbox" : "");
  bench::ScreenProbe probe(session.display());
  if (!session.ok() || !probe.ok()) {
    std::printf(
        "bench_first_picture: no X server with MIT-SHM could be started; nothing measured\n");
    return 0;
  }
  const fs::path preload = FAKECAM_PRELOAD_DIR;
  const fs::path work =
      fs::temp_directory_path() / ("bench_first_picture." + std::to_string(getpid()));
  fs::create_directories(work);
  const std::vector<std::string> camera_env = {"LD_PRELOAD=" + (preload / "libv4l2.so.0").string(),
                                               "LD_LIBRARY_PATH=" + preload.string(),
                                               std::string("FAKECAM_NODE=") + kNode};
  // The locale a person's desktop has (a UTF-8 one makes an X program read its input method's
  // compose table), for both programs alike.
  std::vector<std::string> common_env = camera_env;
  for (const char* name : {"LANG", "LC_ALL"})
    if (const char* v = std::getenv(name)) common_env.push_back(std::string(name) + "=" + v);

  Contender lumora{"lumora", LUMORA_EXE, {}, common_env, work / "lumora"};
  lumora.env.insert(lumora.env.end(),
                    {"W32_DISPLAY=desktop", std::string("W32_CAPTURE=") + kNode, "W32_AUDIO=none"});
  const std::string guvcview_exe = find_on_path("guvcview");
  Contender guvcview{"guvcview", guvcview_exe, {}, common_env, work / "guvcview"};
  fs::create_directories(lumora.root);
  fs::create_directories(guvcview.root);

  std::string cpus_listed;
  const cpu_set_t cpus = launch_cpus(4, cpus_listed);
  std::printf(
      "Launch to the first painted camera picture, %d interleaved pairs, on %s (%s), "
      "programs pinned to CPUs %s, fake webcam at %s, LANG=%s:\n",
      pairs, session.display().c_str(), openbox ? "openbox" : "no window manager",
      cpus_listed.c_str(), kNode, std::getenv("LANG") ? std::getenv("LANG") : "");

  // A first launch of each makes its settings and fills the caches; lumora's says which
  // format and size it shows, and guvcview is asked for the same.
  const Launch warm = launch(session, probe, lumora, work / "trace", cpus);
  if (!warm.ok) {
    std::printf("  lumora showed no camera picture within %lld s (see %s); nothing measured\n",
                static_cast<long long>(kGiveUp.count()), (lumora.root / "output.txt").c_str());
    return 0;
  }
  std::string fourcc = "YUYV", size = "352x288";
  if (!warm.camera.format.empty()) {
    fourcc = warm.camera.format.substr(0, 4);
    size = warm.camera.format.substr(5);
  }
  guvcview.args = {"-d", kNode, "-x", size,  "-f", fourcc == "MJPG" ? "MJPG" : fourcc,
                   "-F", "30",  "-a", "none"};
  bool with_guvcview = !guvcview_exe.empty();
  if (!with_guvcview) std::printf("  guvcview is not installed: lumora measured alone\n");
  if (with_guvcview && !launch(session, probe, guvcview, work / "trace", cpus).ok) {
    std::printf("  guvcview showed no camera picture (see %s): lumora measured alone\n",
                (guvcview.root / "output.txt").c_str());
    with_guvcview = false;
  }
  std::printf("  both at %s %s, 30 frames a second; lumora is a %s build\n", fourcc.c_str(),
              size.c_str(), LUMORA_BUILD_TYPE);

  bench::Series ours{"lumora", {}}, theirs{"guvcview", {}}, ours_window{"lumora", {}},
      theirs_window{"guvcview", {}}, rss{"lumora resident memory while previewing", {}},
      their_rss{"guvcview resident memory while previewing", {}};
  std::vector<Launch> ours_runs, theirs_runs;
  int failed = 0;
  for (int i = 0; i < pairs; ++i) {
    // Who goes first alternates, so neither always finds the caches as the other left them.
    for (int turn = 0; turn < 2; ++turn) {
      const bool lumora_turn = (turn == 0) == (i % 2 == 0);
      if (!lumora_turn && !with_guvcview) continue;
      const Launch l =
          launch(session, probe, lumora_turn ? lumora : guvcview, work / "trace", cpus);
      if (!l.ok) {
        ++failed;
        continue;
      }
      (lumora_turn ? ours : theirs).rounds.push_back(l.picture_ms);
      (lumora_turn ? ours_window : theirs_window).rounds.push_back(l.window_ms);
      (lumora_turn ? ours_runs : theirs_runs).push_back(l);
      (lumora_turn ? rss : their_rss).rounds.push_back(l.rss_mb);
    }
  }
  std::printf(" launch to first picture:\n");
  ours.print("ms");
  if (with_guvcview) theirs.print("ms");
  std::printf(" launch to first window drawn:\n");
  ours_window.print("ms");
  if (with_guvcview) theirs_window.print("ms");
  if (with_guvcview) bench::print_ratio(ours, theirs, "at most 0.8x guvcview's");
  rss.print("MB");
  if (with_guvcview) their_rss.print("MB");
  std::printf("  ratio lumora resident memory / %.0f MB: %.3fx; goal: at most 0.5x\n",
              kReferenceRssMb, rss.mid() / kReferenceRssMb);
  std::printf(" the camera as each program reached it (medians, ms after launch):\n");
  print_camera("lumora", ours_runs);
  if (with_guvcview) print_camera("guvcview", theirs_runs);
  if (failed) std::printf("  %d launches showed no picture and are left out\n", failed);
  fs::remove_all(work);
  return 0;
}
