/*
 * w32reg: reads and changes the registry of a machine from the host, for the settings a
 * program keeps there that no dialog of it offers (a program's per-user profile lives under
 * HKEY_CURRENT_USER\Software\...). The machine is $W32_ROOT, or the default machine, or the
 * folder given with --machine.
 *
 *   w32reg [--machine DIR] query KEY [NAME]             a value, or a key's values and subkeys
 *   w32reg [--machine DIR] set KEY NAME TYPE DATA       creates the key if need be
 *   w32reg [--machine DIR] delete KEY [NAME]            a value, or a key without subkeys
 *
 * KEY is a root (HKEY_CURRENT_USER or HKCU, HKEY_LOCAL_MACHINE or HKLM, HKEY_CLASSES_ROOT or
 * HKCR, HKEY_USERS or HKU, HKEY_CURRENT_CONFIG or HKCC) and a path below it, with "\" or "/".
 * TYPE is REG_SZ, REG_EXPAND_SZ, REG_DWORD (decimal or 0x hex) or REG_BINARY (hex digits).
 * NAME "" is the key's default value. Exit status: 0 done, 1 the key or value does not exist,
 * 2 the command is wrong (usage on standard error), 3 the registry refused (message on
 * standard error).
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "w32/advapi.h"
#include "w32/machine.h"
#include "w32/winerror.h"

namespace {

// main turns the command line into a KeyName and hands it to query, set or remove, which open the
// key, act on it and close it again. Their result is one of these statuses and becomes the
// program's exit status; usage and refused print a message and return the matching status, so a
// caller can report and leave in one statement. set checks the type and data before it creates the
// key, so a rejected command leaves the registry unchanged. Throughout, a null name pointer means
// the key itself, while an empty name means its default value.
constexpr int kDone = 0, kMissing = 1, kUsage = 2, kRefused = 3;

const char* kUsageText =
    "usage: w32reg [--machine DIR] query KEY [NAME]\n"
    "       w32reg [--machine DIR] set KEY NAME TYPE DATA\n"
    "       w32reg [--machine DIR] delete KEY [NAME]\n"
    "KEY: HKCU|HKLM|HKCR|HKU|HKCC (or HKEY_...) and a path, e.g.\n"
    "     \"HKCU\\Software\\Local AppWizard-Generated Applications\\Kestrane USB Tavro\\Main\"\n"
    "TYPE: REG_SZ, REG_EXPAND_SZ, REG_DWORD (decimal or 0x hex), REG_BINARY (hex digits)\n"
    "The machine is $W32_ROOT unless --machine names one.\n";

int usage(const std::string& why) {
  std::fprintf(stderr, "w32reg: %s\n%s", why.c_str(), kUsageText);
  return kUsage;
}

struct KeyName {
  // One of the predefined root handles, which are used without being opened and are not closed
  // here.
  HKEY root = nullptr;
  std::string path;  // below the root, '\' separated
  // The name used in output, always with the short root: "hkey_current_user/Software/" is shown as
  // HKCU\Software.
  std::string shown;
};

// Splits the text at the first separator, after turning every '/' into '\'. "hkcu/Software/X/"
// gives the root HKCU and the path Software\X: the root's case does not matter, and trailing
// separators are dropped. False means the root is unknown, and out is then untouched.
bool parse_key(const std::string& text, KeyName& out) {
  std::string t = text;
  for (char& c : t)
    if (c == '/') c = '\\';
  const size_t cut = t.find('\\');
  std::string root = t.substr(0, cut);
  for (char& c : root) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Root {
    const char *longer, *shorter;
    HKEY key;
  } roots[] = {{"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
               {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
               {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
               {"HKEY_USERS", "HKU", HKEY_USERS},
               {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG}};
  for (const Root& r : roots) {
    if (root != r.longer && root != r.shorter) continue;
    out.root = r.key;
    // Without a separator the whole text was the root, and the empty path stands for the root key
    // itself.
    out.path = cut == std::string::npos ? "" : t.substr(cut + 1);
    while (!out.path.empty() && out.path.back() == '\\') out.path.pop_back();
    out.shown = std::string(r.shorter) + (out.path.empty() ? "" : "\\" + out.path);
    return true;
  }
  return false;
}

std::string reason(LONG rc) {
  switch (rc) {
    case ERROR_FILE_NOT_FOUND:
      return "does not exist";
    case ERROR_ACCESS_DENIED:
      return "access is denied";
    case ERROR_DISK_FULL:
      return "the disk is full";
    case ERROR_KEY_DELETED:
      return "the key was deleted";
    case ERROR_REGISTRY_CORRUPT:
      return "the registry is damaged";
    default:
      return "the registry refused (error " + std::to_string(rc) + ")";
  }
}

// Only ERROR_FILE_NOT_FOUND becomes status 1, so a script can tell something absent from a
// registry that would not do as asked.
int refused(const std::string& what, LONG rc) {
  std::fprintf(stderr, "w32reg: %s: %s\n", what.c_str(), reason(rc).c_str());
  return rc == ERROR_FILE_NOT_FOUND ? kMissing : kRefused;
}

const char* type_name(DWORD type) {
  switch (type) {
    case REG_NONE:
      return "REG_NONE";
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_DWORD:
      return "REG_DWORD";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    default:
      return "REG_UNKNOWN";
  }
}

// Formats data for one output line. A DWORD that is not exactly four bytes long, and any type
// without a form of its own, falls through to the hex dump at the end.
std::string shown_data(DWORD type, const std::vector<BYTE>& data) {
  char buf[16];
  if (type == REG_DWORD && data.size() == 4) {
    DWORD v;
    std::memcpy(&v, data.data(), 4);
    std::snprintf(buf, sizeof buf, "0x%lx", static_cast<unsigned long>(v));
    return buf;
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    std::string s(data.begin(), data.end());
    // Cuts at the first zero byte; data stored without a terminator is shown whole, since find
    // then gives npos.
    return s.substr(0, s.find('\0'));
  }
  if (type == REG_MULTI_SZ) {
    std::string s(data.begin(), data.end()), out;
    // Walks the strings up to the empty one that closes the list. The bytes a, 0, b, 0, 0 print as
    // a\0b, with the separator written as a visible backslash and zero: at goes from 0 to 2 to 4,
    // where the zero ends the loop. A last string without a terminator is taken to the end of the
    // data.
    for (size_t at = 0; at < s.size() && s[at];) {
      size_t end = s.find('\0', at);
      if (!out.empty()) out += "\\0";
      out += s.substr(at, end - at);
      at = end == std::string::npos ? s.size() : end + 1;
    }
    return out;
  }
  std::string out;
  for (BYTE b : data) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

void print_value(const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  std::printf("    %s    %s    %s\n", name.empty() ? "(Default)" : name.c_str(), type_name(type),
              shown_data(type, data).c_str());
}

int query(const KeyName& k, const char* name) {
  HKEY key = nullptr;
  if (LONG rc = RegOpenKeyExA(k.root, k.path.c_str(), 0, KEY_READ, &key))
    return refused(k.shown, rc);
  int result = kDone;
  std::printf("%s\n", k.shown.c_str());
  if (name) {
    DWORD type = 0, size = 0;
    // The first call asks for the size alone, and the second fills a buffer of that size. The
    // resize afterwards keeps just the bytes the second call reported.
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    if (rc == ERROR_SUCCESS) {
      data.resize(size);
      print_value(name, type, data);
    } else {
      result = refused(k.shown + " " + (*name ? name : "(Default)"), rc);
    }
  } else {
    for (DWORD i = 0;; ++i) {
      char value_name[16384];
      DWORD name_size = sizeof value_name, type = 0, size = 0;
      if (RegEnumValueA(key, i, value_name, &name_size, nullptr, &type, nullptr, &size)) break;
      std::vector<BYTE> data(size);
      // The first call replaced name_size with the name's length, which does not count the
      // terminator. Passing that back as the capacity would leave the buffer one character short,
      // so the full size is set again.
      name_size = sizeof value_name;
      if (RegEnumValueA(key, i, value_name, &name_size, nullptr, &type, data.data(), &size)) break;
      data.resize(size);
      print_value(std::string(value_name, name_size), type, data);
    }
    for (DWORD i = 0;; ++i) {
      // Room for the longest key name the registry allows, 255 characters, and its terminator.
      char sub[256];
      DWORD size = sizeof sub;
      if (RegEnumKeyExA(key, i, sub, &size, nullptr, nullptr, nullptr, nullptr)) break;
      std::printf("%s\\%.*s\n", k.shown.c_str(), static_cast<int>(size), sub);
    }
  }
  RegCloseKey(key);
  return result;
}

// Sets v only when c is a hex digit, in either case.
bool hex_digit(char c, BYTE& v) {
  if (c >= '0' && c <= '9')
    v = static_cast<BYTE>(c - '0');
  else if (c >= 'a' && c <= 'f')
    v = static_cast<BYTE>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    v = static_cast<BYTE>(c - 'A' + 10);
  else
    return false;
  return true;
}

int set(const KeyName& k, const std::string& name, const std::string& type,
        const std::string& text) {
  DWORD kind = 0;
  std::vector<BYTE> data;
  if (type == "REG_SZ" || type == "REG_EXPAND_SZ") {
    kind = type == "REG_SZ" ? REG_SZ : REG_EXPAND_SZ;
    data.assign(text.begin(), text.end());
    // The terminator is part of a string value's stored data, so "x" is written as two bytes.
    data.push_back(0);
  } else if (type == "REG_DWORD") {
    kind = REG_DWORD;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise look like a bad number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // An empty text needs its own test because *end is then zero, as after a complete number. The
    // sign is tested because strtoull accepts a minus and wraps the result round; *end catches
    // leftovers, as in "10x".
    if (text.empty() || text[0] == '-' || *end || errno || v > 0xFFFFFFFFull)
      return usage("REG_DWORD data \"" + text + "\" is not a number from 0 to 4294967295");
    const DWORD d = static_cast<DWORD>(v);
    data.resize(4);
    std::memcpy(data.data(), &d, 4);
  } else if (type == "REG_BINARY") {
    kind = REG_BINARY;
    BYTE hi = 0, lo = 0;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      if (!hex_digit(text[i], hi) || !hex_digit(text[i + 1], lo)) break;
      data.push_back(static_cast<BYTE>(hi << 4 | lo));
    }
    // Catches an odd length and a bad digit alike, as both leave fewer bytes than pairs: "abc"
    // yields one byte, and 2 is not 3. Empty text passes and stores a value with no bytes.
    if (data.size() * 2 != text.size())
      return usage("REG_BINARY data \"" + text + "\" is not pairs of hex digits");
  } else {
    return usage("unknown type \"" + type + "\"");
  }
  HKEY key = nullptr;
  if (LONG rc = RegCreateKeyExA(k.root, k.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr))
    return refused(k.shown, rc);
  const LONG rc =
      RegSetValueExA(key, name.c_str(), 0, kind, data.data(), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
  return rc ? refused(k.shown + " " + name, rc) : kDone;
}

int remove(const KeyName& k, const char* name) {
  if (!name) {
    // An empty path would aim the deletion at the predefined root itself.
    if (k.path.empty()) return usage("a root key cannot be deleted");
    HKEY key = nullptr;
    if (LONG rc = RegOpenKeyExA(k.root, k.path.c_str(), 0, KEY_READ, &key))
      return refused(k.shown, rc);
    DWORD subkeys = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    // Deletion does not recurse: the tool itself refuses a key that still has subkeys, before
    // RegDeleteKeyA is called.
    if (subkeys) {
      std::fprintf(stderr, "w32reg: %s: has subkeys; delete them first\n", k.shown.c_str());
      return kRefused;
    }
    const LONG rc = RegDeleteKeyA(k.root, k.path.c_str());
    return rc ? refused(k.shown, rc) : kDone;
  }
  HKEY key = nullptr;
  if (LONG rc = RegOpenKeyExA(k.root, k.path.c_str(), 0, KEY_ALL_ACCESS, &key))
    return refused(k.shown, rc);
  const LONG rc = RegDeleteValueA(key, name);
  RegCloseKey(key);
  return rc ? refused(k.shown + " " + name, rc) : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s", kUsageText);
    return kDone;
  }
  if (args.size() >= 2 && args[0] == "--machine") {
    // Must come before any registry call, so that the handlers work on the machine named. Removing
    // the two arguments lets the rest be read by the same positions with or without the option,
    // which counts only when it comes first.
    w32::machine::reopen(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return usage(args.empty() ? "no command" : "no key");
  // A reference into args, so it is taken after the erase above, which moves the elements.
  const std::string& verb = args[0];
  KeyName key;
  if (!parse_key(args[1], key)) return usage("\"" + args[1] + "\" does not start with a root key");
  // The argument count decides between null and a name, so an explicit "" reaches query as the
  // default value instead of listing the key.
  if (verb == "query" && args.size() <= 3)
    return query(key, args.size() == 3 ? args[2].c_str() : nullptr);
  if (verb == "set" && args.size() == 5) return set(key, args[2], args[3], args[4]);
  if (verb == "delete" && args.size() <= 3)
    return remove(key, args.size() == 3 ? args[2].c_str() : nullptr);
  // Reached when no form above matched, so a known verb here can only have the wrong number of
  // arguments.
  if (verb != "query" && verb != "set" && verb != "delete")
    return usage("unknown command \"" + verb + "\"");
  return usage("wrong number of arguments for " + verb);
}
