/*
 * A fresh machine for each test: a temporary machine directory, the virtual clock, and none of
 * the developer's environment overrides, so that nothing a test does touches the developer's
 * home and no test depends on another.
 */
#ifndef W32TEST_FRESH_MACHINE_H
#define W32TEST_FRESH_MACHINE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace w32test {

class FreshMachine {
 public:
  // version: "win98", "winme" or "win2000"; capture and audio as in machine.ini.
  explicit FreshMachine(const std::string& version = "win2000",
                        const std::string& capture = "testcam", const std::string& audio = "tone");
  ~FreshMachine();
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The host path of a platform path on this machine (drive C: only).
  std::filesystem::path host(const std::string& platform_path) const;
  // Writes a host file with the given bytes, creating its folders.
  void write_file(const std::string& platform_path, const std::string& bytes) const;
  std::string read_file(const std::string& platform_path) const;

 private:
  std::filesystem::path root_;
};

// A test fixture holding a fresh win2000 machine with the test camera and the tone.
class MachineTest : public ::testing::Test {
 protected:
  FreshMachine machine_;
};

}  // namespace w32test

#endif
