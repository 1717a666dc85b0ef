/*
 * Named events and mutexes; see named_objects.h.
 */
#include "kernel/named_objects.h"

#include <map>
#include <mutex>
#include <string>

#include "w32/kernel.h"

namespace w32::kernel {
namespace {

struct Names {
  std::mutex mu;
  std::map<std::string, std::weak_ptr<Object>> objects;  // the platform's names are case-sensitive
};

Names& names() {
  static Names* n = new Names;  // never destroyed: handles may be created during teardown
  return *n;
}

}  // namespace

HANDLE create_named(const char* name, ObjectKind kind,
                    const std::function<std::shared_ptr<Object>()>& make) {
  if (name == nullptr || *name == '\0') {
    HANDLE h = add(make());
    if (h) SetLastError(ERROR_SUCCESS);
    return h;
  }
  Names& n = names();
  std::lock_guard<std::mutex> g(n.mu);
  auto it = n.objects.find(name);
  if (it != n.objects.end()) {
    if (std::shared_ptr<Object> existing = it->second.lock()) {
      if (existing->kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      HANDLE h = add(existing);
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
  }
  std::shared_ptr<Object> obj = make();
  n.objects[name] = obj;
  // Forget names whose objects are gone, so a long run of named creations stays bounded.
  for (auto i = n.objects.begin(); i != n.objects.end();)
    i = i->second.expired() ? n.objects.erase(i) : std::next(i);
  HANDLE h = add(std::move(obj));
  SetLastError(ERROR_SUCCESS);
  return h;
}

}  // namespace w32::kernel
