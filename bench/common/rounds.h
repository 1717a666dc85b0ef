/*
 * Rounds of a side-by-side measurement: each contender is measured once per turn, the
 * contenders taking turns within a round, and a figure is reported as the median over the
 * rounds with its spread (lowest and highest round), never as the best round alone.
 */
#ifndef BENCH_COMMON_ROUNDS_H
#define BENCH_COMMON_ROUNDS_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One contender's figures: one value per round.
struct Series {
  std::string name;
  std::vector<double> rounds;

  double mid() const { return median(rounds); }
  double low() const {
    return rounds.empty() ? 0 : *std::min_element(rounds.begin(), rounds.end());
  }
  double high() const {
    return rounds.empty() ? 0 : *std::max_element(rounds.begin(), rounds.end());
  }
  void print(const char* unit) const {
    std::printf("  %-44s %9.3f %s  (median of %zu rounds; spread %.3f .. %.3f)\n", name.c_str(),
                mid(), unit, rounds.size(), low(), high());
  }
};

// The ratio of two contenders, round by round, so its spread is that of the pairs measured
// side by side rather than of two independent medians.
inline void print_ratio(const Series& ours, const Series& theirs, const char* goal) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.rounds.size() && i < theirs.rounds.size(); ++i) {
    if (theirs.rounds[i] > 0) ratios.push_back(ours.rounds[i] / theirs.rounds[i]);
  }
  if (ratios.empty()) return;
  std::printf("  ratio %s / %s: %.3fx (rounds %.3f .. %.3f); goal: %s\n", ours.name.c_str(),
              theirs.name.c_str(), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), goal);
}

}  // namespace bench

#endif
