/*
 * The capture tests' helpers; see capture_test_support.h.
 */
#include "capture_test_support.h"

#include "stills_test_support.h"

#include <chrono>
#include <cstdio>

#include "capture/app_folder.h"
#include "w32/kernel.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"

namespace lumora_test {

// Gives the capture tests a folder for the program's files, scripted answers to its dialogs, and
// ways to wait for and probe its recordings. The answers are handlers that run later, while a
// command has a dialog open, and leave what they saw in offered_ and boxes_. Commands are sent
// synchronously, and run_until then moves the clock until the wanted state is reached.
void CaptureTest::SetUp() {
  ASSERT_TRUE(CreateDirectoryA("C:\\Lumora", nullptr));
  SetApplicationFolderForTests(kAppFolder);
}

void CaptureTest::TearDown() {
  LumoraTest::TearDown();
  SetApplicationFolderForTests("");
}

void CaptureTest::answer_save(w32test::Responders& r, const std::string& typed) {
  // The typed name is captured by value because the handler runs after this call has returned.
  r.when("#32770", "Save As", [this, typed](HWND d) {
    char text[MAX_PATH] = {};
    GetDlgItemTextA(d, 1152 /* edt1 */, text, sizeof text);
    offered_ = text;
    if (typed.empty()) {
      w32test::click_button(d, IDCANCEL);
      return;
    }
    SetDlgItemTextA(d, 1152, typed.c_str());
    w32test::click_button(d, IDOK);
  });
}

void CaptureTest::answer_boxes(w32test::Responders& r, int button, const std::string& caption) {
  r.when(
      "#32770", caption,
      [this, button](HWND box) {
        boxes_.push_back(box_text(box));
        w32test::click_button(box, button);
      },
      0);
}

void CaptureTest::command(UINT id) {
  frame()->SendMessage(WM_COMMAND, id, 0);
  w32::wm::pump();
}

bool CaptureTest::run_until(const std::function<bool()>& done, uint64_t step_ms) {
  // The limit is 60 seconds of real time, however far the loop has advanced the program's clock.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    w32::wm::advance(step_ms);
    w32::wm::wait_message_for(1);
    w32::wm::pump();
  }
  return true;
}

std::string CaptureTest::host(const std::string& platform_path) const {
  return machine_.host(platform_path).string();
}

std::string run_command(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string probe_streams(const std::string& host_file) {
  // The -count_frames option makes ffprobe read the streams through, which fills nb_read_frames.
  // The path stands in single quotes, so it must not contain one.
  return run_command(std::string(FFPROBE_PATH) +
                     " -v error -count_frames -show_entries "
                     "stream=codec_type,codec_name,nb_read_frames,r_frame_rate,duration "
                     "-of default=noprint_wrappers=1 '" +
                     host_file + "'");
}

}  // namespace lumora_test
