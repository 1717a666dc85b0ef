/*
 * Desktop entries as a desktop reads them; see desktop_entry.h.
 */
#include "w32test/desktop_entry.h"

#include <fstream>

namespace w32test {

// Reads the key=value lines of a desktop entry into a map and splits an Exec value into program
// arguments. The two functions are used one after the other, the second on a value found by the
// first.
std::map<std::string, std::string> read_desktop_entry(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::map<std::string, std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

std::vector<std::string> exec_arguments(const std::string& value) {
  std::string s;
  // Escapes are undone over the whole value before quotes are looked at, so a quoted a\\$b becomes
  // a\$b here and a$b in the loop below.
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char n = value[++i];
      s += n == 's' ? ' ' : n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
    } else {
      s += value[i];
    }
  }
  std::vector<std::string> args;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::string arg;
    if (s[i] == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size() &&
            std::string("\"`$\\").find(s[i + 1]) != std::string::npos)
          ++i;
        arg += s[i];
      }
      ++i;
    } else {
      while (i < s.size() && s[i] != ' ') arg += s[i++];
    }
    std::string out;
    for (size_t k = 0; k < arg.size(); ++k) {
      // "%%" becomes one "%"; a code such as "%f" stays as written.
      if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
      out += arg[k];
    }
    args.push_back(out);
  }
  return args;
}

}  // namespace w32test
