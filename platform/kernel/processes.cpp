/*
 * Processes: WinExec and CreateProcessA for the machine's programs, their exit codes,
 * ExitProcess and GetCommandLineA.
 *
 * The machine's programs are host executables stored in the machine (the installer copies them
 * there under their platform names, "UNINSTAL.EXE"). A program named without a folder is
 * looked for as the platform looks for it: the calling program's folder, the current folder,
 * the system folder(s), the Windows folder and the folders of PATH, a name without an extension
 * tried with ".EXE" and then bare, names matched case-insensitively.
 *
 * A child learns what the platform would have told it through its environment: W32_ROOT (the
 * machine), W32_CMDLINE (the command line exactly as the caller gave it, which its
 * GetCommandLineA returns) and W32_SHOW (the show flag). Everything else of the environment,
 * W32_CLOCK included, passes through as it is: a test's virtual clock is not forced on a child.
 *
 * Each child has a host thread that waits for it to end and then signals its process object,
 * so the process handle is waitable like a thread's and no child is left a zombie.
 *
 * A program that starts itself again with WinExec (its own file) is restarted in place: once
 * the running program has ended (its exit, when nothing of the old process is needed any
 * more: settings written, files closed, the registry folded back), the new image replaces it
 * (execve), keeping the process id, the parent and the terminal, so Ctrl+C and the shell's
 * wait still reach it. Only the standard streams pass to the new image.
 */
#include <spawn.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/handles.h"
#include "kernel/host_files.h"
#include "w32/kernel.h"
#include "w32/machine.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// ---- the process object ----

class Process : public w32::kernel::Object {
 public:
  explicit Process(pid_t pid) : pid_(pid) {}
  w32::kernel::ObjectKind kind() const override { return w32::kernel::ObjectKind::Process; }
  bool waitable() const override { return true; }
  bool signalled() const override { return ended_; }
  pid_t pid() const { return pid_; }

  // With wait_mutex() held.
  bool ended() const { return ended_; }
  DWORD exit_code() const { return exit_code_; }

  // Runs on the process's own host thread until the child ends.
  void reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    DWORD code = WIFEXITED(status)     ? static_cast<DWORD>(WEXITSTATUS(status))
                 : WIFSIGNALED(status) ? 0xC0000000u | static_cast<DWORD>(WTERMSIG(status))
                                       : 0;
    {
      std::lock_guard<std::mutex> g(w32::kernel::wait_mutex());
      exit_code_ = code;
      ended_ = true;
    }
    w32::kernel::wait_cv().notify_all();
  }

 private:
  pid_t pid_;
  bool ended_ = false;
  DWORD exit_code_ = STILL_ACTIVE;
};

// The child's main thread, as PROCESS_INFORMATION hands it out: ends with the process.
class ProcessThread : public w32::kernel::Object {
 public:
  explicit ProcessThread(std::shared_ptr<Process> p) : process_(std::move(p)) {}
  w32::kernel::ObjectKind kind() const override { return w32::kernel::ObjectKind::Thread; }
  bool waitable() const override { return true; }
  bool signalled() const override { return process_->signalled(); }

 private:
  std::shared_ptr<Process> process_;
};

// ---- finding the program ----

struct Program {
  fs::path host;
  std::string error_kind;  // empty when found
};

// The program name at the start of a command line and the rest after it.
void split_command(const std::string& cmd, std::string& program, std::string& rest) {
  size_t i = 0;
  while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t')) ++i;
  if (i < cmd.size() && cmd[i] == '"') {
    size_t close = cmd.find('"', i + 1);
    program = cmd.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    i = close == std::string::npos ? cmd.size() : close + 1;
  } else {
    size_t end = cmd.find_first_of(" \t", i);
    if (end == std::string::npos) end = cmd.size();
    program = cmd.substr(i, end - i);
    i = end;
  }
  while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t')) ++i;
  rest = cmd.substr(i);
}

std::string folder_of(const std::string& platform_path) {
  size_t cut = platform_path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : platform_path.substr(0, cut);
}

std::string own_program_path() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

// The folders of the machine's PATH (';'-separated platform paths; entries that are not
// paths of the machine are passed over).
std::vector<std::string> path_folders() {
  std::vector<std::string> out;
  const char* env = std::getenv("PATH");
  if (!env) return out;
  std::string all(env);
  size_t from = 0;
  while (from <= all.size()) {
    size_t end = all.find(';', from);
    if (end == std::string::npos) end = all.size();
    std::string d = all.substr(from, end - from);
    if (d.size() >= 2 && d[1] == ':') out.push_back(d);
    from = end + 1;
  }
  return out;
}

// The host file of a program, or the platform's error: ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when a folder given with the name does not exist. A name without an
// extension is tried with ".EXE" first and then as it is, since the machine's own programs
// are host executables whose files carry no extension.
DWORD find_program(const std::string& name, bool add_extension, bool search, fs::path& host) {
  size_t cut = name.find_last_of("\\/");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  std::vector<std::string> names = {name};
  if (add_extension && last.find('.') == std::string::npos) names = {name + ".EXE", name};
  bool has_folder = name.find_first_of("\\/:") != std::string::npos;
  std::vector<std::string> dirs;
  if (has_folder || !search) {
    dirs.push_back("");
  } else {
    dirs = {folder_of(own_program_path()), w32::path::current_directory(),
            w32::machine::system_directory()};
    if (w32::machine::version() == w32::machine::Version::Win2000)
      dirs.push_back(w32::machine::windows_directory() + "\\SYSTEM");  // the 16-bit one
    dirs.push_back(w32::machine::windows_directory());
    for (auto& d : path_folders()) dirs.push_back(std::move(d));
  }
  DWORD missing = ERROR_FILE_NOT_FOUND;
  for (const auto& d : dirs) {
    if (search && !has_folder && d.empty()) continue;
    for (const auto& n : names) {
      std::string c = d.empty() ? n : d + "\\" + n;
      fs::path h;
      DWORD err = 0;
      if (!w32::path::to_host(c, h, &err)) {
        if (has_folder) return err;
        continue;
      }
      std::error_code ec;
      if (fs::is_regular_file(h, ec)) {
        host = h;
        return 0;
      }
      if ((has_folder || !search) && !fs::is_directory(h.parent_path(), ec))
        missing = ERROR_PATH_NOT_FOUND;
    }
  }
  return missing;
}

bool is_host_executable(const fs::path& host) {
  std::ifstream in(host, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in.gcount() == 4 && std::memcmp(magic,
                                         "\x7f"
                                         "ELF",
                                         4) == 0;
}

// ---- starting it ----

// The arguments a C main() of the child gets: the command line split the platform's way
// (blanks separate, quotes group, backslashes before a quote escape it).
std::vector<std::string> split_arguments(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
      if (s[i] == '\\') {
        size_t n = 0;
        while (i < s.size() && s[i] == '\\') ++n, ++i;
        if (i < s.size() && s[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (s[i] == '"') {
        quoted = !quoted;
        ++i;
      } else {
        arg += s[i++];
      }
    }
    out.push_back(arg);
  }
  return out;
}

std::vector<std::string> child_environment(const char* block, const std::string& cmdline,
                                           UINT show) {
  std::vector<std::string> env;
  std::string library_path;
  auto keep = [&](const char* e) {
    for (const char* name : {"W32_ROOT=", "W32_CMDLINE=", "W32_SHOW="})
      if (std::strncmp(e, name, std::strlen(name)) == 0) return;
    if (std::strncmp(e, "LD_LIBRARY_PATH=", 16) == 0) {
      library_path = e + 16;
      return;
    }
    env.emplace_back(e);
  };
  if (block) {
    for (const char* e = block; *e; e += std::strlen(e) + 1) keep(e);
  } else {
    for (char** e = environ; *e; ++e) keep(*e);
  }
  env.push_back("W32_ROOT=" + w32::machine::root().string());
  env.push_back("W32_CMDLINE=" + cmdline);
  env.push_back("W32_SHOW=" + std::to_string(show));
  // The machine's programs find the platform library in the machine's system folder.
  fs::path platform = w32::machine::platform_folder();
  // Once at the front, however often a program is started from a started one.
  if (!platform.empty() && library_path != platform.string() &&
      library_path.rfind(platform.string() + ":", 0) != 0)
    library_path = platform.string() + (library_path.empty() ? "" : ":" + library_path);
  if (!library_path.empty()) env.push_back("LD_LIBRARY_PATH=" + library_path);
  return env;
}

// Starts the program; returns the process object or sets the last error.
std::shared_ptr<Process> start(const fs::path& program, const std::string& cmdline, UINT show,
                               const char* env_block, const char* directory) {
  fs::path cwd;
  std::string dir = directory ? std::string(directory) : w32::path::current_directory();
  if (!w32::path::to_host(dir, cwd) || !fs::is_directory(cwd)) {
    SetLastError(directory ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  std::string program_part, rest;
  split_command(cmdline, program_part, rest);
  std::vector<std::string> args = {program.string()};
  for (auto& a : split_arguments(rest)) args.push_back(std::move(a));
  std::vector<std::string> env = child_environment(env_block, cmdline, show);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A program copied into the machine by plain file writes has no exec bit; on the platform
  // every program file runs, so the bit follows the read permission.
  struct stat st {};
  if (stat(program.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) == 0)
    chmod(program.c_str(), st.st_mode | ((st.st_mode & 0444) >> 2));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    SetLastError(err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : w32::kernel::error_for(err, program));
    return nullptr;
  }
  auto proc = std::make_shared<Process>(pid);
  std::thread([proc] { proc->reap(); }).detach();
  return proc;
}

// ---- a program starting itself again ----

struct Restart {
  fs::path program;
  fs::path cwd;
  std::vector<std::string> args;
  std::vector<std::string> env;
};

std::mutex g_restart_mutex;
std::optional<Restart> g_restart;

bool is_running_program(const fs::path& host) {
  std::error_code ec;
  return fs::equivalent(host, "/proc/self/exe", ec);
}

void restart_in_place() {
  std::optional<Restart> r;
  {
    std::lock_guard<std::mutex> g(g_restart_mutex);
    r.swap(g_restart);
  }
  if (!r) return;
  std::vector<char*> argv, envp;
  for (auto& a : r->args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : r->env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::fflush(nullptr);
  // Whatever the old image still had open goes with it; the standard streams stay.
  syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
  if (chdir(r->cwd.c_str()) != 0) return;
  execve(r->program.c_str(), argv.data(), envp.data());
  // A program that cannot be run again simply ends, as it was about to.
}

// Registered as the library loads, before anything of the program's own: at exit it runs
// after every other handler the program and the platform registered since.
const bool g_restart_registered = std::atexit(&restart_in_place) == 0;

// Arms the restart of the running program with the command line; it happens at the exit.
bool arm_restart(const fs::path& program, const std::string& cmdline, UINT show) {
  fs::path cwd;
  if (!g_restart_registered || !w32::path::to_host(w32::path::current_directory(), cwd) ||
      !fs::is_directory(cwd))
    return false;
  Restart r;
  r.program = program;
  r.cwd = cwd;
  std::string program_part, rest;
  split_command(cmdline, program_part, rest);
  r.args = {program.string()};
  for (auto& a : split_arguments(rest)) r.args.push_back(std::move(a));
  r.env = child_environment(nullptr, cmdline, show);
  std::lock_guard<std::mutex> g(g_restart_mutex);
  g_restart = std::move(r);
  return true;
}

}  // namespace

UINT WinExec(LPCSTR cmdline, UINT show) {
  if (!cmdline) return ERROR_FILE_NOT_FOUND;
  std::string program, rest;
  split_command(cmdline, program, rest);
  if (program.empty()) return ERROR_FILE_NOT_FOUND;
  fs::path host;
  if (DWORD err = find_program(program, true, true, host)) return err;
  if (!is_host_executable(host)) return ERROR_BAD_FORMAT;
  if (is_running_program(host)) return arm_restart(host, cmdline, show) ? 33 : ERROR_FILE_NOT_FOUND;
  if (!start(host, cmdline, show, nullptr, nullptr)) {
    DWORD err = GetLastError();
    return err == ERROR_BAD_EXE_FORMAT ? ERROR_BAD_FORMAT : err ? err : ERROR_FILE_NOT_FOUND;
  }
  return 33;  // anything above 31 means started
}

BOOL CreateProcessA(LPCSTR application, LPSTR cmdline, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                    LPPROCESS_INFORMATION info) {
  if (!application && !cmdline) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string command = cmdline ? cmdline : application;
  fs::path host;
  // A named application is not searched for (a bare name is the current folder's); else the
  // command line's first word is searched for like WinExec's.
  DWORD err;
  if (application) {
    err = find_program(application, true, false, host);
  } else {
    std::string program, rest;
    split_command(command, program, rest);
    err = program.empty() ? ERROR_FILE_NOT_FOUND : find_program(program, true, true, host);
  }
  if (err) {
    SetLastError(err);
    return FALSE;
  }
  if (!is_host_executable(host)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return FALSE;
  }
  UINT show = 10;  // SW_SHOWDEFAULT
  if (startup && (startup->dwFlags & STARTF_USESHOWWINDOW)) show = startup->wShowWindow;
  auto proc = start(host, command, show, static_cast<const char*>(environment), directory);
  if (!proc) return FALSE;
  if (info) {
    info->hProcess = w32::kernel::add(proc);
    info->hThread = w32::kernel::add(std::make_shared<ProcessThread>(proc));
    info->dwProcessId = static_cast<DWORD>(proc->pid());
    info->dwThreadId = static_cast<DWORD>(proc->pid());  // a host main thread's id is its pid
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE h, LPDWORD code) {
  if (!code) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (h == w32::kernel::current_process_handle()) {
    *code = STILL_ACTIVE;
    return TRUE;
  }
  auto proc = w32::kernel::lookup_as<Process>(h);
  if (!proc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(w32::kernel::wait_mutex());
  *code = proc->ended() ? proc->exit_code() : STILL_ACTIVE;
  return TRUE;
}

void ExitProcess(UINT code) {
  std::fflush(nullptr);
  std::exit(static_cast<int>(code));
}

LPSTR GetCommandLineA(void) {
  // Built once: callers keep the pointer for the life of the process.
  static std::string* line = [] {
    if (const char* c = std::getenv("W32_CMDLINE")) return new std::string(c);
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (size_t pos = 0; pos < raw.size();) {
      size_t end = raw.find('\0', pos);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(pos, end - pos));
      pos = end + 1;
    }
    auto* out = new std::string;
    // The program as the platform names it, then the arguments, quoted where they need it.
    std::string self = own_program_path();
    if (!self.empty() && !args.empty()) args[0] = self;
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) *out += ' ';
      const std::string& a = args[i];
      bool quote = a.empty() || a.find_first_of(" \t") != std::string::npos;
      *out += quote ? "\"" + a + "\"" : a;
    }
    return out;
  }();
  return line->data();
}
