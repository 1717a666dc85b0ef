/*
 * What the capture tests share: the program started with its application folder in the test's
 * machine, the Save dialog answered with a typed name, message boxes collected, the clock run
 * until a condition holds, and ffprobe's view of a file.
 */
#ifndef LUMORA_TESTS_CAPTURE_TEST_SUPPORT_H
#define LUMORA_TESTS_CAPTURE_TEST_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "w32test/responders.h"

namespace lumora_test {

constexpr const char* kAppFolder = "C:\\Lumora\\";

class CaptureTest : public LumoraTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Answers the next Save dialog by typing the name and pressing OK (empty: Cancel); the name
  // the dialog offered is kept in offered_.
  void answer_save(w32test::Responders& r, const std::string& typed);
  // Answers every message box of that caption (empty: any) with the button, keeping its
  // text.
  void answer_boxes(w32test::Responders& r, int button,
                    const std::string& caption = "Kestrane Skivra-USB 300");
  void command(UINT id);
  // Moves the virtual clock in small steps until done() holds (false after a minute of real
  // time).
  bool run_until(const std::function<bool()>& done, uint64_t step_ms = 10);
  std::string host(const std::string& platform_path) const;

  std::string offered_;
  std::vector<std::string> boxes_;
};

// What a command printed on its standard output.
std::string run_command(const std::string& command);
// ffprobe's key=value lines for the streams of a file (codec_type, codec_name, nb_read_frames,
// r_frame_rate, duration, ...).
std::string probe_streams(const std::string& host_file);
// The text of a message box: box_text of stills_test_support.h.

}  // namespace lumora_test

#endif
