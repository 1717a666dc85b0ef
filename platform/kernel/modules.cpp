/*
 * Modules: the running program and the shared libraries it loads (GetModuleFileNameA,
 * GetModuleHandleA, LoadLibraryA, GetProcAddress, FreeLibrary).
 *
 * An HMODULE is the dynamic loader's handle of the object (the program's own for a null name).
 * A library named without a folder is looked for where the platform looks for one: the
 * program's folder, the current folder, the system folder and the Windows folder, matching the
 * name case-insensitively ("REELREC.DLL" finds "reelrec.dll"); only then does the host loader's
 * own search get the name.
 */
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/host_files.h"
#include "kernel/ini_document.h"
#include "kernel/internal.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

void* program_handle() {
  static void* h = dlopen(nullptr, RTLD_LAZY);
  return h;
}

// The loaded object a module handle names, walking the loader's list so that a stray value is
// rejected instead of dereferenced.
const link_map* module_of(HMODULE m) {
  const link_map* map = nullptr;
  if (dlinfo(program_handle(), RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  while (map && map->l_prev) map = map->l_prev;
  for (; map; map = map->l_next)
    if (reinterpret_cast<const void*>(map) == reinterpret_cast<const void*>(m)) return map;
  return nullptr;
}

// A program's code run inside another process (a test) may say where its program would be.
std::mutex g_program_override_lock;
std::string g_program_override;

void forget_program_override() {
  std::lock_guard<std::mutex> lock(g_program_override_lock);
  g_program_override.clear();
}

std::string program_path() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : w32::path::from_host(exe);
}

bool has_folder(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

// The folder part of a platform path, without the trailing separator.
std::string folder_of(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The host file of a library name, or empty when none of the platform's folders holds it.
fs::path find_library(std::string name) {
  size_t cut = name.find_last_of("\\/");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  if (last.find('.') == std::string::npos) name += ".DLL";
  std::vector<std::string> candidates;
  if (has_folder(name)) {
    candidates.push_back(name);
  } else {
    for (const std::string& dir :
         {folder_of(program_path()), w32::path::current_directory(),
          w32::machine::system_directory(), w32::machine::windows_directory()})
      if (!dir.empty()) candidates.push_back(dir + "\\" + name);
  }
  for (const std::string& c : candidates) {
    fs::path host;
    std::error_code ec;
    if (w32::path::to_host(c, host) && fs::is_regular_file(host, ec)) return host;
  }
  return {};
}

struct BuiltinLibrary {
  const char* name;
  bool (*present)();
};

// Filled at library start by the modules that implement the libraries.
std::vector<BuiltinLibrary>& builtin_libraries() {
  static auto* list = new std::vector<BuiltinLibrary>;
  return *list;
}

// Libraries the platform itself provides, when no file of that name is found: their functions
// are exported by the platform library, so the handle is the platform library's own, while the
// library is there (the mail library only while the machine has a mail system).
void* builtin_library(const std::string& name) {
  size_t cut = name.find_last_of("\\/");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  if (last.find('.') == std::string::npos) last += ".DLL";
  bool present = false;
  for (const BuiltinLibrary& b : builtin_libraries())
    if (w32::iequals(last, b.name)) present = b.present();
  if (!present) return nullptr;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LoadLibraryA), &info) || !info.dli_fname) return nullptr;
  if (void* lib = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) return lib;
  // A program linked with the platform's archive holds the platform, and exports it.
  return program_handle();
}

}  // namespace

void w32::kernel::add_builtin_library(const char* name, bool (*present)()) {
  builtin_libraries().push_back({name, present});
}

void w32::machine::set_program_path(std::string_view platform_path) {
  static std::once_flag once;
  std::call_once(once, [] { w32::machine::add_reopen_listener(forget_program_override); });
  std::lock_guard<std::mutex> lock(g_program_override_lock);
  g_program_override = platform_path;
}

DWORD GetModuleFileNameA(HMODULE m, LPSTR buf, DWORD size) {
  std::string path;
  if (m == nullptr || reinterpret_cast<void*>(m) == program_handle()) {
    std::lock_guard<std::mutex> lock(g_program_override_lock);
    path = g_program_override.empty() ? program_path() : g_program_override;
  } else if (const link_map* map = module_of(m)) {
    path = map->l_name && *map->l_name ? w32::path::from_host(map->l_name) : program_path();
  } else {
    // Not a loader handle: an address inside a module (its base, or code of it).
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(m), &info) && info.dli_fname && *info.dli_fname)
      path = w32::path::from_host(info.dli_fname);
  }
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buf || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Too small a buffer gets the truncated name and the full count, as on the platform.
  DWORD n = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
  std::memcpy(buf, path.data(), n);
  buf[n] = 0;
  if (n < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return n;
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return reinterpret_cast<HMODULE>(program_handle());
  std::string n(name);
  // The program itself, by its own file name.
  std::string self = program_path();
  std::string self_name = self.substr(self.find_last_of('\\') + 1);
  if (w32::iequals(n, self_name)) return reinterpret_cast<HMODULE>(program_handle());
  fs::path host = find_library(n);
  void* h = dlopen(host.empty() ? name : host.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(h);  // RTLD_NOLOAD still counts a reference; GetModuleHandleA takes none
  return reinterpret_cast<HMODULE>(h);
}

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  fs::path host = find_library(name);
  void* h = nullptr;
  if (!host.empty()) {
    h = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      SetLastError(ERROR_BAD_EXE_FORMAT);
      return nullptr;
    }
  } else if (!has_folder(name)) {
    h = builtin_library(name);
    if (!h) h = dlopen(name, RTLD_NOW | RTLD_LOCAL);  // a library of the host, by its own name
  }
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(h);
}

FARPROC GetProcAddress(HMODULE m, LPCSTR proc) {
  void* h = m ? reinterpret_cast<void*>(m) : program_handle();
  if (!proc || IS_INTRESOURCE(proc) || (m && !module_of(m))) {
    // Ordinals have no meaning for our libraries; a stray handle is never handed to dlsym.
    SetLastError(m && !module_of(m) ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = dlsym(h, proc);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC f;
  static_assert(sizeof f == sizeof sym);
  std::memcpy(&f, &sym, sizeof f);
  return f;
}

BOOL FreeLibrary(HMODULE m) {
  if (!m || !module_of(m)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (reinterpret_cast<void*>(m) == program_handle()) return TRUE;
  dlclose(reinterpret_cast<void*>(m));
  return TRUE;
}
