/*
 * The VS_VERSIONINFO block: finding one inside a file, and the reading functions
 * GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA.
 *
 * The A functions hand back texts in the platform's A encoding (UTF-8 here). Like the platform,
 * GetFileVersionInfoSizeA asks for more than the block: VerQueryValueA converts a text value
 * into the space behind the block, at twice the original's offset, where four bytes per UTF-16
 * unit are free for it, so the pointer it returns stays valid as long as the caller's buffer.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel/internal.h"
#include "w32/kernel.h"
#include "w32/winver.h"

namespace fs = std::filesystem;

namespace w32::version {
namespace {

// UTF-8 of at most max_units UTF-16LE units at b, up to a zero unit.
std::string utf8_of(const uint8_t* b, size_t max_units) {
  auto unit = [b](size_t i) { return static_cast<char32_t>(b[2 * i] | (b[2 * i + 1] << 8)); };
  std::string out;
  for (size_t i = 0; i < max_units && unit(i); ++i) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < max_units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// ---- reading ----

struct Node {
  size_t start = 0, length = 0;
  WORD value_length = 0, type = 0;
  std::string key;
  size_t value = 0;     // offset of the value
  size_t children = 0;  // offset of the first child
};

WORD get16(const uint8_t* b, size_t at) {
  return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}

// The node at `at` inside [0, end), checked against the bounds.
bool read_node(const uint8_t* b, size_t at, size_t end, Node& n) {
  if (at + 6 > end) return false;
  n.start = at;
  n.length = get16(b, at);
  n.value_length = get16(b, at + 2);
  n.type = get16(b, at + 4);
  if (n.length < 6 || at + n.length > end) return false;
  size_t k = at + 6;
  size_t limit = at + n.length;
  size_t units = 0;
  while (k + 1 < limit && get16(b, k) != 0) k += 2, ++units;
  if (k + 1 >= limit) return false;
  n.key = utf8_of(b + at + 6, units);
  k += 2;
  n.value = (k + 3) & ~size_t(3);
  size_t value_bytes = n.type == 1 ? size_t(n.value_length) * 2 : n.value_length;
  if (n.value > limit || n.value + value_bytes > limit) return false;
  n.children = (n.value + value_bytes + 3) & ~size_t(3);
  return true;
}

size_t block_size(const void* block) {
  return get16(static_cast<const uint8_t*>(block), 0);
}

}  // namespace

std::string text_of_value(const uint8_t* b, size_t units) {
  return utf8_of(b, units);
}

std::vector<uint8_t> find_block(const fs::path& host_file) {
  std::ifstream in(host_file, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::u16string key = u"VS_VERSION_INFO";
  const uint8_t* needle = reinterpret_cast<const uint8_t*>(key.c_str());
  const size_t needle_size = (key.size() + 1) * 2;
  auto it = data.begin();
  while (true) {
    it = std::search(it, data.end(), needle, needle + needle_size);
    if (it == data.end()) return {};
    size_t at = static_cast<size_t>(it - data.begin());
    Node root;
    if (at >= 6 && (at - 6) % 2 == 0 && read_node(data.data(), at - 6, data.size(), root) &&
        root.key == "VS_VERSION_INFO" && root.value_length == sizeof(VS_FIXEDFILEINFO)) {
      DWORD sig = 0;
      std::memcpy(&sig, data.data() + root.value, 4);
      if (sig == VS_FFI_SIGNATURE)
        return std::vector<uint8_t>(data.begin() + root.start,
                                    data.begin() + root.start + root.length);
    }
    ++it;
  }
}

std::string block_string(const std::vector<uint8_t>& found, const char* key) {
  if (found.empty()) return "";
  // Laid out as GetFileVersionInfoA lays it: the A form of a text is made after the block.
  std::vector<uint8_t> block(found.size() * 3, 0);
  std::memcpy(block.data(), found.data(), found.size());
  void* p = nullptr;
  UINT n = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &n) || n < 4) return "";
  WORD lang_cp[2];
  std::memcpy(lang_cp, p, 4);
  char path[96];
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", lang_cp[0], lang_cp[1], key);
  if (!VerQueryValueA(block.data(), path, &p, &n) || !p) return "";
  return std::string(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), n));
}

}  // namespace w32::version

using w32::version::find_block;

namespace {

bool host_of(LPCSTR name, fs::path& host) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return w32::kernel::resolve_path(name, host);
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR name, LPDWORD handle) {
  if (handle) *handle = 0;
  fs::path host;
  if (!host_of(name, host)) return 0;
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::vector<uint8_t> b = find_block(host);
  if (b.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(b.size() * 3);
}

BOOL GetFileVersionInfoA(LPCSTR name, DWORD, DWORD len, LPVOID data) {
  fs::path host;
  if (!data || !host_of(name, host)) {
    if (!data) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<uint8_t> b = find_block(host);
  if (b.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  // A short buffer gets what fits, as on the platform; the reader checks the lengths.
  size_t n = std::min<size_t>(len, b.size());
  std::memcpy(data, b.data(), n);
  if (len >= b.size() * 3) std::memset(static_cast<uint8_t*>(data) + b.size(), 0, b.size() * 2);
  if (n < b.size()) {
    // Keep the root length consistent with what was copied.
    uint8_t* d = static_cast<uint8_t*>(data);
    if (n >= 2) {
      d[0] = static_cast<uint8_t>(n);
      d[1] = static_cast<uint8_t>(n >> 8);
    }
  }
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR sub, LPVOID* out, PUINT len) {
  using namespace w32::version;
  if (!block || !sub || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint8_t* b = static_cast<const uint8_t*>(block);
  size_t end = block_size(block);
  Node n;
  if (!read_node(b, 0, end, n)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  std::string path(sub);
  size_t i = 0;
  while (true) {
    while (i < path.size() && path[i] == '\\') ++i;
    if (i >= path.size()) break;
    size_t j = path.find('\\', i);
    std::string part = path.substr(i, j == std::string::npos ? std::string::npos : j - i);
    i = j == std::string::npos ? path.size() : j;
    bool found = false;
    Node child;
    for (size_t at = n.children; at + 6 <= n.start + n.length;) {
      if (!read_node(b, at, n.start + n.length, child)) break;
      if (_stricmp(child.key.c_str(), part.c_str()) == 0) {
        found = true;
        break;
      }
      at = (at + child.length + 3) & ~size_t(3);
    }
    if (!found) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    n = child;
  }
  if (n.value_length == 0 && n.start != 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  if (n.type == 1) {
    // The A form of the text, in the second half of the caller's buffer.
    std::string text = w32::version::text_of_value(b + n.value, n.value_length);
    char* ansi = const_cast<char*>(reinterpret_cast<const char*>(b + end + 2 * n.value));
    size_t room = size_t(n.value_length) * 4;
    size_t k = std::min(text.size(), room ? room - 1 : 0);
    if (room) {
      std::memcpy(ansi, text.data(), k);
      ansi[k] = 0;
    }
    *out = ansi;
    if (len) *len = static_cast<UINT>(k + 1);
  } else {
    *out = const_cast<uint8_t*>(b + n.value);
    if (len) *len = n.value_length;
  }
  return TRUE;
}
