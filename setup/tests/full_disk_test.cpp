/*
 * Installing onto a nearly full drive C: (the small-disk stand-in of the test helpers, and a
 * real tmpfs where the test may mount one): every write of the install that fails is told with
 * the copy's messages and buttons, Abort ends the install without "Setup Complete", and nothing
 * half-written stays under any name.
 */
#include <set>

#include "copy/copy_list.h"
#include "registration/still_image_registration.h"
#include "setup_test_support.h"
#include "w32/machine.h"
#include "w32/prsht.h"
#include "w32test/full_disk.h"
#include "w32test/responders.h"
#include "w32test/small_disk.h"
#include "w32test/ui_input.h"

namespace {

namespace fs = std::filesystem;
using namespace setup_test;
using w32test::click_button;

class FullDiskTest : public SetupTest {
 protected:
  struct Run {
    std::vector<std::string> boxes;
    bool completed = false;
  };
  // Runs the install with `free` bytes left on C:, answering every message box with `answer`.
  Run install(unsigned long long free, int answer) {
    Run run;
    w32test::Responders r;
    r.when("#32770", "Welcome", [](HWND sheet) {
      for (int i = 0; i < 3; ++i) click_button(sheet, ID_WIZNEXT), w32test::pump_ui(sheet);
    });
    r.when(
        "#32770", "Setup",
        [&run, answer](HWND box) {
          run.boxes.push_back(box_text(box));
          click_button(box, answer);
        },
        0);
    r.when("#32770", "Setup Complete", [&run](HWND sheet) {
      run.completed = true;
      click_button(PropSheet_GetCurrentPageHwnd(sheet), 1009);
      click_button(sheet, ID_WIZFINISH);
    });
    w32test::FullDisk disk(machine_.host("C:\\"), free);
    run_frame();
    return run;
  }
  // Files on C: that are half-written or temporary: empty entries, ".new", ".tmp<pid>",
  // VIFxxxx.TMP.
  std::set<std::string> leftovers() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(machine_.host("C:\\"))) {
      if (!e.is_regular_file()) continue;
      const std::string name = e.path().filename().string();
      const bool temporary = name.find(".tmp") != std::string::npos ||
                             name.find(".new") != std::string::npos ||
                             (name.rfind("VIF", 0) == 0 && e.path().extension() == ".TMP");
      if (temporary || (e.path().extension() == ".desktop" && e.file_size() == 0)) out.insert(name);
    }
    return out;
  }
  fs::path group() const {
    return machine_.host(w32::machine::programs_menu_directory() + "\\Skivra-USB 300");
  }
};

TEST_P(FullDiskTest, AFullDiskStopsTheCopyAtItsFirstFile) {
  make_distribution();
  Run run = install(0, IDABORT);
  EXPECT_EQ(run.boxes, std::vector<std::string>{"Out of disk space."});
  EXPECT_FALSE(run.completed);
  EXPECT_FALSE(exists("C:\\Skivra-USB 300\\UNINSTAL.EXE"));
  EXPECT_TRUE(leftovers().empty()) << *leftovers().begin();
}

TEST_P(FullDiskTest, WhatDoesNotFitAfterTheCopyIsToldAndLeavesNothingHalfWritten) {
  // Room for the copied files, not for the platform's files the group's entries start.
  make_distribution();
  struct Case {
    int answer;
    bool completed;
  } cases[] = {{IDIGNORE, true}, {IDABORT, false}};
  for (const Case& c : cases) {
    Run run = install(setup::kTotalSourceBytes + 200000, c.answer);
    ASSERT_FALSE(run.boxes.empty()) << "the group's entries did not fit";
    for (const std::string& b : run.boxes) EXPECT_EQ(b, "Out of disk space.");
    EXPECT_EQ(run.completed, c.completed) << "answered " << c.answer;
    EXPECT_TRUE(exists("C:\\Skivra-USB 300\\grabwin.dll")) << "the copy fitted";
    EXPECT_TRUE(leftovers().empty()) << *leftovers().begin();
    EXPECT_FALSE(fs::exists(group() / "Skivra-USB 300.desktop"));
    EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN") &&
                 !c.completed)
        << "no registration after Abort";
  }
}

TEST_P(FullDiskTest, ARegistrationThatDoesNotFitIsToldAndRetried) {
  std::vector<std::string> boxes;
  w32test::Responders r;
  r.when(
      "#32770", "Setup",
      [&](HWND box) {
        boxes.push_back(box_text(box));
        click_button(box, boxes.size() == 1 ? IDRETRY : IDABORT);
      },
      0);
  {
    // The whole machine full, the registry in use already (as the removal before the copy
    // uses it) and the Windows folder's ini files.
    has_key(HKEY_LOCAL_MACHINE, "SOFTWARE");
    w32test::FullDisk disk(machine_.root(), 0);
    EXPECT_FALSE(setup::RegisterStillImageDevice());
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"Out of disk space.", "Out of disk space."}));
  EXPECT_TRUE(leftovers().empty()) << *leftovers().begin();
  boxes.clear();
  EXPECT_TRUE(setup::RegisterStillImageDevice()) << "with room again";
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(get_sz(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN", "Group"),
            "Base");
}

// The same on a real small file system, where the test may mount one (as root).
TEST_P(FullDiskTest, OnARealSmallFileSystemWhatDoesNotFitIsToldAndLeavesNothing) {
  // Drive C: on a tmpfs of 4 MB: the medium and the copied files fit, the platform's library
  // for the group's entries does not.
  const fs::path small = machine_.root() / "small_c";
  w32test::SmallDisk disk(small, 4 << 20);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  w32::machine::set_setting("drives", "C", small.string());
  ASSERT_TRUE(exists("C:\\WINDOWS"));
  make_distribution();
  Run run;
  w32test::Responders r;
  r.when("#32770", "Welcome", [](HWND sheet) {
    for (int i = 0; i < 3; ++i) click_button(sheet, ID_WIZNEXT), w32test::pump_ui(sheet);
  });
  r.when(
      "#32770", "Setup",
      [&run](HWND box) {
        run.boxes.push_back(box_text(box));
        click_button(box, IDIGNORE);
      },
      0);
  r.when("#32770", "Setup Complete", [&run](HWND sheet) {
    run.completed = true;
    click_button(PropSheet_GetCurrentPageHwnd(sheet), 1009);
    click_button(sheet, ID_WIZFINISH);
  });
  run_frame();
  ASSERT_FALSE(run.boxes.empty());
  for (const std::string& b : run.boxes) EXPECT_EQ(b, "Out of disk space.");
  EXPECT_TRUE(exists("C:\\Skivra-USB 300\\grabwin.dll"));
  EXPECT_TRUE(leftovers().empty()) << *leftovers().begin();
  EXPECT_FALSE(fs::exists(group() / "Skivra-USB 300.desktop"));
  w32::machine::set_setting("drives", "C", "drive_c");
}

INSTANTIATE_TEST_SUITE_P(Modes, FullDiskTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
