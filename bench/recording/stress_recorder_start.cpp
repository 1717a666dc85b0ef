/*
 * Starts and stops of the recorder in a row, as a user clicking the capture button over and
 * over, on the test camera and the tone: every start must succeed. Prints how many of the
 * cycles failed and with which error, and exits 1 when any did.
 *
 * The capture window is made anew every tenth cycle, since a window that just held a capture
 * and a fresh one reach the recorder's start in different states.
 *
 *   stress_recorder_start [cycles (300)] [work folder]
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "camera_window.h"
#include "grabwin/grabwin.h"
#include "reelrec/reelrec.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32test/responders.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(HWND box) {
  char buf[256] = {};
  GetWindowTextA(GetDlgItem(box, 0xFFFF), buf, sizeof buf);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 300;
  fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "stress_recorder";
  fs::remove_all(work);
  fs::create_directories(work);
  setenv("W32_DISPLAY", "headless", 1);
  w32::clock::use_virtual(true);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "capture", "testcam");
  w32::machine::set_setting("machine", "audio", "tone");
  const std::string mpg = w32::path::from_host(work / "stress.mpg");

  // A failed start shows its error's name in a box: it is counted and answered.
  std::map<std::string, int> errors;
  w32test::Responders responders;
  responders.when(
      "#32770", "Error Message",
      [&](HWND box) {
        ++errors[text_of(box)];
        w32test::click_button(box, IDOK);
      },
      0);
  int failed = 0;
  std::unique_ptr<CameraWindow> cam;
  for (int i = 0; i < cycles; ++i) {
    if (i % 10 == 0) {
      cam.reset();
      cam = std::make_unique<CameraWindow>();
    }
    if (quorra_mpeg1_recorder_start(cam->capture, 320, 240, 1250000, 1, mpg.c_str()) != 1) ++failed;
    quorra_mpeg1_recorder_stop();
  }
  cam.reset();
  std::printf("%d of %d starts failed\n", failed, cycles);
  for (const auto& [name, n] : errors) std::printf("  %s: %d\n", name.c_str(), n);
  return failed ? 1 : 0;
}
