/*
 * Resource lookup. Modules register their tables at load time; a lookup takes the machine's
 * language, then any sublanguage of it, then English, then whatever exists, as the platform's
 * loader falls back from the user's language to the module's neutral resources.
 */
#include "w32/resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "kernel/ini_document.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace w32::res {
namespace {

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
Tables& tables() {
  static Tables* t = new Tables;
  return *t;
}

HINSTANCE norm(HINSTANCE h) {
  return (h == nullptr || h == GetModuleHandleA(nullptr)) ? nullptr : h;
}

std::string type_key(LPCSTR type) {
  if (IS_INTRESOURCE(type)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(type));
  std::string s(type);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

template <class T>
const T* pick(const std::map<LANGID, T>& by_lang) {
  if (by_lang.empty()) return nullptr;
  LANGID want = machine_language();
  if (auto it = by_lang.find(want); it != by_lang.end()) return &it->second;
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
const LangName kLanguages[] = {
    {"en", 0x0409},    {"en-us", 0x0409}, {"zh-tw", 0x0404}, {"zh_tw", 0x0404}, {"zh-cn", 0x0804},
    {"zh_cn", 0x0804}, {"zh", 0x0404},    {"de", 0x0407},    {"fr", 0x040C},    {"ja", 0x0411},
    {"pt-br", 0x0416}, {"pt_br", 0x0416}, {"pt-pt", 0x0816}, {"pt_pt", 0x0816}, {"pt", 0x0416},
    {"es-mx", 0x080A}, {"es_mx", 0x080A}, {"es", 0x080A},
};

// The language of a tag; 0 when the tag names none we know.
LANGID from_tag(std::string tag) {
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!tag.empty() && std::isdigit(static_cast<unsigned char>(tag[0])))
    return static_cast<LANGID>(std::strtoul(tag.c_str(), nullptr, 0));
  size_t dot = tag.find('.');
  if (dot != std::string::npos) tag = tag.substr(0, dot);
  for (const auto& l : kLanguages)
    if (tag == l.tag) return l.id;
  size_t sep = tag.find_first_of("-_");
  if (sep != std::string::npos) return from_tag(tag.substr(0, sep));
  return 0;
}

}  // namespace

LANGID machine_language() {
  std::string tag = w32::machine::language();
  if (tag.empty() || w32::iequals(tag, "auto")) {
    const char* lang = std::getenv("LANG");
    tag = (lang && *lang && std::strcmp(lang, "C") != 0 && std::strcmp(lang, "POSIX") != 0) ? lang
                                                                                            : "en";
    // The host's locale may be any language; ours fall back to English without a word.
    LANGID id = from_tag(tag);
    return id ? id : 0x0409;
  }
  LANGID id = from_tag(tag);
  if (id) return id;
  w32::machine::report_setting("language", tag, "en",
                               "is not a known language (en, zh-TW, zh-CN, de, fr, ja, pt-BR, "
                               "pt-PT, es-MX)");
  return 0x0409;
}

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
  auto& f = (*found)[d->data];
  f = Found{d->data, d->size};
  return &f;
}

}  // namespace w32::res

int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int max) {
  const char* s = w32::res::find_string(module, id);
  if (!s) {
    if (buf && max > 0) buf[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (!buf || max <= 0) return 0;
  int n = static_cast<int>(std::strlen(s));
  if (n > max - 1) n = max - 1;
  std::memcpy(buf, s, n);
  buf[n] = 0;
  return n;
}

LANGID GetUserDefaultLangID(void) {
  return w32::res::machine_language();
}
LANGID GetSystemDefaultLangID(void) {
  return w32::res::machine_language();
}
LCID GetUserDefaultLCID(void) {
  return w32::res::machine_language();
}
LCID GetThreadLocale(void) {
  return w32::res::machine_language();
}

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
