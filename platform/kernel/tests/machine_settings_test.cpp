/*
 * machine.ini values the platform cannot use: each is named once on standard error, with where
 * it came from and the value taken instead, and the machine runs on that value.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "w32/machine.h"
#include "w32/resources.h"
#include "w32test/fresh_machine.h"

namespace {

using MachineSettingsTest = w32test::MachineTest;

TEST_F(MachineSettingsTest, UnusableValuesAreNamedOnceWithTheValueTaken) {
  struct Case {
    const char* key;
    const char* value;
    std::string (*read)();
    const char* taken;
    const char* said;
  };
  const Case cases[] = {
      {"screen", "1x1", [] { return std::to_string(w32::machine::screen_width()); }, "1024",
       "machine.ini: screen = 1x1 is out of range (640x480 to 16384x16384); using 1024x768"},
      {"screen", "big", [] { return std::to_string(w32::machine::screen_height()); }, "768",
       "machine.ini: screen = big is not WIDTHxHEIGHT; using 1024x768"},
      {"version", "win95", [] { return std::to_string(static_cast<int>(w32::machine::version())); },
       "2", "machine.ini: version = win95 is not win98, winme or win2000; using win2000"},
      {"capture", "webcam", [] { return w32::machine::capture_device(); }, "none",
       "machine.ini: capture = webcam is not auto, testcam, none or a /dev/video device; using "
       "none"},
      {"language", "xx", [] { return std::to_string(GetUserDefaultLangID()); }, "1033",
       "the machine's language \"xx\" is not one of the platform's; using English"},
  };
  for (const Case& c : cases) {
    w32::machine::set_setting("machine", c.key, c.value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.read(), c.taken) << c.key;
    c.read();  // asked again: not said again
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find(c.said), said.rfind(c.said)) << "said twice: " << said;
  }
  // Good values are taken silently; an environment override is named as such.
  w32::machine::set_setting("machine", "screen", "800x600");
  setenv("W32_VERSION", "nt4", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(w32::machine::screen_width(), 800);
  EXPECT_EQ(w32::machine::version(), w32::machine::Version::Win2000);
  const std::string said = testing::internal::GetCapturedStderr();
  unsetenv("W32_VERSION");
  EXPECT_EQ(said.find("screen"), std::string::npos) << said;
  EXPECT_NE(said.find("W32_VERSION=nt4 is not win98, winme or win2000; using win2000"),
            std::string::npos)
      << said;
}

}  // namespace

// A process that has run out of file descriptors cannot read machine.ini for a while; its
// settings must not fall back to the defaults meanwhile (with the tone input set, "auto" would
// reach for a sound card that is not there), and a setting written then must not wipe the rest.
TEST_F(MachineSettingsTest, AnUnreadableMachineIniKeepsTheSettingsReadBefore) {
  w32::machine::set_setting("machine", "audio", "tone");
  ASSERT_EQ(w32::machine::audio_input(), "tone");
  ASSERT_EQ(w32::machine::capture_device(), "testcam");

  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  std::vector<int> held;
  {
    rlimit low = saved;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
  }
  w32::machine::set_setting("machine", "language", "de");  // cannot be saved now
  const std::string audio = w32::machine::audio_input(), capture = w32::machine::capture_device();
  const std::string language = w32::machine::language();
  for (int fd : held) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(audio, "tone");
  EXPECT_EQ(capture, "testcam");
  EXPECT_EQ(language, "de");
  // Once the file can be read again, it still holds every setting.
  w32::machine::set_setting("machine", "screen", "800x600");
  EXPECT_EQ(w32::machine::audio_input(), "tone");
  EXPECT_EQ(w32::machine::capture_device(), "testcam");
  EXPECT_EQ(w32::machine::screen_width(), 800);
}
