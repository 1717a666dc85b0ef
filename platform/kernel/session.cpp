/*
 * The session's end and the privilege it needs: ExitWindowsEx, OpenProcessToken,
 * LookupPrivilegeValueA, AdjustTokenPrivileges; see w32/session.h.
 *
 * Privileges follow the emulated platform. On 2000 the process token holds SeShutdownPrivilege
 * disabled, and a restart or shut-down request fails with ERROR_PRIVILEGE_NOT_HELD until it is
 * enabled; logging off needs nothing. On 98 and Me there are no tokens (the token calls fail
 * with ERROR_CALL_NOT_IMPLEMENTED) and every request is granted.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "kernel/handles.h"
#include "kernel/ini_document.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/session.h"

namespace {

struct Privilege {
  const char* name;
  DWORD luid;
  bool held;  // held by the user's token (enabled or not)
};

// The platform's privilege numbers. The machine's user holds the ones an ordinary desktop user
// holds; the others are known names that AdjustTokenPrivileges reports as not assigned.
const Privilege kPrivileges[] = {
    {"SeCreateTokenPrivilege", 2, false},     {"SeLockMemoryPrivilege", 4, false},
    {"SeIncreaseQuotaPrivilege", 5, false},   {"SeSecurityPrivilege", 8, false},
    {"SeTakeOwnershipPrivilege", 9, false},   {"SeLoadDriverPrivilege", 10, false},
    {"SeSystemtimePrivilege", 12, false},     {"SeBackupPrivilege", 17, false},
    {"SeRestorePrivilege", 18, false},        {"SeShutdownPrivilege", 19, true},
    {"SeDebugPrivilege", 20, false},          {"SeChangeNotifyPrivilege", 23, true},
    {"SeRemoteShutdownPrivilege", 24, false}, {"SeUndockPrivilege", 25, true},
};
constexpr DWORD kShutdownLuid = 19;

struct State {
  std::mutex mu;
  uint64_t enabled = 0;  // bit n: privilege with LUID n enabled on the process token
  std::vector<UINT> requests;
  std::vector<void (*)(UINT)> listeners;
};

State& state() {
  static State* s = [] {
    auto* st = new State;
    // A test's fresh machine stands for a fresh boot: no requests, privileges as logged on.
    w32::machine::add_reopen_listener([] {
      State& x = state();
      std::lock_guard<std::mutex> g(x.mu);
      x.enabled = 0;
      x.requests.clear();
    });
    return st;
  }();
  return *s;
}

const Privilege* privilege_by_luid(const LUID& l) {
  if (l.HighPart != 0) return nullptr;
  for (const auto& p : kPrivileges)
    if (p.luid == l.LowPart) return &p;
  return nullptr;
}

bool has_tokens() {
  return w32::machine::version() == w32::machine::Version::Win2000;
}

class Token : public w32::kernel::Object {
 public:
  explicit Token(DWORD access) : access_(access) {}
  w32::kernel::ObjectKind kind() const override { return w32::kernel::ObjectKind::Token; }
  DWORD access() const { return access_; }

 private:
  DWORD access_;
};

void append_log(UINT flags) {
  std::string line = "ExitWindowsEx flags=0x" + [&] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", flags);
    return std::string(hex);
  }();
  const char* what = (flags & EWX_REBOOT)     ? "reboot"
                     : (flags & EWX_POWEROFF) ? "poweroff"
                     : (flags & EWX_SHUTDOWN) ? "shutdown"
                                              : "logoff";
  line += std::string(" ") + what + (flags & EWX_FORCE ? " force" : "") +
          " pid=" + std::to_string(getpid()) + "\n";
  // O_APPEND keeps whole lines when several processes of the machine write at once.
  auto log = w32::machine::root() / "session.log";
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  ssize_t n = write(fd, line.data(), line.size());
  (void)n;
  close(fd);
}

void mark_ended(UINT flags) {
  auto mark = w32::machine::root() / "session.end";
  int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  char text[32];
  int n = std::snprintf(text, sizeof text, "flags=0x%08X\n", flags);
  ssize_t w = write(fd, text, static_cast<size_t>(n));
  (void)w;
  close(fd);
}

}  // namespace

namespace w32::session {

std::vector<UINT> end_requests() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  return s.requests;
}

void add_end_listener(void (*listener)(UINT)) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  if (std::find(s.listeners.begin(), s.listeners.end(), listener) == s.listeners.end())
    s.listeners.push_back(listener);
}

void remove_end_listener(void (*listener)(UINT)) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), listener),
                    s.listeners.end());
}

bool ended() {
  std::error_code ec;
  return std::filesystem::exists(w32::machine::root() / "session.end", ec);
}

void begin() {
  std::error_code ec;
  std::filesystem::remove(w32::machine::root() / "session.end", ec);
}

}  // namespace w32::session

BOOL ExitWindowsEx(UINT flags, DWORD) {
  State& s = state();
  std::vector<void (*)(UINT)> listeners;
  {
    std::lock_guard<std::mutex> g(s.mu);
    bool needs_privilege = (flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) != 0;
    if (needs_privilege && has_tokens() && !(s.enabled & (1ull << kShutdownLuid))) {
      SetLastError(ERROR_PRIVILEGE_NOT_HELD);
      return FALSE;
    }
    s.requests.push_back(flags);
    listeners = s.listeners;
  }
  append_log(flags);
  mark_ended(flags);
  for (auto* l : listeners) l(flags);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
  if (!has_tokens()) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (!token) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  // Only this process's own token can be changed here; another process's is its own business.
  if (process != w32::kernel::current_process_handle()) {
    auto obj = w32::kernel::lookup(process);
    SetLastError(obj && obj->kind() == w32::kernel::ObjectKind::Process ? ERROR_ACCESS_DENIED
                                                                        : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *token = w32::kernel::add(std::make_shared<Token>(access));
  return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
  if (!has_tokens()) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (system && *system) {
    SetLastError(ERROR_BAD_NETPATH);  // the machine has no network neighbours
    return FALSE;
  }
  if (!name || !luid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const auto& p : kPrivileges) {
    if (w32::iequals(p.name, name)) {
      luid->LowPart = p.luid;
      luid->HighPart = 0;
      return TRUE;
    }
  }
  SetLastError(ERROR_NO_SUCH_PRIVILEGE);
  return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state,
                           DWORD buffer_length, PTOKEN_PRIVILEGES previous, PDWORD return_length) {
  if (!has_tokens()) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  auto t = w32::kernel::lookup_as<Token>(token);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(t->access() & TOKEN_ADJUST_PRIVILEGES) || (previous && !(t->access() & TOKEN_QUERY))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!disable_all && !new_state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  // The changes to make, as (privilege, enable) pairs; privileges the token lacks are skipped.
  std::vector<std::pair<DWORD, bool>> changes;
  bool all_assigned = true;
  if (disable_all) {
    for (const auto& p : kPrivileges)
      if (p.held) changes.emplace_back(p.luid, false);
  } else {
    for (DWORD i = 0; i < new_state->PrivilegeCount; ++i) {
      const Privilege* p = privilege_by_luid(new_state->Privileges[i].Luid);
      if (!p || !p->held) {
        all_assigned = false;
        continue;
      }
      DWORD a = new_state->Privileges[i].Attributes;
      changes.emplace_back(p->luid, (a & SE_PRIVILEGE_ENABLED) && !(a & SE_PRIVILEGE_REMOVED));
    }
  }
  // The previous state lists the privileges whose state changes.
  std::vector<std::pair<DWORD, bool>> before;
  for (const auto& c : changes) {
    bool was = (s.enabled >> c.first) & 1;
    if (was != c.second) before.emplace_back(c.first, was);
  }
  if (previous) {
    DWORD need =
        static_cast<DWORD>(offsetof(TOKEN_PRIVILEGES, Privileges) +
                           sizeof(LUID_AND_ATTRIBUTES) * std::max<size_t>(1, before.size()));
    if (return_length) *return_length = need;
    if (buffer_length < need) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    previous->PrivilegeCount = static_cast<DWORD>(before.size());
    // The caller sized the buffer for before.size() entries (checked above).
    LUID_AND_ATTRIBUTES* out = previous->Privileges;
    for (size_t i = 0; i < before.size(); ++i) {
      out[i].Luid.LowPart = before[i].first;
      out[i].Luid.HighPart = 0;
      out[i].Attributes = before[i].second ? SE_PRIVILEGE_ENABLED : 0;
    }
  } else if (return_length) {
    *return_length = 0;
  }
  for (const auto& c : changes) {
    if (c.second) {
      s.enabled |= 1ull << c.first;
    } else {
      s.enabled &= ~(1ull << c.first);
    }
  }
  // Success with some privileges not held is still TRUE; the caller learns it from the error.
  SetLastError(all_assigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}
