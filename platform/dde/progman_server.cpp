/*
 * The built-in program manager: parses execute strings ("[CreateGroup (name)][AddItem (...)]")
 * and keeps the machine's program groups. A group is a folder under the machine's Start Menu
 * Programs folder holding one freedesktop desktop entry per item; an item starts the machine's
 * program through the platform's launcher, so it runs in this machine whatever started it.
 *
 * The program manager adds items to the group created or named last; a group that already
 * exists is kept and made current, as CreateGroup does on the platform.
 */
#include <cctype>
#include <fstream>
#include <mutex>
#include <string>

#include "dde/desktop_entries.h"
#include "w32/ddeml.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace w32::dde {
namespace {

std::mutex g_mu;
std::string g_current_group;

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

struct Command {
  std::string name;
  std::vector<std::string> args;
};

// Splits "[Name (args)][Name2 (args)]" into commands; false when malformed. A quoted argument
// may hold brackets, parentheses and commas.
bool parse(const std::string& text, std::vector<Command>& out) {
  size_t i = 0;
  while (true) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return true;
    if (text[i] != '[') return false;
    ++i;
    size_t name_start = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])))) ++i;
    Command c;
    c.name = text.substr(name_start, i - name_start);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '(') {
      ++i;
      size_t args_start = i;
      bool quoted = false;
      while (i < text.size() && (quoted || text[i] != ')')) {
        if (text[i] == '"') quoted = !quoted;
        ++i;
      }
      if (i >= text.size()) return false;
      c.args = split_arguments(text.substr(args_start, i - args_start));
      ++i;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] != ']' || c.name.empty()) return false;
    ++i;
    out.push_back(std::move(c));
  }
}

bool run(const Command& c) {
  auto is = [&](const char* n) { return _stricmp(c.name.c_str(), n) == 0; };
  if (is("CreateGroup") || is("ShowGroup")) {
    if (c.args.empty()) return false;
    std::string group = unquote(c.args[0]);
    if (is("CreateGroup") && !create_group(group)) return false;
    g_current_group = group;
    return true;
  }
  if (is("AddItem")) {
    if (c.args.empty() || g_current_group.empty()) return false;
    std::string command = c.args[0];
    std::string caption = c.args.size() > 1 ? unquote(c.args[1]) : std::string();
    if (caption.empty()) {
      // The program's file name without extension, as the program manager names an item.
      std::string p = unquote(command);
      size_t cut = p.find_last_of('\\');
      caption = cut == std::string::npos ? p : p.substr(cut + 1);
      caption = caption.substr(0, caption.rfind('.'));
    }
    return add_item(g_current_group, command, caption);
  }
  if (is("DeleteGroup")) {
    if (c.args.empty()) return false;
    std::string group = unquote(c.args[0]);
    if (_stricmp(group.c_str(), g_current_group.c_str()) == 0) g_current_group.clear();
    return delete_group(group);
  }
  return false;
}

}  // namespace

std::vector<std::string> split_arguments(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char ch : list) {
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      out.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += ch;
  }
  if (!trim(cur).empty() || !out.empty()) out.push_back(trim(cur));
  return out;
}

bool progman_execute(const std::string& commands) {
  std::vector<Command> parsed;
  if (!parse(commands, parsed)) return false;
  std::lock_guard<std::mutex> g(g_mu);
  for (const Command& c : parsed)
    if (!run(c)) return false;
  return true;
}

}  // namespace w32::dde
