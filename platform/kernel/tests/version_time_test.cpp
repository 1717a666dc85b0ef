/*
 * The emulated platform's version words, the start-up rules the programs apply to them, and
 * the clocks on the virtual clock.
 */
#include <gtest/gtest.h>

#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32test/fresh_machine.h"

namespace {

// The application's rule: 0 for the Windows 98 and Me platforms, 1 otherwise.
int nt_flag(DWORD v) {
  DWORD minor = (v >> 8) & 0xFF, top = v >> 24;
  return ((minor == 10 && top != 5) || (minor == 90 && top == 0xC0)) ? 0 : 1;
}
// The installer's rule: 98 mode only for minor version 10 with a top byte other than 5.
int win2000_mode(DWORD v) {
  return (((v >> 8) & 0xFF) == 10 && (v >> 24) != 5) ? 0 : 1;
}

TEST(VersionTest, EachPlatformReportsItsWordsAndTheStartUpRulesTellThemApart) {
  struct Case {
    const char* version;
    DWORD word;
    DWORD major, minor, platform;
    int nt, installer_2000;
  } cases[] = {
      {"win98", 0xC0000A04u, 4, 10, VER_PLATFORM_WIN32_WINDOWS, 0, 0},
      {"winme", 0xC0005A04u, 4, 90, VER_PLATFORM_WIN32_WINDOWS, 0, 1},
      {"win2000", 0x08930005u, 5, 0, VER_PLATFORM_WIN32_NT, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    w32test::FreshMachine machine(c.version);
    DWORD v = GetVersion();
    EXPECT_EQ(v, c.word);
    EXPECT_EQ(nt_flag(v), c.nt);
    EXPECT_EQ(win2000_mode(v), c.installer_2000);
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, c.major);
    EXPECT_EQ(info.dwMinorVersion, c.minor);
    EXPECT_EQ(info.dwPlatformId, c.platform);
    EXPECT_EQ(info.dwMajorVersion, LOBYTE(LOWORD(v)));
    EXPECT_EQ(info.dwMinorVersion, HIBYTE(LOWORD(v)));
  }
  OSVERSIONINFOA small{};
  small.dwOSVersionInfoSize = 8;
  EXPECT_FALSE(GetVersionExA(&small));
}

TEST(TimeTest, TheClocksFollowTheVirtualClock) {
  w32test::FreshMachine machine;
  DWORD t0 = GetTickCount();
  EXPECT_EQ(timeGetTime(), t0);
  LONGLONG f = 0, c0 = 0, c1 = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  ASSERT_TRUE(QueryPerformanceCounter(&c0));
  SYSTEMTIME s0{}, s1{};
  GetSystemTime(&s0);
  Sleep(90061001);  // 1 day, 1 hour, 1 minute, 1 second and 1 ms of virtual time
  EXPECT_EQ(GetTickCount() - t0, 90061001u);
  ASSERT_TRUE(QueryPerformanceCounter(&c1));
  EXPECT_EQ((c1 - c0) * 1000 / f, 90061001);
  GetLocalTime(&s1);
  EXPECT_EQ(s0.wYear, 2001);
  EXPECT_EQ(s0.wMonth, 6);
  EXPECT_EQ(s0.wDay, 15);
  EXPECT_EQ(s0.wDayOfWeek, 5);
  EXPECT_EQ(s1.wDay, s0.wDay + 1);
  EXPECT_EQ(s1.wDayOfWeek, 6);
  EXPECT_EQ(s1.wHour, s0.wHour + 1);
  EXPECT_EQ(s1.wMinute, s0.wMinute + 1);
  EXPECT_EQ((s1.wSecond * 1000 + s1.wMilliseconds) - (s0.wSecond * 1000 + s0.wMilliseconds), 1001);
}

}  // namespace
