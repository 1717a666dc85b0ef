/*
 * Profile strings: the platform's ini-file functions over real ini files.
 *
 * A file name without a folder is a file of the Windows folder; the "profile" functions use
 * WIN.INI there. Files are read on every call and rewritten whole through IniDocument, which
 * keeps every line it was not asked to change, comments included. A process-wide lock orders
 * the read-modify-write of one process's threads.
 */
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/host_files.h"
#include "kernel/ini_document.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

std::mutex& profile_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

bool ini_host(const char* file, fs::path& host) {
  std::string name = file ? file : "WIN.INI";
  if (name.find_first_of("\\/:") == std::string::npos)
    name = w32::machine::windows_directory() + "\\" + name;
  return w32::kernel::resolve_path(name.c_str(), host);
}

// The value as the platform returns it: one pair of matching quotes around it is dropped.
std::string unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A list of names, each ended by a zero and the list by another. When it does not fit, as
// much as fits is given, ended by two zeros, and the result is size - 2.
DWORD copy_list(const std::vector<std::string>& names, char* buf, DWORD size) {
  if (size == 0) return 0;
  if (size == 1) {
    buf[0] = 0;
    return 0;
  }
  std::string all;
  for (const auto& n : names) {
    all += n;
    all += '\0';
  }
  if (all.size() + 1 <= size) {
    std::memcpy(buf, all.data(), all.size());
    buf[all.size()] = 0;
    if (all.empty()) buf[1] = 0;
    return static_cast<DWORD>(all.size());
  }
  std::memcpy(buf, all.data(), size - 2);
  buf[size - 2] = 0;
  buf[size - 1] = 0;
  return size - 2;
}

// One value; a value too long is cut to size - 1 characters, and that is the result.
DWORD copy_value(const std::string& v, char* buf, DWORD size) {
  if (size == 0) return 0;
  size_t n = std::min<size_t>(v.size(), size - 1);
  std::memcpy(buf, v.data(), n);
  buf[n] = 0;
  return static_cast<DWORD>(n);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size,
                               LPCSTR file) {
  if (!buf || size == 0) return 0;
  fs::path host;
  w32::IniDocument doc;
  {
    std::lock_guard<std::mutex> g(profile_mutex());
    if (ini_host(file, host)) doc = w32::IniDocument::load(host);
  }
  if (!app) return copy_list(doc.sections(), buf, size);
  if (!key) return copy_list(doc.keys(app), buf, size);
  if (auto v = doc.get(app, key)) return copy_value(unquote(*v), buf, size);
  // The default loses its trailing blanks, as on the platform.
  std::string d = def ? def : "";
  while (!d.empty() && d.back() == ' ') d.pop_back();
  return copy_value(d, buf, size);
}

UINT GetPrivateProfileIntA(LPCSTR app, LPCSTR key, INT def, LPCSTR file) {
  char buf[256];
  DWORD n = GetPrivateProfileStringA(app, key, "", buf, sizeof buf, file);
  if (n == 0) return static_cast<UINT>(def);
  // The leading decimal number of the value, with its sign; no digits gives 0.
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)))
    v = v * 10 + static_cast<uint32_t>(*p++ - '0');
  return negative ? 0u - v : v;
}

BOOL WritePrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!app) {
    // All null asks to flush the platform's cache, which there is none of here.
    if (!key && !value) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fs::path host;
  if (!ini_host(file, host)) return FALSE;
  std::lock_guard<std::mutex> g(profile_mutex());
  struct stat st {};
  bool exists = stat(host.c_str(), &st) == 0;
  if (exists && (S_ISDIR(st.st_mode) || w32::kernel::is_read_only(st))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!exists) {
    std::error_code ec;
    if (!fs::is_directory(host.parent_path(), ec)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
  }
  w32::IniDocument doc = w32::IniDocument::load(host);
  if (!key) {
    if (!doc.has_section(app)) return TRUE;
    doc.remove_section(app);
  } else if (!value) {
    if (!doc.get(app, key)) return TRUE;
    doc.remove_key(app, key);
  } else {
    doc.set(app, key, value);
  }
  if (!doc.save(host)) {
    SetLastError(w32::kernel::error_for(errno ? errno : EACCES, host));
    return FALSE;
  }
  if (exists) chmod(host.c_str(), st.st_mode & 07777);
  return TRUE;
}

DWORD GetProfileStringA(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  return GetPrivateProfileStringA(app, key, def, buf, size, "WIN.INI");
}

BOOL WriteProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(app, key, value, "WIN.INI");
}

UINT GetProfileIntA(LPCSTR app, LPCSTR key, INT def) {
  return GetPrivateProfileIntA(app, key, def, "WIN.INI");
}
