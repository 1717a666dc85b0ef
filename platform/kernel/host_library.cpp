/*
 * Opening the host's libraries for their function tables; see host_library.h.
 */
#include "w32/host_library.h"

#include <dlfcn.h>

namespace w32::kernel {

HostLibrary::HostLibrary(std::initializer_list<const char*> sonames, std::string what)
    : what_(std::move(what)) {
  // Local: a back-end's symbols must not take the place of another library's of that name.
  std::string why = "no library named";
  for (const char* name : sonames) {
    if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
    const char* e = dlerror();
    why = e ? e : name;
  }
  error_ = what_ + " is not installed (" + why + ")";
}

void* HostLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* fn = dlsym(handle_, name);
  if (!fn && error_.empty()) error_ = "the installed " + what_ + " is too old (no " + name + ")";
  return fn;
}

bool host_library_loaded(std::initializer_list<const char*> sonames) {
  for (const char* name : sonames)
    if (dlopen(name, RTLD_NOW | RTLD_NOLOAD)) return true;
  return false;
}

}  // namespace w32::kernel
