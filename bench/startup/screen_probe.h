/*
 * Looking at an X screen from outside, as fast as the server hands it over (MIT-SHM): how
 * much of it shows the fake camera's picture, and whether anything at all is drawn yet.
 */
#ifndef BENCH_STARTUP_SCREEN_PROBE_H
#define BENCH_STARTUP_SCREEN_PROBE_H

#include <memory>
#include <string>

namespace bench {

struct ScreenLook {
  // Points of a grid over the screen that show the fake camera's picture (its blue, with red
  // and green moving away from it), and points that are not the empty screen's black.
  int picture = 0;
  int drawn = 0;
};

class ScreenProbe {
 public:
  // Connects to the display; ok() is false when it cannot.
  explicit ScreenProbe(const std::string& display);
  ~ScreenProbe();
  ScreenProbe(const ScreenProbe&) = delete;
  ScreenProbe& operator=(const ScreenProbe&) = delete;

  bool ok() const;
  ScreenLook look();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace bench

#endif
