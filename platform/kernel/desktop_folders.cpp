/*
 * The desktop's folders for what a user makes, found as the desktop's own programs find them:
 * xdg-user-dirs keeps each one as a shell assignment in user-dirs.dirs ("$HOME/Pictures", or an
 * absolute path), and a folder it does not name has its English default under the home folder.
 */
#include <fstream>
#include <string>

#include "kernel/ini_document.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace w32::machine {
namespace {

fs::path home() {
  const char* h = std::getenv("HOME");
  return fs::path(h && *h ? h : "/tmp");
}

fs::path config_home() {
  const char* c = std::getenv("XDG_CONFIG_HOME");
  return c && *c == '/' ? fs::path(c) : home() / ".config";
}

// The value of one assignment of user-dirs.dirs: quoted, with $HOME at its start only, as
// xdg-user-dirs writes it and the desktop's libraries read it.
std::optional<fs::path> dirs_value(std::string v) {
  v = trim(v);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  std::string out;
  if (v.rfind("$HOME", 0) == 0) {
    out = home().string();
    v.erase(0, 5);
  } else if (v.empty() || v[0] != '/') {
    return std::nullopt;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) ++i;
    out += v[i];
  }
  return fs::path(out).lexically_normal();
}

std::optional<fs::path> user_dirs_entry(const std::string& key) {
  std::ifstream in(config_home() / "user-dirs.dirs");
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos || trim(t.substr(0, eq)) != key) continue;
    if (auto v = dirs_value(t.substr(eq + 1))) found = v;  // the last assignment holds
  }
  return found;
}

}  // namespace

UserFiles user_files() {
  std::string v = setting("machine", "files", "xdg");
  if (v.empty() || iequals(v, "xdg")) return UserFiles::Desktop;
  if (iequals(v, "program")) return UserFiles::Program;
  report_setting("files", v, "xdg", "is not xdg or program");
  return UserFiles::Desktop;
}

fs::path desktop_folder(DesktopFolder which) {
  switch (which) {
    case DesktopFolder::Home:
      return home();
    case DesktopFolder::Pictures:
      return user_dirs_entry("XDG_PICTURES_DIR").value_or(home() / "Pictures");
    case DesktopFolder::Videos:
      return user_dirs_entry("XDG_VIDEOS_DIR").value_or(home() / "Videos");
  }
  return home();
}

}  // namespace w32::machine
