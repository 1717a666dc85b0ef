/*
 * The X server's own CPU time, for the benchmarks that draw on an X display: a program that
 * hands its drawing to the server must not look cheaper than one that draws itself, so the
 * server's share is counted on both sides. The server is found by its display's lock file, or
 * given by the benchmark that started it.
 */
#ifndef BENCH_COMMON_X_SERVER_H
#define BENCH_COMMON_X_SERVER_H

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

// The process of the local X server of a display name (":N"), or 0 when it cannot be found.
inline pid_t x_server_of(const char* display) {
  const char* colon = display ? std::strchr(display, ':') : nullptr;
  if (!colon) return 0;
  FILE* f = std::fopen(
      (std::string("/tmp/.X") + std::to_string(std::atoi(colon + 1)) + "-lock").c_str(), "r");
  if (!f) return 0;
  long pid = 0;
  if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
  std::fclose(f);
  return static_cast<pid_t>(pid);
}

// A process's user and system CPU seconds so far, or 0 when they cannot be read.
inline double process_cpu_seconds(pid_t pid) {
  if (pid <= 0) return 0;
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char buf[1024] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Fields 14 and 15 (user and system ticks) follow the command name in parentheses.
  const char* p = std::strrchr(buf, ')');
  unsigned long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                        &stime) != 2)
    return 0;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench

#endif
