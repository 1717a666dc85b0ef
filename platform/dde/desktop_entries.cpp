/*
 * Desktop entries of the program manager's groups; see desktop_entries.h.
 *
 * An item's Exec line runs the platform's launcher from the machine's system folder with the
 * machine, the item's working folder and its platform command line, each one argument quoted
 * by the desktop entry rules: a folder name with blanks, quotes, commas, parentheses or % gets
 * to the launcher exactly as the program manager was given it. A program that names itself in
 * its version block gets its icon, its menu categories and its windows' class, so the desktop
 * shows the entry as the installed program's own and matches its windows to it.
 */
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "dde/desktop_entries.h"
#include "kernel/internal.h"
#include "w32/ddeml.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/winver.h"

namespace fs = std::filesystem;

namespace w32::dde {
namespace {

// A name usable as a file name on both systems.
std::string file_safe(const std::string& s) {
  // Separators become underscores and trailing dots and blanks go, so the result is never empty,
  // "." or "..": "A/B. " gives "A_B" and ".." gives "_".
  std::string out;
  for (char c : s) out += std::string("\\/:*?\"<>|").find(c) == std::string::npos ? c : '_';
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "_" : out;
}

// "My App 2" gives "my-app-2". The cast is needed because isalnum and tolower are undefined for
// negative char values.
std::string slug(const std::string& s) {
  std::string out;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    out += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '-';
  }
  return out;
}

// The string-level escapes of a desktop entry value.
std::string value_escape(const std::string& s) {
  // One pass over the input, so the backslashes added here are not escaped again.
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// Builds the path in the machine's own form and maps it to the host; false means that it has no
// host path.
bool group_folder(const std::string& group, fs::path& out) {
  return w32::path::to_host(w32::machine::programs_menu_directory() + "\\" + file_safe(group), out);
}

// Eight hex digits from the machine's root path, which keep equally named groups of different
// machines apart in the user's shared menu folders.
std::string machine_tag() {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%08zx",
                std::hash<std::string>{}(w32::machine::root().string()) & 0xFFFFFFFFu);
  return buf;
}

// A variable that is unset or not an absolute path is passed over in favour of the fallback under
// HOME, or under /tmp when HOME is unset or empty.
fs::path xdg(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v && *v == '/') return v;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / fallback;
}

// The name that ties a group's exported files together: create_group and add_item build file names
// from it and delete_group finds them by it, so all three must keep using the same form.
std::string export_prefix(const std::string& group) {
  return "w32-" + machine_tag() + "-" + slug(group);
}

// Written into each item and into the group's menu Include rule; this match is what puts the items
// in the submenu.
std::string category(const std::string& group) {
  return "X-W32-" + export_prefix(group);
}

// Written beside the file and renamed over it: an entry is whole or absent, never an empty
// file under a complete-looking name. A failure (a full disk) leaves nothing and is the last
// error.
bool write_text(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  temp += ".new";
  int err = 0;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      w32::kernel::set_error_for(errno ? errno : EACCES, temp);
      return false;
    }
    errno = 0;
    out << text;
    out.flush();
    if (out) out.close();
    if (!out) err = errno ? errno : EIO;
  }
  if (!err) {
    fs::rename(temp, file, ec);
    if (ec) err = ec.value();
  }
  if (err) {
    fs::remove(temp, ec);
    w32::kernel::set_error_for(err, file);
    return false;
  }
  return true;
}

// What a program of the machine tells the desktop about itself in its version block: its name
// (its icon in the desktop's theme and its windows' class) and, for a desktop application,
// the menu categories it belongs in.
struct ProgramFacts {
  std::string name;
  std::string categories;
};

ProgramFacts facts_of(const std::string& program) {
  ProgramFacts f;
  fs::path host;
  if (!w32::path::to_host(program, host)) return f;
  const std::vector<uint8_t> block = w32::version::find_block(host);
  for (char c : w32::version::block_string(block, "InternalName"))
    f.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Named with commas or semicolons; the entry lists them with semicolons.
  for (char c : w32::version::block_string(block, "DesktopCategories"))
    f.categories += c == ',' ? ';' : c;
  if (!f.categories.empty() && f.categories.back() != ';') f.categories += ';';
  return f;
}

// For "C:\My App\a.exe" /s the quoted part is returned without its quotes. Unquoted text ends at
// the first blank, and an unclosed quote takes everything after it.
std::string first_word(const std::string& command) {
  if (!command.empty() && command[0] == '"') {
    size_t close = command.find('"', 1);
    return command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return command.substr(0, command.find(' '));
}

}  // namespace

bool exports_to_desktop_menu() {
  return _stricmp(w32::machine::setting("machine", "desktop_menu", "").c_str(), "export") == 0;
}

// Two layers of escaping in a fixed order: first each argument is quoted, then the whole line is
// escaped as an entry value. One backslash thus becomes two and then four, $ ends up as two
// backslashes and $, and % is doubled so that it isn't read as a field code.
std::string desktop_exec(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += ' ';
    std::string quoted = "\"";
    for (char c : arg) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
      if (c == '%') quoted += '%';
      quoted += c;
    }
    quoted += '"';
    line += quoted;
  }
  return value_escape(line);
}

bool create_group(const std::string& group) {
  fs::path folder;
  if (!group_folder(group, folder)) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    w32::kernel::set_error_for(ec.value(), folder);
    return false;
  }
  if (exports_to_desktop_menu()) {
    std::string prefix = export_prefix(group);
    // The menu's two files: a failure of either fails the group.
    if (!write_text(
            xdg("XDG_DATA_HOME", ".local/share") / "desktop-directories" / (prefix + ".directory"),
            "[Desktop Entry]\nType=Directory\nName=" + value_escape(group) + "\n"))
      return false;
    return write_text(
        xdg("XDG_CONFIG_HOME", ".config") / "menus" / "applications-merged" / (prefix + ".menu"),
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
        "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
            prefix + "</Name>\n    <Directory>" + prefix +
            ".directory</Directory>\n    <Include><Category>" + category(group) +
            "</Category></Include>\n  </Menu>\n</Menu>\n");
  }
  return true;
}

bool add_item(const std::string& group, const std::string& command, const std::string& caption) {
  fs::path folder;
  if (!group_folder(group, folder)) return false;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  std::string program = first_word(command);
  size_t cut = program.find_last_of('\\');
  std::string workdir = cut == std::string::npos ? w32::path::current_directory()
                                                 : program.substr(0, cut == 2 ? 3 : cut);
  // An entry whose launcher could not be placed would start nothing.
  fs::path platform = w32::machine::platform_folder();
  if (platform.empty()) return false;
  fs::path launcher = platform / "w32run";
  const ProgramFacts facts = facts_of(program);
  const bool application = !facts.name.empty() && !facts.categories.empty();
  std::string entry =
      "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + value_escape(caption) + "\nExec=" +
      desktop_exec({launcher.string(), w32::machine::root().string(), workdir, command}) +
      "\nTerminal=false\nIcon=" +
      value_escape(application ? facts.name : std::string("application-x-executable")) +
      "\nCategories=" + value_escape(facts.categories) + category(group) + ";\n";
  if (!facts.name.empty()) entry += "StartupWMClass=" + value_escape(facts.name) + "\n";
  entry += "X-W32-Command=" + value_escape(command) + "\n";
  if (!write_text(folder / (file_safe(caption) + ".desktop"), entry)) return false;
  if (exports_to_desktop_menu() &&
      !write_text(xdg("XDG_DATA_HOME", ".local/share") / "applications" /
                      (export_prefix(group) + "-" + slug(caption) + ".desktop"),
                  entry))
    return false;
  return true;
}

bool delete_group(const std::string& group) {
  fs::path folder;
  if (!group_folder(group, folder)) return false;
  std::error_code ec;
  // Noted before the removal, because the return value tells whether the group's folder was there.
  bool existed = fs::is_directory(folder, ec);
  fs::remove_all(folder, ec);
  // The exported part goes whatever the setting says now: it may have been exported before.
  std::string prefix = export_prefix(group);
  fs::path apps = xdg("XDG_DATA_HOME", ".local/share") / "applications";
  // The applications folder may not exist if nothing was ever exported.
  if (fs::is_directory(apps, ec)) {
    for (const auto& e : fs::directory_iterator(apps, ec)) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix + "-", 0) == 0 && e.path().extension() == ".desktop")
        fs::remove(e.path(), ec);
    }
  }
  fs::remove(xdg("XDG_DATA_HOME", ".local/share") / "desktop-directories" / (prefix + ".directory"),
             ec);
  fs::remove(
      xdg("XDG_CONFIG_HOME", ".config") / "menus" / "applications-merged" / (prefix + ".menu"), ec);
  return existed;
}

}  // namespace w32::dde
