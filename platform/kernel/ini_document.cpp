/*
 * Line-preserving ini documents; see ini_document.h.
 */
#include "kernel/ini_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>

namespace w32 {

// Compares byte by byte after a length check, so a character encoded in several bytes matches only
// if tolower folds each byte alike.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above
    // 0x7F.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// For blank input b runs up to e and the second loop stops at once, which gives an empty string.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Every input line becomes one Line tagged with the section in force; lines before the first
// header get an empty section. A final newline adds no extra line, because pos then equals
// text.size().
IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  std::string current;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string raw(text.substr(pos, end - pos));
    // text() ends every line with CR LF, so a CR kept here would be doubled on saving.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    pos = end + 1;
    Line line;
    line.raw = raw;
    std::string t = trim(raw);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      // For "[ab] x" close is 3 and two characters are taken, giving "ab"; without a closing
      // bracket the rest of the line is the name.
      current = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      line.is_header = true;
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
      // Only the first '=' splits: "a=b=c" is key "a" with value "b=c". A line without one keeps
      // an empty key, so lookups pass over it while raw preserves it.
      size_t eq = t.find('=');
      if (eq != std::string::npos) {
        line.key = trim(t.substr(0, eq));
        line.value = trim(t.substr(eq + 1));
      }
    }
    line.section = current;
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

IniDocument IniDocument::load(const std::filesystem::path& file) {
  return try_load(file).value_or(IniDocument{});
}

// Read with the system's calls: every platform program reads machine.ini as it starts, and a
// stream would set up its locale twice over for a file of a few hundred bytes.
std::optional<IniDocument> IniDocument::try_load(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return parse(text);
}

// The first match in file order wins, also when a section's header is repeated further down. The
// index holds only until lines_ changes.
int IniDocument::find_key(std::string_view section, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (!l.is_header && !l.key.empty() && iequals(l.section, section) && iequals(l.key, key))
      return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  int i = find_key(section, key);
  if (i < 0) return std::nullopt;
  return lines_[i].value;
}

std::vector<std::string> IniDocument::sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (!l.is_header) continue;
    bool seen = false;
    for (const auto& s : out) seen = seen || iequals(s, l.section);
    if (!seen) out.push_back(l.section);
  }
  return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.is_header || l.key.empty() || !iequals(l.section, section)) continue;
    bool seen = false;
    for (const auto& k : out) seen = seen || iequals(k, l.key);
    if (!seen) out.push_back(l.key);
  }
  return out;
}

// Only headers count, so a section without keys exists, while keys above the first header do not
// make one.
bool IniDocument::has_section(std::string_view section) const {
  for (const Line& l : lines_)
    if (l.is_header && iequals(l.section, section)) return true;
  return false;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  Line line;
  line.raw = std::string(key) + "=" + std::string(value);
  line.section = std::string(section);
  line.key = std::string(key);
  line.value = std::string(value);
  int i = find_key(section, key);
  if (i >= 0) {
    // The file's spelling of key and section stays; of duplicate keys only the first, the one
    // get() returns, is rewritten.
    line.key = lines_[i].key;
    line.raw = line.key + "=" + std::string(value);
    line.section = lines_[i].section;
    lines_[i] = std::move(line);
    return;
  }
  // Insert after the last non-blank line of the section's first occurrence.
  int header = -1;
  for (size_t j = 0; j < lines_.size(); ++j) {
    if (lines_[j].is_header && iequals(lines_[j].section, section)) {
      header = static_cast<int>(j);
      break;
    }
  }
  if (header < 0) {
    if (!lines_.empty() && !trim(lines_.back().raw).empty()) lines_.push_back(Line{});
    Line h;
    h.raw = "[" + std::string(section) + "]";
    h.section = std::string(section);
    h.is_header = true;
    lines_.push_back(h);
    lines_.push_back(std::move(line));
    return;
  }
  line.section = lines_[header].section;
  // With the header at 3, a key at 4 and a blank line at 5, insert ends as 5, so the new key goes
  // above the blank line.
  size_t insert = header + 1;
  for (size_t j = header + 1; j < lines_.size() && !lines_[j].is_header; ++j) {
    if (!trim(lines_[j].raw).empty()) insert = j + 1;
  }
  lines_.insert(lines_.begin() + insert, std::move(line));
}

void IniDocument::remove_key(std::string_view section, std::string_view key) {
  int i;
  while ((i = find_key(section, key)) >= 0) lines_.erase(lines_.begin() + i);
}

void IniDocument::remove_section(std::string_view section) {
  std::vector<Line> kept;
  for (auto& l : lines_)
    if (!iequals(l.section, section) || (l.section.empty() && !l.is_header))
      kept.push_back(std::move(l));
  lines_ = std::move(kept);
}

std::string IniDocument::text(LineEnd end) const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.raw;
    out += end == LineEnd::Lf ? "\n" : "\r\n";
  }
  return out;
}

bool IniDocument::save(const std::filesystem::path& file, LineEnd end) const {
  // Written beside the file and renamed over it, so the file is always whole. A failing write
  // (a full disk) leaves nothing behind, and errno says why.
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(getpid());
  int err = 0;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    errno = 0;
    out << text(end);
    out.flush();
    if (!out) err = errno ? errno : EIO;
    if (!err) {
      out.close();
      if (!out) err = errno ? errno : EIO;
    }
  }
  std::error_code ec;
  if (!err) {
    std::filesystem::rename(tmp, file, ec);
    if (ec) err = ec.value();
  }
  if (err) {
    std::filesystem::remove(tmp, ec);
    errno = err;
    return false;
  }
  return true;
}

}  // namespace w32
