/*
 * The session's end: the shut-down privilege on 2000, none needed on 98, and what a granted
 * request does (recorded, listeners called, the end visible to the machine). No request here
 * reaches the host computer; that is the point of the design.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "w32/kernel.h"
#include "w32/session.h"
#include "w32test/fresh_machine.h"

namespace {

// A listener is a plain function with no context argument, so what it hears is kept in this one
// list for the whole process. That is why tests must clear it.
std::vector<UINT>& heard() {
  static std::vector<UINT> h;
  return h;
}
void listener(UINT flags) {
  heard().push_back(flags);
}

// The installer's restart: ask; on failure enable the privilege and ask again.
BOOL restart() {
  if (ExitWindowsEx(EWX_REBOOT, 0)) return TRUE;
  HANDLE token = nullptr;
  // On a platform without tokens this call fails, but there the request above has already been
  // granted.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
    return FALSE;
  TOKEN_PRIVILEGES tp{};
  LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid);
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // The result is not checked here, because the call can succeed without enabling anything. The
  // second request below gives the answer.
  AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
  // The privilege is enabled for the process, not for this handle, so it stays in force after the
  // close.
  CloseHandle(token);
  return ExitWindowsEx(EWX_REBOOT, 0);
}

// The listener is registered around each test and taken off again, so it never stays registered
// twice or hears requests from other fixtures.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard().clear();
    w32::session::add_end_listener(listener);
  }
  void TearDown() override { w32::session::remove_end_listener(listener); }
};

TEST_F(SessionTest, On2000ARestartNeedsTheShutdownPrivilegeEnabledFirst) {
  w32test::FreshMachine machine("win2000");
  EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
  // EWX_FORCE does not get round the missing privilege.
  EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0));
  // A refused request must leave no trace: the session goes on, no listener is called and nothing
  // is recorded.
  EXPECT_FALSE(w32::session::ended());
  EXPECT_TRUE(heard().empty());
  EXPECT_TRUE(w32::session::end_requests().empty());

  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  TOKEN_PRIVILEGES tp{};
  // The name is given in lower case on purpose, since privilege names are matched without regard
  // to case.
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "seshutdownprivilege", &tp.Privileges[0].Luid));
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  TOKEN_PRIVILEGES before{};
  DWORD len = 0;
  // The previous state is asked for as well, which shows that the privilege was held but disabled.
  ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &tp, sizeof before, &before, &len));
  // A TRUE result is not enough: the call also succeeds when the user lacks the privilege, and
  // only the last error tells the two apart.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(before.PrivilegeCount, 1u);
  EXPECT_EQ(before.Privileges[0].Attributes, 0u) << "it was disabled";

  ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
  EXPECT_TRUE(w32::session::ended());
  EXPECT_EQ(heard(), std::vector<UINT>{EWX_REBOOT});
  EXPECT_EQ(w32::session::end_requests(), std::vector<UINT>{EWX_REBOOT});
  std::ifstream log(machine.root() / "session.log");
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  // The compared text is exactly 38 characters long, including the last blank; whatever follows on
  // the line is left open.
  EXPECT_EQ(line.substr(0, 38), "ExitWindowsEx flags=0x00000002 reboot ");
  EXPECT_FALSE(std::getline(log, line)) << "one line per granted request";

  // Disabled again, the privilege no longer lets a request through.
  ASSERT_TRUE(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr));
  EXPECT_FALSE(ExitWindowsEx(EWX_POWEROFF, 0));
  EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0)) << "logging off needs no privilege";
  EXPECT_TRUE(CloseHandle(token));
}

TEST_F(SessionTest, PrivilegeCallsRefuseWhatTheTokenCannotDo) {
  w32test::FreshMachine machine("win2000");
  LUID luid{};
  EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeNoSuchPrivilege", &luid));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
  HANDLE query_only = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &query_only));
  TOKEN_PRIVILEGES tp{};
  // The LUID is valid, so the refusal below can only come from the handle, which was opened
  // without the right to adjust.
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid));
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  EXPECT_FALSE(AdjustTokenPrivileges(query_only, FALSE, &tp, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(query_only);

  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
  // Only the LUID changes; tp keeps its count of one and its enabled attribute from above.
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &tp.Privileges[0].Luid));
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED)) << "the user lacks it";
  EXPECT_FALSE(AdjustTokenPrivileges(nullptr, FALSE, &tp, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(token);
}

TEST_F(SessionTest, On98EveryRequestIsGrantedAndTheRestartSequenceEndsAtTheFirstCall) {
  for (const char* version : {"win98", "winme"}) {
    SCOPED_TRACE(version);
    // SetUp runs once per test, not per round, so the first version's request has to be cleared
    // here.
    heard().clear();
    w32test::FreshMachine machine(version);
    ASSERT_TRUE(restart());
    EXPECT_EQ(heard(), std::vector<UINT>{EWX_REBOOT});
    EXPECT_TRUE(w32::session::ended());
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
        << "this platform has no tokens";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
    // Beginning a new session clears the ended state that the granted restart left behind.
    w32::session::begin();
    EXPECT_FALSE(w32::session::ended());
  }
  w32test::FreshMachine machine("win2000");
  ASSERT_TRUE(restart()) << "the installer's sequence succeeds on its second request";
  // The sequence makes two requests, but the refused first one is not recorded, so a single entry
  // remains.
  EXPECT_EQ(w32::session::end_requests(), std::vector<UINT>{EWX_REBOOT});
}

}  // namespace
