/*
 * An X server of the test's own, for tests of the SDL2 host: started on a free display number,
 * ended with the test, and its screen grabbed as a PNG through ffmpeg's x11grab.
 */
#ifndef W32TEST_XVFB_H
#define W32TEST_XVFB_H

#include <filesystem>
#include <string>

namespace w32test {

class Xvfb {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 1024;

  // Whether Xvfb and ffmpeg were found when the tests were built.
  static bool available();

  // Starts a server on the first free display at or above first_display.
  explicit Xvfb(int first_display = 90);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return pid_ != 0; }
  const std::string& display() const { return display_; }
  // The server's process (a test may end it under its programs).
  int pid() const { return pid_; }
  // Writes the whole screen to a PNG file; false when ffmpeg could not.
  bool grab(const std::filesystem::path& png) const;

 private:
  int pid_ = 0;
  std::string display_;
};

}  // namespace w32test

#endif
