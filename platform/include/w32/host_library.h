/*
 * A library of the host opened on first use, for a table of its functions: how the platform
 * reaches its heavy back-ends (SDL2, FFmpeg, ALSA, libv4l2) without linking them, so that a
 * program maps each only when it first does something that needs it.
 *
 * A back-end lists its functions in an X-macro, declares its table with W32_HOST_FUNCTION and
 * fills it with W32_HOST_RESOLVE; the library's own header then gives the types only. A
 * library, once opened, is never closed: the table's functions stay valid for the life of the
 * process, as SDL's own back-ends stay.
 */
#ifndef W32_HOST_LIBRARY_H
#define W32_HOST_LIBRARY_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <initializer_list>
#include <string>

namespace w32::kernel {

class HostLibrary {
 public:
  // Opens the first of the sonames that loads; `what` names the library in error().
  HostLibrary(std::initializer_list<const char*> sonames, std::string what);

  // The function of that name into fn; a missing one leaves fn null and makes the library
  // unusable (error() names the first missing).
  template <class F>
  void resolve(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
  }

  // Opened with every function resolved.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
  std::string what_;
  std::string error_;
};

// Whether this process has mapped any of the sonames (for the tests of the back-ends).
bool host_library_loaded(std::initializer_list<const char*> sonames);

// A back-end's table, loaded once for the process by fill (which resolves every function from
// the back-end's HostLibrary objects and returns the first error, or "" when all are there).
// Null afterwards, with that error in *error, when it could not be loaded.
template <class Table>
const Table* load_host_table(std::string (*fill)(Table&), std::string* error) {
  struct Loaded {
    Table table{};
    std::string error;
  };
  static const Loaded* loaded = [fill] {
    auto* l = new Loaded;  // never destroyed: the table may be used while the process exits
    l->error = fill(l->table);
    return l;
  }();
  if (loaded->error.empty()) return &loaded->table;
  if (error) *error = loaded->error;
  return nullptr;
}

}  // namespace w32::kernel

// The soname "lib<name>.so.<major>" of a library whose headers give its major version, so a
// build against another version opens the library it was compiled for.
#define W32_HOST_STRING(x) W32_HOST_STRING_(x)
#define W32_HOST_STRING_(x) #x
#define W32_HOST_SONAME(name, major) "lib" name ".so." W32_HOST_STRING(major)

// A table member for each function of an X-macro list: a pointer of the function's own type.
#define W32_HOST_FUNCTION(name) decltype(&::name) name = nullptr;
// Resolves a function of an X-macro list from the HostLibrary `library` into `table`.
#define W32_HOST_RESOLVE(name) library.resolve(table.name, #name);

#pragma GCC visibility pop

#endif
