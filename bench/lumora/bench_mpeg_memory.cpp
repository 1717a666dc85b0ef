/*
 * What MPEG recordings in a row leave behind in lumora's process: the program started on the
 * virtual clock with the headless desktop, the test camera and the tone, then the capture
 * command asked for one-second MPEG recordings (the profile's time limit), each run until the
 * main window has its picture back, as a user recording clip after clip. After each round the
 * process's resident memory and the record window's child windows are read.
 *
 * Prints the resident size after the first recording, after every tenth and after the last,
 * and the growth per recording from the tenth to the last: the first ones are the warm-up
 * (the FIFOs' rings touched to their depth, the encoders' and the muxer's first allocations,
 * the allocator's arenas). No other program runs these recordings, so there is no peer; each
 * ten recordings after the warm-up are a round, and the growth per recording is also given as
 * the median over those rounds with its spread. Never fails.
 *
 *   bench_mpeg_memory [recordings (100)]
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/rounds.h"
#include "capture/app_folder.h"
#include "capture/mpeg_wnd.h"
#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"
#include "w32test/responders.h"

namespace {

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

int children_of(HWND parent) {
  int n = 0;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

void run(uint64_t ms) {
  for (uint64_t done = 0; done < ms; done += 10) {
    w32::wm::advance(10);
    w32::wm::wait_message_for(1);
    w32::wm::pump();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int recordings = argc > 1 ? std::atoi(argv[1]) : 100;
  const auto root = std::filesystem::temp_directory_path() / "w32-bench-mpeg-memory";
  std::filesystem::remove_all(root);
  setenv("W32_DISPLAY", "headless", 1);
  setenv("W32_CAPTURE", "testcam", 1);
  setenv("W32_AUDIO", "tone", 1);
  w32::clock::use_virtual(true);
  w32::machine::reopen(root);
  ::CreateDirectoryA("C:\\Lumora", nullptr);
  SetApplicationFolderForTests("C:\\Lumora\\");

  CPelionApp app;
  if (!app.InitInstance()) {
    std::printf("lumora did not start\n");
    return 0;
  }
  w32::wm::pump();
  run(20);
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  auto* mpeg = frame ? dynamic_cast<CMpegWnd*>(frame->m_pMpegWnd) : nullptr;
  if (!mpeg || !CaptureWindowExists()) {
    std::printf("the camera did not connect\n");
    return 0;
  }
  app.WriteProfileInt("Main", "EnableTimeLimit", 1);
  app.WriteProfileInt("Main", "TimeLimit", 1);

  w32test::Responders responders;
  // Every recording goes into the same file: the overwrite question is answered Yes.
  responders.when(
      "#32770", "Save As",
      [](HWND d) {
        ::SetDlgItemTextA(d, 1152, "round.mpg");
        ::SendMessageA(d, WM_COMMAND, IDOK, 0);
      },
      0);
  responders.when(
      "#32770", frame->ProductCaption(),
      [](HWND box) { ::SendMessageA(box, WM_COMMAND, IDYES, 0); }, 0);

  constexpr int kWarmUp = 10;
  long warm = 0, last = 0;
  bench::Series growth{"growth per recording, each ten after the warm-up", {}};
  for (int i = 1; i <= recordings; ++i) {
    frame->SendMessage(WM_COMMAND, ID_FULL_MOTION_CAPTURE, 0);
    w32::wm::pump();
    run(1000 + 500 + 50);
    if (mpeg->m_bRecording || !CaptureWindowExists()) {
      std::printf("recording %d did not end by its time limit\n", i);
      break;
    }
    const long rss = resident_kb();
    if (i == kWarmUp) warm = last = rss;
    if (i > kWarmUp && (i - kWarmUp) % 10 == 0) {
      growth.rounds.push_back(static_cast<double>(rss - last) / 10);
      last = rss;
    }
    if (i == 1 || i % 10 == 0 || i == recordings)
      std::printf("after %3d recordings: resident %7.1f MB, record window children %d\n", i,
                  rss / 1024.0, children_of(mpeg->m_hWnd));
    if (i == recordings && recordings > kWarmUp)
      std::printf("growth per recording from the %dth to the %dth: %.1f KB\n", kWarmUp, i,
                  static_cast<double>(rss - warm) / (recordings - kWarmUp));
  }
  if (!growth.rounds.empty()) {
    std::printf("no peer; goal: none set (a leak shows as growth in every round):\n");
    growth.print("KB");
  }
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  w32::wm::pump();
  std::filesystem::remove_all(root);
  return 0;
}
