/*
 * Folder searches: FindFirstFileA, FindNextFileA, FindClose.
 *
 * A search takes its snapshot of the folder when it starts and hands the matches out in name
 * order (case-insensitively), so the order does not depend on the host file system. Names
 * match the pattern case-insensitively; "*" is any run of characters and "?" any one, with the
 * platform's two special cases: "*.*" (any pattern ending in ".*") also matches names without
 * a dot, and a pattern ending in "." matches names without an extension.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/handles.h"
#include "kernel/host_files.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

// Lists a host folder once, filters and sorts the names, and then serves the stored results one at
// a time. FindFirstFileA splits the request into folder and pattern, collects an Entry for each
// match, and wraps them in a FindObject whose first result it hands out before returning the
// handle. FindNextFileA advances the position in that object without reading the folder again, so
// later changes on disk do not show. FindClose drops the handle.
char fold(char c) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// On a mismatch the last star takes one more character and matching resumes after it. For *AB
// against aab, A matches the first a, B fails on the second, and the retry from index 1 succeeds.
bool glob(const char* p, const char* s) {
  // Iterative match with one backtrack point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && fold(*p) == fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

// The special cases apply only to names without a dot. README fails *.* directly, then matches
// once the pattern is cut to *; the pattern *. is cut the same way, while a.txt still fails it.
bool matches(const std::string& pattern, const std::string& name) {
  if (glob(pattern.c_str(), name.c_str())) return true;
  bool has_dot = name.find('.') != std::string::npos;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && !has_dot)
    return glob(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  if (!pattern.empty() && pattern.back() == '.' && !has_dot)
    return glob(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
  return false;
}

// The full name is kept beside the data because cFileName may hold a shortened copy, and sorting
// needs the whole name.
struct Entry {
  std::string name;
  WIN32_FIND_DATAA data;
};

class FindObject : public w32::kernel::Object {
 public:
  explicit FindObject(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  w32::kernel::ObjectKind kind() const override { return w32::kernel::ObjectKind::Find; }
  // The lock lets threads share one search handle, with each entry handed out once. At the end,
  // out is left untouched.
  bool next(WIN32_FIND_DATAA* out) {
    std::lock_guard<std::mutex> g(mu_);
    if (pos_ >= entries_.size()) return false;
    *out = entries_[pos_++].data;
    return true;
  }

 private:
  std::mutex mu_;
  std::vector<Entry> entries_;
  size_t pos_ = 0;
};

// Returns false when stat fails, as for a dangling link or an entry removed since it was listed;
// the caller then leaves that entry out.
bool fill(const fs::path& host, const std::string& name, WIN32_FIND_DATAA& d) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return false;
  std::memset(&d, 0, sizeof d);
  d.dwFileAttributes = w32::kernel::attributes_of(host, st);
  d.ftCreationTime = w32::kernel::filetime_from(st.st_ctim);
  d.ftLastAccessTime = w32::kernel::filetime_from(st.st_atim);
  d.ftLastWriteTime = w32::kernel::filetime_from(st.st_mtim);
  // Folders keep the zero size set by memset.
  if (!S_ISDIR(st.st_mode)) {
    uint64_t size = static_cast<uint64_t>(st.st_size);
    d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size);
  }
  // One byte is held back so that the zero from memset terminates even a shortened name.
  size_t n = std::min(name.size(), sizeof d.cFileName - 1);
  std::memcpy(d.cFileName, name.data(), n);
  return true;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR spec, LPWIN32_FIND_DATAA out) {
  if (!spec || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string s(spec);
  size_t cut = s.find_last_of("\\/");
  std::string folder, pattern;
  if (cut == std::string::npos) {
    // C:*.TXT splits into C: and *.TXT, while a bare *.TXT searches the current folder.
    bool drive = s.size() >= 2 && s[1] == ':';
    folder = drive ? s.substr(0, 2) : std::string(".");
    pattern = drive ? s.substr(2) : s;
  } else {
    folder = s.substr(0, cut + 1);
    pattern = s.substr(cut + 1);
  }
  fs::path dir;
  if (!w32::kernel::resolve_path(folder.c_str(), dir)) return INVALID_HANDLE_VALUE;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<Entry> entries;
  // A spec ending in a separator leaves no pattern, so nothing is listed and the call ends with
  // ERROR_FILE_NOT_FOUND.
  if (!pattern.empty()) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
      w32::kernel::set_error_for(errno, dir);
      return INVALID_HANDLE_VALUE;
    }
    // The root of a drive has no "." and "..", every other folder has them.
    std::string full;
    // A full path of three characters is a drive root such as C:\.
    bool at_root = w32::path::full(folder, full) && full.size() == 3;
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (at_root && (name == "." || name == "..")) continue;
      if (!matches(pattern, name)) continue;
      Entry entry;
      entry.name = name;
      if (fill(dir / name, name, entry.data)) entries.push_back(std::move(entry));
    }
    closedir(d);
  }
  if (entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    auto key = [](const std::string& n) {
      std::string k = n;
      for (char& c : k) c = fold(c);
      return k;
    };
    std::string ka = key(a.name), kb = key(b.name);
    // The host may hold names that differ only in case; comparing the exact names then keeps the
    // order fixed.
    return ka != kb ? ka < kb : a.name < b.name;
  });
  auto search = std::make_shared<FindObject>(std::move(entries));
  // Entries is known not to be empty here, so this succeeds, and FindNextFileA starts at the
  // second match.
  search->next(out);
  SetLastError(ERROR_SUCCESS);
  return w32::kernel::add(search);
}

BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA out) {
  // The shared pointer keeps the search alive during this call even if another thread closes the
  // handle.
  auto search = w32::kernel::lookup_as<FindObject>(h);
  if (!search || !out) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!search->next(out)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE h) {
  // The type is checked before removal, so a handle to another kind of object is refused and stays
  // open.
  if (!w32::kernel::lookup_as<FindObject>(h) || !w32::kernel::remove(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
