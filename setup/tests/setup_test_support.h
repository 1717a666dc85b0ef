/*
 * A fresh machine of either mode with the installer's application object, a distribution
 * medium in C:\DISK, and the loop that starts the installer through its own start-up and runs
 * it until its frame closes.
 */
#ifndef SETUP_TESTS_SETUP_TEST_SUPPORT_H
#define SETUP_TESTS_SETUP_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/setup_app.h"
#include "w32/advapi.h"
#include "w32test/fresh_machine.h"

namespace setup_test {

class SetupTest : public ::testing::TestWithParam<std::string> {
 protected:
  SetupTest();
  ~SetupTest() override;
  bool win2000() const { return GetParam() == "win2000"; }
  // The copy list's sources in C:\DISK (plain files: the expansion has tests of its own), of
  // sizes that add up to the bar's total.
  void make_distribution(const std::string& folder = "C:\\DISK");
  // Starts the program through its own start-up, as the installer from m_szSourceDir or, with
  // m_bUninstall set, as the uninstaller's second stage for the folder m_lpCmdLine names, and
  // runs it until its frame closes.
  void run_frame();
  // Whether the frame of the last run was visible at any moment.
  bool frame_ever_shown() const { return frame_ever_shown_; }
  bool exists(const std::string& platform_path) const;
  // The drivers folder: SYSTEM32\Drivers in both modes (98 adds "32" to its SYSTEM).
  std::string drivers() const { return "C:\\WINDOWS\\SYSTEM32\\Drivers"; }

  w32test::FreshMachine machine_;
  CSetupApp app_;
  std::filesystem::path home_;

 private:
  std::string exe_name_;
  bool frame_ever_shown_ = false;
};

// Registry helpers.
void set_sz(HKEY root, const std::string& key, const char* name, const std::string& value);
std::string get_sz(HKEY root, const std::string& key, const char* name);
bool has_key(HKEY root, const std::string& key);
bool has_value(HKEY root, const std::string& key, const char* name);

// Text of a message box (its longest static text).
std::string box_text(HWND box);

inline std::string ModeName(const ::testing::TestParamInfo<std::string>& p) {
  return p.param;
}

}  // namespace setup_test

#endif
