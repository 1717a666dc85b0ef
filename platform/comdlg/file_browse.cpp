/*
 * Browsing for the file dialogs: reading the caller's OPENFILENAMEA (filter pairs, the initial
 * file and folder), the machine's drives, a folder's sub-folders and the files that match the
 * current type, and typed names made into full platform paths.
 *
 * The initial folder is the one in lpstrFile when it names one, else lpstrInitialDir when it
 * exists, else the current folder, as the platform chooses.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "comdlg/file_dialog.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "user/internal.h"

namespace w32::comdlg {
namespace {

// GetFullPathNameA answers 0 on failure and the size it needs when the buffer is too small; in
// both cases the path comes back as it was given.
std::string full_path(const std::string& p) {
  char buf[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(p.c_str(), sizeof buf, buf, nullptr);
  if (!n || n >= sizeof buf) return p;
  return buf;
}

bool less_nocase(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

// A folder that cannot be searched gives an empty list, not an error. The order is whatever the
// search yields, so subfolders() and files() sort afterwards.
std::vector<Entry> list_folder(const std::string& folder, bool hidden) {
  std::vector<Entry> out;
  WIN32_FIND_DATAA fd{};
  HANDLE h = FindFirstFileA(join_path(folder, "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::string n = fd.cFileName;
    // In a do-while, continue goes to the FindNextFileA test, so a skipped entry still moves the
    // search on.
    if (n == "." || n == "..") continue;
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !hidden) continue;
    out.push_back(Entry{n, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

// Walks pattern and name together and calls itself at a star, trying the rest of the pattern at
// one position of the name after another. "*.AVI" on "clip.avi" fails at "clip.avi", "lip.avi" and
// so on until ".avi" fits.
bool match_at(const char* p, const char* n) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      if (!p[1]) return true;
      for (const char* k = n; *k; ++k)
        if (match_at(p + 1, k)) return true;
      return match_at(p + 1, n + std::strlen(n));
    }
    // A question mark needs a character to stand for: "a?" does not match "a".
    if (!*n) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                         std::tolower(static_cast<unsigned char>(*n)))
      return false;
  }
  // The name must be used up as well, so "clip" does not match "clip.avi".
  return !*n;
}

}  // namespace

bool has_wildcards(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

// Takes a single pattern; files() splits a list such as "*.AVI;*.MPG" first. The special forms
// must come before match_at(), which would demand a real dot for "*.*".
bool wildcard_match(const std::string& pattern, const std::string& name) {
  // "*.*" is everything on the platform, names without an extension included.
  if (pattern == "*.*" || pattern == "*") return true;
  // "*." is the names without an extension.
  if (pattern == "*.") return name.find('.') == std::string::npos;
  return match_at(pattern.c_str(), name.c_str());
}

bool is_folder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit included, so a missing path must be
  // ruled out first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool file_exists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string join_path(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string parent_of(const std::string& path) {
  if (path.size() <= 3) return std::string();
  // The search starts before a trailing backslash: "C:\A\B\" finds the one at index 4 and gives
  // "C:\A".
  size_t slash = path.find_last_of('\\', path.back() == '\\' ? path.size() - 2 : std::string::npos);
  if (slash == std::string::npos) return std::string();
  // The root keeps its backslash, since "C:" alone would mean the drive's current folder.
  if (slash <= 2) return path.substr(0, 3);
  return path.substr(0, slash);
}

FileDialog::FileDialog(OPENFILENAMEA* o, bool s) : ofn(o), save(s) {}

// Appends to `filters` without clearing them, so it is meant to run once per object, before the
// dialog is shown. `err` is written only on failure.
bool FileDialog::prepare(DWORD* err) {
  if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAMEA) &&
               ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A)) {
    *err = CDERR_STRUCTSIZE;
    return false;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    *err = CDERR_INITIALIZATION;
    return false;
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    *err = CDERR_NOHOOK;
    return false;
  }
  // The filter text is pairs of zero-terminated strings, closed by an empty description. Each step
  // of size + 1 passes one string and its terminator.
  for (const char* p = ofn->lpstrFilter; p && *p;) {
    Filter f;
    f.description = p;
    p += f.description.size() + 1;
    f.patterns = p;
    p += f.patterns.size() + 1;
    filters.push_back(std::move(f));
  }
  // nFilterIndex counts from 1. With three filters, 0 becomes -1 and is clamped to 0, and 9
  // becomes 8 and is clamped to 2. An empty list is kept away from std::clamp, whose upper bound
  // would be below its lower one.
  int index = static_cast<int>(ofn->nFilterIndex) - 1;
  filter = filters.empty() ? 0 : std::clamp(index, 0, static_cast<int>(filters.size()) - 1);
  if (ofn->lpstrDefExt) default_ext = ofn->lpstrDefExt;

  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof cwd, cwd);
  saved_directory = cwd;

  // The length is bounded by nMaxFile, so a buffer without a terminator is not read past its end.
  std::string file(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  std::string from_file;
  if (has_wildcards(file)) {
    pattern = file;
    name = file;
  } else if (file.find_first_of("\\/:") != std::string::npos) {
    std::string full = full_path(file);
    size_t slash = full.find_last_of('\\');
    name = slash == std::string::npos ? full : full.substr(slash + 1);
    // For "C:\clip.avi" the backslash is at 2, which leaves "C:"; the line below makes it "C:\"
    // again.
    from_file =
        slash == std::string::npos ? std::string() : full.substr(0, std::max<size_t>(slash, 2));
    if (from_file.size() == 2) from_file += "\\";
  } else {
    name = file;
  }
  if (!from_file.empty() && is_folder(from_file))
    folder = from_file;
  else if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir &&
           is_folder(full_path(ofn->lpstrInitialDir)))
    folder = full_path(ofn->lpstrInitialDir);
  else
    folder = full_path(cwd);
  if (folder.size() == 2 && folder[1] == ':') folder += "\\";
  return true;
}

std::string FileDialog::title() const {
  if (ofn->lpstrTitle && *ofn->lpstrTitle) return ofn->lpstrTitle;
  return save ? w32::text::tr("Save As") : w32::text::tr("Open");
}

// A typed pattern wins over the chosen filter until it is cleared, as the file type box does.
std::string FileDialog::current_patterns() const {
  if (!pattern.empty()) return pattern;
  if (!filters.empty()) return filters[static_cast<size_t>(filter)].patterns;
  return "*.*";
}

std::vector<std::string> FileDialog::subfolders() const {
  std::vector<std::string> out;
  for (const Entry& e : list_folder(folder, (ofn->Flags & OFN_FORCESHOWHIDDEN) != 0))
    if (e.folder) out.push_back(e.name);
  std::sort(out.begin(), out.end(), less_nocase);
  return out;
}

std::vector<std::string> FileDialog::files() const {
  std::vector<std::string> patterns;
  std::string all = current_patterns();
  // For "*.AVI; *.MPG" the first piece ends at 5 and the next starts at 6. The last piece ends at
  // the size, which puts i one past it and ends the loop.
  for (size_t i = 0; i <= all.size();) {
    size_t end = all.find(';', i);
    if (end == std::string::npos) end = all.size();
    std::string p = all.substr(i, end - i);
    // A piece of spaces alone finds no other character, so the erase empties it and it is dropped.
    p.erase(0, p.find_first_not_of(' '));
    if (!p.empty()) patterns.push_back(p.substr(0, p.find_last_not_of(' ') + 1));
    i = end + 1;
  }
  std::vector<std::string> out;
  for (const Entry& e : list_folder(folder, (ofn->Flags & OFN_FORCESHOWHIDDEN) != 0)) {
    if (e.folder) continue;
    for (const std::string& p : patterns)
      if (wildcard_match(p, e.name)) {
        out.push_back(e.name);
        // A file that fits two patterns is still listed once.
        break;
      }
  }
  std::sort(out.begin(), out.end(), less_nocase);
  return out;
}

std::vector<char> FileDialog::drives() const {
  std::vector<char> out;
  // Bit 0 is drive A, so a mask of 12 (bits 2 and 3) gives C and D.
  DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) out.push_back(static_cast<char>('A' + i));
  return out;
}

std::vector<Place> FileDialog::places() const {
  using w32::machine::DesktopFolder;
  std::vector<Place> out;
  const std::pair<const char*, DesktopFolder> kinds[] = {{"Home", DesktopFolder::Home},
                                                         {"Pictures", DesktopFolder::Pictures},
                                                         {"Videos", DesktopFolder::Videos}};
  for (const auto& [label, kind] : kinds) {
    std::string path = w32::path::from_host(w32::machine::desktop_folder(kind));
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    if (is_folder(path)) out.push_back(Place{w32::text::tr(label), path});
  }
  return out;
}

// On failure the folder shown stays as it was. On success the process's current directory moves
// along with it.
bool FileDialog::go_to(const std::string& path) {
  std::string full = full_path(path);
  if (full.size() == 2 && full[1] == ':') full += "\\";
  if (!is_folder(full)) return false;
  folder = full;
  SetCurrentDirectoryA(folder.c_str());
  return true;
}

// With "C:\A" shown, "B\x.avi" becomes "C:\A\B\x.avi", "\x.avi" becomes "C:\x.avi" and "D:x.avi"
// becomes "D:\x.avi", taken from that drive's root.
std::string FileDialog::resolve(const std::string& typed) const {
  std::string t = typed;
  std::replace(t.begin(), t.end(), '/', '\\');
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  // A pair of quotes with nothing between them means the folder shown, which ok() then opens as a
  // folder.
  if (t.empty()) return folder;
  std::string full;
  if (t.size() >= 2 && std::isalpha(static_cast<unsigned char>(t[0])) && t[1] == ':') {
    full = t.size() == 2 ? t + "\\" : (t[2] == '\\' ? t : t.substr(0, 2) + "\\" + t.substr(2));
  } else if (t[0] == '\\') {
    full = folder.substr(0, 2) + t;
  } else {
    full = join_path(folder, t);
  }
  return full_path(full);
}

}  // namespace w32::comdlg
