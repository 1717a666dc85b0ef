/*
 * Start-up of a platform program that only reads a setting, against a C program reading the
 * same value from the same file with SQLite directly: each started as a process, start to exit,
 * the two taking turns, on a machine directory of their own.
 *
 * The same C program built as C++ (the C++ runtime linked and started, as in every program of
 * the platform) is timed too, so the runtime's share can be told from the platform's own.
 *
 *   bench_startup [RUNS A ROUND (default 40)] [ROUNDS (default 7, at least 5)]
 * Prints the median of each round's runs, their median and spread over the rounds, the ratios
 * taken round by round with the goal, and the shared objects each maps; never fails on
 * slowness.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/rounds.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs the program to its end with the extra environment; its exit status, or -1.
int run(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& extra_env, bool quiet = true) {
  std::vector<std::string> env = extra_env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (quiet) {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double run_ms(const std::string& program, const std::vector<std::string>& env, bool& ok) {
  const auto t0 = std::chrono::steady_clock::now();
  ok = run(program, {}, env) == 0 && ok;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The shared objects the dynamic loader maps for the program, as ldd counts them.
int shared_objects(const std::string& program) {
  std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "' 2>/dev/null | wc -l";
  FILE* p = popen(cmd.c_str(), "r");
  int n = -1;
  if (p) {
    if (std::fscanf(p, "%d", &n) != 1) n = -1;
    pclose(p);
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 7);
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  const std::string ours = (here / "registry_probe").string();
  const std::string floor = (here / "sqlite_probe").string();
  const std::string runtime = (here / "sqlite_probe_cxx").string();
  std::string tmpl = (fs::temp_directory_path() / "bench_startup.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::vector<std::string> env{"W32_ROOT=" + tmpl, "W32_DISPLAY=headless"};
  if (run(ours, {"write"}, env, false) != 0) {
    std::fprintf(stderr, "registry_probe could not store its value\n");
    return 1;
  }
  bool ok = true;
  for (int i = 0; i < 5; ++i) {  // warm the caches
    run_ms(ours, env, ok), run_ms(floor, env, ok), run_ms(runtime, env, ok);
  }
  bench::Series a{"platform program (registry_probe)", {}};
  bench::Series b{"SQLite directly, C (sqlite_probe)", {}};
  bench::Series c{"the same as C++ (sqlite_probe_cxx)", {}};
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ra, rb, rc;
    for (int i = 0; i < runs; ++i) {
      ra.push_back(run_ms(ours, env, ok));
      rb.push_back(run_ms(floor, env, ok));
      rc.push_back(run_ms(runtime, env, ok));
    }
    a.rounds.push_back(bench::median(ra));
    b.rounds.push_back(bench::median(rb));
    c.rounds.push_back(bench::median(rc));
  }
  fs::remove_all(tmpl);
  if (!ok) {
    std::fprintf(stderr, "a probe did not read the value back\n");
    return 1;
  }
  std::printf("Start to exit, reading one registry value, %d rounds of %d runs each in turns:\n",
              rounds, runs);
  a.print("ms");
  b.print("ms");
  c.print("ms");
  std::printf("  shared objects mapped: %d, %d and %d\n", shared_objects(ours),
              shared_objects(floor), shared_objects(runtime));
  bench::print_ratio(a, b, "at most 1.5x");
  bench::print_ratio(c, b, "none: the C++ runtime's own start-up, in every C++ program");
  return 0;
}
