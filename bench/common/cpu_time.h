/*
 * CPU time of this process or of its waited-for children, and a child command timed by it:
 * the measure of the benchmarks that set a program's cost beside another's.
 */
#ifndef BENCH_COMMON_CPU_TIME_H
#define BENCH_COMMON_CPU_TIME_H

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// User and system seconds of RUSAGE_SELF or RUSAGE_CHILDREN.
inline double cpu_seconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Milliseconds of CPU this process has used (all its threads).
inline double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Milliseconds of CPU of the children waited for so far.
inline double children_cpu_ms() {
  return cpu_seconds(RUSAGE_CHILDREN) * 1000.0;
}

// Runs a shell command and returns the CPU seconds it took.
inline double run_child(const std::string& command) {
  const double before = cpu_seconds(RUSAGE_CHILDREN);
  int st = std::system(command.c_str());
  if (st != 0) std::fprintf(stderr, "failed (%d): %s\n", st, command.c_str());
  return cpu_seconds(RUSAGE_CHILDREN) - before;
}

}  // namespace bench

#endif
