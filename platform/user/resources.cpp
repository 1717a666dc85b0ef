/*
 * Resource lookup. Modules register their tables at load time; a lookup takes the machine's
 * language, then any sublanguage of it, then English, then whatever exists, as the platform's
 * loader falls back from the user's language to the module's neutral resources.
 */
#include "w32/resources.h"

#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <mutex>
#include <tuple>
#include <vector>

#include "kernel/internal.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace w32::res {
namespace {

// Keeps string and data resources in two maps, each keyed by module and id with one entry per
// language, and answers the platform's resource calls from them. Registration and lookup must
// build the same keys, so both pass the module through norm and a data type through type_key. One
// mutex guards both maps; pick chooses the language while it is held. Texts and data are held as
// the registrant's pointers, not copied, so they must outlive every lookup and every handle given
// out.
struct Data {
  const void* data;
  size_t size;
};

struct Tables {
  std::mutex mu;
  // (module, id) -> language -> text
  std::map<std::pair<HINSTANCE, UINT>, std::map<LANGID, const char*>> strings;
  // (module, type key, id) -> language -> data
  std::map<std::tuple<HINSTANCE, std::string, UINT>, std::map<LANGID, Data>> data;
};
// Allocated on first use and never freed, so modules can register during static initialisation in
// any order and lookups still work while statics are destroyed at exit.
Tables& tables() {
  static Tables* t = new Tables;
  return *t;
}

// Null and the program's own module handle share one key, so a table registered with null is found
// through GetModuleHandleA(nullptr) and the other way round.
HINSTANCE norm(HINSTANCE h) {
  return (h == nullptr || h == GetModuleHandleA(nullptr)) ? nullptr : h;
}

// An integer type becomes "#" and its decimal value, so type 10 and the string "#10" give the same
// key. Names are upper-cased, so "avi" and "AVI" match.
std::string type_key(LPCSTR type) {
  if (IS_INTRESOURCE(type)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(type));
  std::string s(type);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Returns a pointer into the map, so the caller must hold the table lock while using it. With a
// machine language of 0x0407 and entries 0x0409 and 0x0C07, it returns 0x0C07: the primary
// language outranks English.
template <class T>
const T* pick(const std::map<LANGID, T>& by_lang) {
  if (by_lang.empty()) return nullptr;
  LANGID want = machine_language();
  if (auto it = by_lang.find(want); it != by_lang.end()) return &it->second;
  // The map is ordered by LANGID, so the lowest sublanguage wins when several share the primary
  // language.
  for (auto& [lang, v] : by_lang)
    if (PRIMARYLANGID(lang) == PRIMARYLANGID(want)) return &v;
  if (auto it = by_lang.find(0x0409); it != by_lang.end()) return &it->second;
  for (auto& [lang, v] : by_lang)
    if (PRIMARYLANGID(lang) == LANG_ENGLISH) return &v;
  if (auto it = by_lang.find(0); it != by_lang.end()) return &it->second;
  return &by_lang.begin()->second;
}

struct LangName {
  const char* tag;
  LANGID id;
};
// The product's languages, and the regions that take the nearest of them: a language of
// another region reads its own language's table (de_AT German, fr_CA French, es_ES the Mexican
// Spanish), and Chinese follows its script (Hong Kong and Macau Traditional, Singapore
// Simplified).
const LangName kLanguages[] = {
    {"en", 0x0409},      {"en-us", 0x0409},   {"zh-tw", 0x0404}, {"zh-hk", 0x0404},
    {"zh-mo", 0x0404},   {"zh-hant", 0x0404}, {"zh-cn", 0x0804}, {"zh-sg", 0x0804},
    {"zh-hans", 0x0804}, {"zh", 0x0404},      {"de", 0x0407},    {"fr", 0x040C},
    {"ja", 0x0411},      {"pt-br", 0x0416},   {"pt-pt", 0x0816}, {"pt", 0x0416},
    {"es-mx", 0x080A},   {"es", 0x080A},
};

// "de_AT.UTF-8@euro" -> "de-at".
std::string normalised_tag(std::string tag) {
  for (char& c : tag)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t cut = tag.find_first_of(".@");
  if (cut != std::string::npos) tag.resize(cut);
  return tag;
}

// A leading digit means a numeric LANGID in C notation: "0x0407" and "1031" are both German, and a
// leading zero without x is read as octal. Other tags lose their last part until one matches:
// "zh-hant-tw" is not listed, "zh-hant" is. The tag must already be normalised, since the
// comparison is exact.
std::optional<LANGID> known_tag(const std::string& tag) {
  if (!tag.empty() && std::isdigit(static_cast<unsigned char>(tag[0])))
    return static_cast<LANGID>(std::strtoul(tag.c_str(), nullptr, 0));
  for (const auto& l : kLanguages)
    if (tag == l.tag) return l.id;
  size_t sep = tag.rfind('-');
  if (sep != std::string::npos) return known_tag(tag.substr(0, sep));
  return std::nullopt;
}

// The host's language as the C library reads it: LC_ALL, then LC_MESSAGES, then LANG.
std::string host_locale() {
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(v);
    // A variable that is set but empty counts as unset, so the next one is tried.
    if (value && *value) return value;
  }
  return "";
}

// Never fails: whatever is not recognised becomes English. from_host changes just the wording of
// the report, and report = false keeps it silent.
LANGID from_tag(const std::string& tag, bool from_host, bool report = true) {
  const std::string n = normalised_tag(tag);
  // "C.UTF-8" also ends here, because normalising has already cut the encoding.
  if (n.empty() || n == "c" || n == "posix") return 0x0409;
  if (auto id = known_tag(n)) return *id;
  if (!report) return 0x0409;
  // Said once per process and language: a program looks up many texts.
  static std::mutex mu;
  // Holds normalised tags, so "xx_YY.UTF-8" and "xx-yy" are reported once between them.
  static std::set<std::string> told;
  std::lock_guard<std::mutex> g(mu);
  if (told.insert(n).second)
    w32::machine::report(std::string("the ") + (from_host ? "host's" : "machine's") +
                         " language \"" + tag + "\" is not one of the platform's; using English");
  return 0x0409;
}

}  // namespace

// Worked out again on each call, with no cached value that would have to be reset when the
// machine's setting changes.
LANGID machine_language() {
  return language_of_tag(w32::machine::language());
}

LANGID language_of_tag(const std::string& tag, bool report) {
  if (tag.empty() || w32::iequals(tag, "auto")) return from_tag(host_locale(), true, report);
  return from_tag(tag, false, report);
}

// Matches whole ids, not primary languages: 0x0C07 gives "en", not "de".
std::string language_tag(LANGID id) {
  switch (id) {
    case 0x0404:
      return "zh-TW";
    case 0x0804:
      return "zh-CN";
    case 0x0407:
      return "de";
    case 0x040C:
      return "fr";
    case 0x0411:
      return "ja";
    case 0x0416:
      return "pt-BR";
    case 0x0816:
      return "pt-PT";
    case 0x080A:
      return "es-MX";
    default:
      return "en";
  }
}

// Registering the same module, id and language again replaces the earlier text. The lock is held
// for the whole table, so no lookup sees half of it.
void register_strings(HINSTANCE module, LANGID lang, const StringEntry* table, size_t count) {
  Tables& t = tables();
  std::lock_guard<std::mutex> g(t.mu);
  for (size_t i = 0; i < count; ++i) t.strings[{norm(module), table[i].id}][lang] = table[i].text;
}

void register_strings(HINSTANCE module, LANGID lang, std::initializer_list<StringEntry> table) {
  register_strings(module, lang, table.begin(), table.size());
}

void register_data(HINSTANCE module, LPCSTR type, UINT id, LANGID lang, const void* data,
                   size_t size) {
  Tables& t = tables();
  std::lock_guard<std::mutex> g(t.mu);
  t.data[{norm(module), type_key(type), id}][lang] = Data{data, size};
}

// The result is the registered pointer itself, so it remains usable after the lock is released.
const char* find_string(HINSTANCE module, UINT id) {
  Tables& t = tables();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.strings.find({norm(module), id});
  if (it == t.strings.end()) return nullptr;
  auto* s = pick(it->second);
  return s ? *s : nullptr;
}

// A found resource: what FindResource hands out and LoadResource/SizeofResource read.
struct Found {
  const void* data;
  size_t size;
};

// Resources are registered by number, so a string name finds nothing. A requested language that is
// absent is no failure: the choice falls to pick, as it does when lang is null.
static Found* find_data(HINSTANCE module, LPCSTR type, LPCSTR name, const LANGID* lang) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  Tables& t = tables();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.data.find({norm(module), type_key(type), id});
  if (it == t.data.end()) return nullptr;
  const Data* d = nullptr;
  if (lang) {
    auto j = it->second.find(*lang);
    if (j != it->second.end()) d = &j->second;
  }
  if (!d) d = pick(it->second);
  if (!d) return nullptr;
  // Handles stay valid for the life of the process, as resource handles do.
  static std::map<const void*, Found>* found = new std::map<const void*, Found>;
  // Keyed by the data's address, so finding the same resource again gives the same handle. Map
  // nodes do not move when others are added, which keeps earlier handles valid. The table lock
  // guards this map too.
  auto& f = (*found)[d->data];
  f = Found{d->data, d->size};
  return &f;
}

}  // namespace w32::res

int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int max) {
  const char* s = w32::res::find_string(module, id);
  if (!s) {
    // A missing text leaves an empty string behind, so a caller that ignores the result does not
    // read an uninitialised buffer.
    if (buf && max > 0) buf[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (!buf || max <= 0) return 0;
  // One byte of max is kept for the terminator: a buffer of 16 passes a limit of 15.
  const int n = static_cast<int>(w32::text::whole_characters(s, static_cast<size_t>(max - 1)));
  std::memcpy(buf, s, static_cast<size_t>(n));
  buf[n] = 0;
  return n;
}

LANGID GetUserDefaultLangID(void) {
  return w32::res::machine_language();
}
LANGID GetSystemDefaultLangID(void) {
  return w32::res::machine_language();
}
// An LCID with the default sort order has the same numeric value as its LANGID, so no conversion
// is needed.
LCID GetUserDefaultLCID(void) {
  return w32::res::machine_language();
}
LCID GetThreadLocale(void) {
  return w32::res::machine_language();
}

// Takes name before type, while FindResourceExA and find_data take type before name.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  auto* f = w32::res::find_data(module, type, name, nullptr);
  if (!f) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return reinterpret_cast<HRSRC>(f);
}

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD lang) {
  auto* f = w32::res::find_data(module, type, name, &lang);
  if (!f) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return reinterpret_cast<HRSRC>(f);
}

// The handle is the data's own address, which is why LockResource returns it unchanged and nothing
// has to be freed.
HGLOBAL LoadResource(HMODULE, HRSRC res) {
  if (!res) return nullptr;
  return const_cast<void*>(reinterpret_cast<w32::res::Found*>(res)->data);
}

LPVOID LockResource(HGLOBAL data) {
  return data;
}

DWORD SizeofResource(HMODULE, HRSRC res) {
  return res ? static_cast<DWORD>(reinterpret_cast<w32::res::Found*>(res)->size) : 0;
}
