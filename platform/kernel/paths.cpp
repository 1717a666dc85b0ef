/*
 * Platform paths on the host file system.
 *
 * The platform's paths are case-insensitive and use drive letters; the host's are case-sensitive.
 * Each component that exists is matched case-insensitively (an exact match wins), so that
 * "c:\snapshot\SNAP001.BMP" finds "C:\SnapShot\snap001.bmp"; components that do not exist yet
 * keep the case the caller gave, which is the case a new file or folder is created with.
 */
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "kernel/ini_document.h"
#include "w32/machine.h"
#include "w32/winerror.h"

namespace fs = std::filesystem;

namespace w32::path {
namespace {

// Allocated once and never destroyed, like the string below, so paths can still be resolved by
// code that runs during exit. The mutex is not recursive: code holding it must not call full() or
// current_directory(), which lock it again.
std::mutex& cwd_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// Empty means that no current folder is known yet; current_directory() fills it on first use.
// Touched only with cwd_mutex() held.
std::string& cwd_storage() {
  static std::string* s = new std::string;
  return *s;
}

bool valid_component(std::string_view c) {
  for (char ch : c) {
    // Unsigned, so that bytes from 128 up (accented letters) pass instead of counting as negative
    // and failing the control character test.
    unsigned char u = static_cast<unsigned char>(ch);
    if (u < 32 || std::strchr("<>:\"|?*", ch)) return false;
  }
  return true;
}

void set_error(DWORD* error, DWORD code) {
  if (error) *error = code;
}

}  // namespace

// Works on the text alone: apart from asking whether the drive is mapped, it looks at no file, so
// the result may name something that does not exist. A null error is allowed. After
// ERROR_FILENAME_EXCED_RANGE, out already holds the overlong path.
bool full(std::string_view in, std::string& out, DWORD* error) {
  std::string p(in);
  for (char& c : p)
    if (c == '/') c = '\\';
  if (p.empty()) {
    set_error(error, ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Tested after the slashes are turned, so "//server/share" is refused like "\\server\share".
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    set_error(error, ERROR_BAD_NETPATH);
    return false;
  }
  std::string cwd = current_directory();
  char drive;
  std::string rest;
  if (p.size() >= 2 && p[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    if (drive < 'A' || drive > 'Z') {
      set_error(error, ERROR_INVALID_NAME);
      return false;
    }
    rest = p.substr(2);
    if (rest.empty() || rest[0] != '\\') {
      // Drive-relative: the current folder when it is on that drive, else the drive's root.
      std::string base = (!cwd.empty() && std::toupper(cwd[0]) == drive) ? cwd.substr(2) : "\\";
      // With the current folder "D:\WORK", "d:a.txt" becomes "\WORK\a.txt"; from a folder on C: it
      // becomes "\\a.txt", whose doubled separator the loop below drops as an empty component.
      rest = base + "\\" + rest;
    }
  } else if (p[0] == '\\') {
    drive = cwd.empty() ? 'C' : cwd[0];
    rest = p;
  } else {
    drive = cwd.empty() ? 'C' : cwd[0];
    rest = (cwd.size() > 2 ? cwd.substr(2) : std::string("\\")) + "\\" + p;
  }
  if (!machine::drive_root(drive)) {
    set_error(error, ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t end = rest.find('\\', pos);
    if (end == std::string::npos) end = rest.size();
    std::string comp = rest.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      // At the root ".." has nothing left to remove and is ignored: "C:\..\A" gives "C:\A".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    if (!valid_component(comp)) {
      set_error(error, ERROR_INVALID_NAME);
      return false;
    }
    parts.push_back(std::move(comp));
  }
  out.assign(1, drive);
  out += ":\\";
  // Separators go only between components, so a drive's root keeps its trailing one ("C:\") and no
  // other path ends in one.
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  // MAX_PATH counts the terminating null, so a path of exactly that length is already too long.
  if (out.size() >= MAX_PATH) {
    set_error(error, ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

// Succeeds for files that do not exist, so callers test existence themselves. On failure out is
// left untouched.
bool to_host(std::string_view in, fs::path& out, DWORD* error) {
  std::string p;
  if (!full(in, p, error)) return false;
  auto root = machine::drive_root(p[0]);
  if (!root) {
    set_error(error, ERROR_PATH_NOT_FOUND);
    return false;
  }
  fs::path host = *root;
  bool exists = true;
  // Skips the drive, colon and separator that full() puts at the front.
  size_t pos = 3;
  while (pos < p.size()) {
    size_t end = p.find('\\', pos);
    if (end == std::string::npos) end = p.size();
    std::string comp = p.substr(pos, end - pos);
    pos = end + 1;
    if (exists) {
      std::error_code ec;
      if (fs::exists(host / comp, ec)) {
        host /= comp;
        continue;
      }
      std::string match;
      // A folder that cannot be listed counts as having no match. If several names differ only in
      // case, the first one readdir returns is taken.
      if (DIR* d = opendir(host.c_str())) {
        while (dirent* e = readdir(d)) {
          if (iequals(e->d_name, comp)) {
            match = e->d_name;
            break;
          }
        }
        closedir(d);
      }
      if (!match.empty()) {
        host /= match;
        continue;
      }
      // Nothing can exist below a missing component, so the rest is appended without further
      // lookups.
      exists = false;
    }
    host /= comp;
  }
  out = host;
  return true;
}

std::string from_host(const fs::path& in) {
  std::error_code ec;
  // Symbolic links are resolved here and in each drive's root below, so that the two can be
  // compared as plain text.
  fs::path host = fs::weakly_canonical(fs::absolute(in, ec), ec).lexically_normal();
  std::string hs = host.string();
  char best = 0;
  size_t best_len = 0;
  std::string best_root;
  DWORD drives = machine::mapped_drives();
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (!(drives & (1u << (c - 'A')))) continue;
    auto r = machine::drive_root(c);
    fs::path rc = fs::weakly_canonical(*r, ec).lexically_normal();
    std::string rs = rc.string();
    while (rs.size() > 1 && rs.back() == '/') rs.pop_back();
    // The separator test keeps a root "/m/c" from claiming "/m/cd/x".
    bool under = hs == rs || (hs.size() > rs.size() && hs.compare(0, rs.size(), rs) == 0 &&
                              (rs == "/" || hs[rs.size()] == '/'));
    // The longest root wins: with C: at "/m/c" and D: at "/m/c/d", "/m/c/d/x" becomes "D:\x".
    // Equal roots go to the earlier letter.
    if (under && (!best || rs.size() > best_len)) {
      best = c;
      best_len = rs.size();
      best_root = rs;
    }
  }
  // Outside every mapped drive the file has no platform path: a letter that is not mapped
  // would name a path nothing can open.
  if (!best) return std::string();
  std::string rel = hs.substr(best_root == "/" ? 1 : best_root.size());
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  std::string out(1, best);
  out += ":\\";
  for (char c : rel) out += (c == '/') ? '\\' : c;
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

std::string current_directory() {
  std::lock_guard<std::mutex> g(cwd_mutex());
  std::string& cwd = cwd_storage();
  if (cwd.empty()) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) cwd = from_host(buf);
    if (cwd.empty()) cwd = "C:\\";
  }
  return cwd;
}

// Changes only the stored folder, not the host process's own. A failed call leaves a folder that
// was already set as it was.
bool set_current_directory(std::string_view in, DWORD* error) {
  {
    // Reset first so that a relative path is taken against the old folder only when one is set.
    std::lock_guard<std::mutex> g(cwd_mutex());
    if (cwd_storage().empty()) cwd_storage() = "C:\\";
  }
  std::string full_path;
  if (!full(in, full_path, error)) return false;
  fs::path host;
  if (!to_host(full_path, host, error)) return false;
  std::error_code ec;
  if (!fs::is_directory(host, ec)) {
    set_error(error, fs::exists(host, ec) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::lock_guard<std::mutex> g(cwd_mutex());
  // Keeps the caller's spelling as full() resolved it, not the case found on disk.
  cwd_storage() = full_path;
  return true;
}

// Takes a positive errno value. ENOENT gives ERROR_FILE_NOT_FOUND even when it is a parent folder
// that is missing; a caller that must tell the two apart has to check the parent.
DWORD error_from_errno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace w32::path
