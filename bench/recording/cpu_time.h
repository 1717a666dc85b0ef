/*
 * CPU time of this process or of its waited-for children, and a child command timed by it:
 * the recording benchmarks' one measure.
 */
#ifndef BENCH_RECORDING_CPU_TIME_H
#define BENCH_RECORDING_CPU_TIME_H

#include <sys/resource.h>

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

// Runs a shell command and returns the CPU seconds it took.
inline double run_child(const std::string& command) {
  const double before = cpu_seconds(RUSAGE_CHILDREN);
  int st = std::system(command.c_str());
  if (st != 0) std::fprintf(stderr, "failed (%d): %s\n", st, command.c_str());
  return cpu_seconds(RUSAGE_CHILDREN) - before;
}

}  // namespace bench

#endif
