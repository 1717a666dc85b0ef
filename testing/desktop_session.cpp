/*
 * A program run on an X server of the test's own and used through xdotool; see
 * desktop_session.h.
 */
#include "w32test/desktop_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <thread>

namespace w32test {

namespace {

// Runs programs on a private X server and uses and inspects them through command-line X tools. The
// constructor starts a window manager if one is named and waits for it; start launches a program
// and records its pid in started_, from which wait_exit and stop take it once it has ended. Input
// and window queries all go through x_tool, which builds a shell command and therefore quotes each
// argument. When ok() is false, start returns 0 and x_tool returns nothing.
bool found(const char* path) {
  return std::string(path).find("NOTFOUND") == std::string::npos;
}

std::string quoted(const std::string& s) {
  // Within single quotes the shell takes everything literally except the quote itself, so that one
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool DesktopSession::available() {
  return Xvfb::available() && found(W32TEST_XDOTOOL_PATH);
}

bool DesktopSession::has_window_manager(const std::string& name) {
  return std::system(("command -v " + quoted(name) + " >/dev/null 2>&1").c_str()) == 0;
}

DesktopSession::DesktopSession(int first_display, const std::string& window_manager)
    : x_(first_display) {
  if (!ok() || window_manager.empty()) return;
  std::string display_env = "DISPLAY=" + display();
  std::vector<char*> envp = {display_env.data()};
  // Declared outside the if because envp holds bare pointers: the string has to live until the
  // spawn call.
  std::string path_env;
  if (const char* path = getenv("PATH")) {
    path_env = std::string("PATH=") + path;
    envp.push_back(path_env.data());
  }
  envp.push_back(nullptr);
  std::string wm = window_manager;
  char* argv[] = {wm.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Standard error joins standard output, so the open of descriptor 1 has to come first in the
  // list.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawnp(&window_manager_, wm.c_str(), &actions, nullptr, argv, envp.data()) != 0)
    window_manager_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  // The manager is ready when it has claimed the screen (its supporting-window property).
  eventually([&] {
    auto out = x_tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    // xprop also prints a line when the property is missing, so the text is examined and not just
    // the success of the call.
    return out && out->find("window id") != std::string::npos;
  });
}

DesktopSession::~DesktopSession() {
  for (pid_t pid : started_) {
    if (kill(pid, 0) == 0) stop(pid, std::chrono::milliseconds(2000));
  }
  // The server object is a member and outlives this body, so the manager ends while its display
  // still exists. Waiting for it keeps it from staying behind as a zombie.
  if (window_manager_) {
    kill(window_manager_, SIGTERM);
    waitpid(window_manager_, nullptr, 0);
  }
}

pid_t DesktopSession::start(const std::string& exe, const std::filesystem::path& machine_root,
                            const std::vector<std::string>& extra_env,
                            const std::vector<std::string>& args,
                            const std::filesystem::path& output) {
  if (!ok()) return 0;
  // The environment is built from nothing, not inherited. HOME is the machine's folder too, which
  // keeps the program away from the settings of whoever runs the tests.
  std::vector<std::string> env = {"DISPLAY=" + display(), "W32_ROOT=" + machine_root.string(),
                                  "HOME=" + machine_root.string()};
  if (const char* path = getenv("PATH")) env.push_back(std::string("PATH=") + path);
  // A sanitizer build's settings (its leak suppressions, a host drawing in software) reach the
  // program as they reach the test.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "SDL_RENDER_DRIVER",
                           "SDL_FRAMEBUFFER_ACCELERATION"})
    if (const char* v = getenv(name)) env.push_back(std::string(name) + "=" + v);
  bool audio_given = false, files_given = false;
  for (const auto& e : extra_env) {
    // rfind with position 0 matches only at the start, so this asks whether the entry begins with
    // the name. A default is added only when the caller gave none, since a name listed twice would
    // leave it to the program's lookup which one counts.
    audio_given |= e.rfind("W32_AUDIO=", 0) == 0;
    files_given |= e.rfind("W32_FILES=", 0) == 0;
  }
  if (!audio_given) env.push_back("W32_AUDIO=none");
  // The program's files beside it, where the tests of each feature look for them.
  if (!files_given) env.push_back("W32_FILES=program");
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  // The pointers are taken only once env is complete: a later push_back could move the strings and
  // leave them dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_s = {exe};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    // Truncates an earlier log, then sends both output streams to the one file. With no output
    // path the program writes where the test itself writes.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // Unlike the window manager's start, this does not search PATH, so exe has to be a path.
  const int r = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return 0;
  started_.push_back(pid);
  return pid;
}

// Returns the raw waitpid status, so callers need WIFEXITED and WEXITSTATUS: on Linux, exit code 3
// arrives as 768. No value means either that the time ran out or that waitpid failed, as for a pid
// that is no child of the test. The process is polled before the deadline is checked, so a zero
// timeout still looks once.
std::optional<int> DesktopSession::wait_exit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      std::erase(started_, pid);
      return status;
    }
    if (r < 0) return std::nullopt;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int DesktopSession::stop(pid_t pid, std::chrono::milliseconds grace) {
  kill(pid, SIGTERM);
  if (auto status = wait_exit(pid, grace)) return *status;
  // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::erase(started_, pid);
  return status;
}

std::optional<std::string> DesktopSession::xdotool(const std::vector<std::string>& args) {
  return x_tool(W32TEST_XDOTOOL_PATH, args);
}

std::vector<unsigned long> DesktopSession::stacking() {
  std::vector<unsigned long> out;
  auto text = x_tool("xwininfo", {"-root", "-tree"});
  if (!text) return out;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    auto at = line.find("0x");
    // Takes the first hexadecimal number of each line as the window's id and passes over headings
    // and the root. The ids keep the order of xwininfo's tree, nested windows included.
    if (at == std::string::npos || line.find("(the root window)") != std::string::npos) continue;
    out.push_back(std::stoul(line.substr(at), nullptr, 16));
  }
  return out;
}

unsigned long DesktopSession::transient_for(unsigned long window) {
  auto text = x_tool("xprop", {"-id", std::to_string(window), "WM_TRANSIENT_FOR"});
  if (!text) return 0;
  auto at = text->find("0x");
  // 0 stands for a failed query as well as for a window without the property; no X window has that
  // id.
  return at == std::string::npos ? 0 : std::stoul(text->substr(at), nullptr, 16);
}

std::optional<std::string> DesktopSession::x_tool(const std::string& tool,
                                                  const std::vector<std::string>& args) {
  if (!ok()) return std::nullopt;
  std::string cmd = "DISPLAY=" + display() + " " + tool;
  for (const auto& a : args) cmd += " " + quoted(a);
  cmd += " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  std::array<char, 256> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // A tool that fails loses its output. xdotool's search also exits with an error when nothing
  // matches, so callers cannot tell "no such window" from a failed call.
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

unsigned long DesktopSession::find_window(const std::string& title,
                                          std::chrono::milliseconds timeout) {
  unsigned long id = 0;
  eventually(
      [&] {
        // xdotool takes the title as a regular expression matched anywhere in the name, so "Setup"
        // also finds "Setup Complete".
        auto out = xdotool({"search", "--onlyvisible", "--name", title});
        if (!out || out->empty()) return false;
        // One id stands on each line and stoul stops at the line end, so the first match is used.
        // If the time runs out, id is still 0.
        id = std::stoul(*out);
        return true;
      },
      timeout);
  return id;
}

std::vector<unsigned long> DesktopSession::find_windows(const std::string& title) {
  std::vector<unsigned long> out;
  // Asks once without waiting, so windows that are yet to appear are not in the result.
  auto found = xdotool({"search", "--onlyvisible", "--name", title});
  if (!found) return out;
  std::istringstream in(*found);
  unsigned long id;
  while (in >> id) out.push_back(id);
  return out;
}

std::optional<ScreenRect> DesktopSession::geometry(unsigned long window) {
  auto out = xdotool({"getwindowgeometry", "--shell", std::to_string(window)});
  if (!out) return std::nullopt;
  ScreenRect r;
  std::istringstream in(*out);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string k = line.substr(0, eq);
    // The shell form gives one NAME=value per line: "WIDTH=640" splits into WIDTH and 640. Names
    // not listed below are passed over.
    const int v = std::atoi(line.c_str() + eq + 1);
    if (k == "X") r.x = v;
    if (k == "Y") r.y = v;
    if (k == "WIDTH") r.width = v;
    if (k == "HEIGHT") r.height = v;
  }
  return r;
}

// A synchronous move to where the pointer already is waits for a motion that never comes.
bool DesktopSession::pointer_at(int screen_x, int screen_y) {
  auto where = xdotool({"getmouselocation", "--shell"});
  if (!where) return false;
  // The line end is part of the search text; without it, 12 would also match "X=120".
  return where->find("X=" + std::to_string(screen_x) + "\n") != std::string::npos &&
         where->find("Y=" + std::to_string(screen_y) + "\n") != std::string::npos;
}

bool DesktopSession::click(int screen_x, int screen_y, int button) {
  if (pointer_at(screen_x, screen_y)) return xdotool({"click", std::to_string(button)}).has_value();
  // One xdotool call does both, and --sync holds the click back until the pointer has moved.
  return xdotool({"mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y),
                  "click", std::to_string(button)})
      .has_value();
}

bool DesktopSession::double_click(int screen_x, int screen_y) {
  if (pointer_at(screen_x, screen_y))
    return xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).has_value();
  return xdotool({"mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y),
                  "click", "--repeat", "2", "--delay", "80", "1"})
      .has_value();
}

bool DesktopSession::key(const std::string& keys) {
  return xdotool({"key", keys}).has_value();
}

bool DesktopSession::type(const std::string& text) {
  return xdotool({"type", "--delay", "30", text}).has_value();
}

bool DesktopSession::eventually(const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout, std::chrono::milliseconds step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tried before the deadline is looked at, so it runs at least once even with
    // a zero timeout. This is real time, not the machine's virtual clock.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(step);
  }
}

}  // namespace w32test
