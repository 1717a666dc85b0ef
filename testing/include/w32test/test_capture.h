/*
 * A recording of the test camera made the way a program makes one: a capture window on
 * driver 0 writing an AVI file (uncompressed RGB, with the tone as 16-bit PCM when asked)
 * while the virtual clock moves. Tests of whatever reads capture files start from it.
 */
#ifndef W32TEST_TEST_CAPTURE_H
#define W32TEST_TEST_CAPTURE_H

#include <string>

namespace w32test {

struct CaptureRequest {
  int width = 320;
  int height = 240;
  int fps = 15;
  int seconds = 2;
  bool audio = true;  // 44100 Hz 16-bit stereo
};

// Records into a platform path (its folder must exist); true when the file was written.
bool record_test_capture(const std::string& platform_path, const CaptureRequest& request = {});

}  // namespace w32test

#endif
