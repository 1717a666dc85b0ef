/*
 * Building a VS_VERSIONINFO block from a description. Plain code without the rest of the
 * platform, so the build's generator of version sections uses it too.
 *
 * A block is a tree of nodes: length, value length, type (0 binary, 1 text), a UTF-16 key, the
 * value, then the children, each part aligned to four bytes.
 */
#include "w32/winver.h"

namespace w32::version {
namespace {

std::u16string utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0 && i + 3 < s.size()) {
      cp = ((c & 7u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
           (s[i + 3] & 0x3Fu);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0xFu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      n = 2;
    }
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

void put16(std::vector<uint8_t>& b, size_t at, WORD v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void pad4(std::vector<uint8_t>& b) {
  while (b.size() % 4) b.push_back(0);
}
void append_key(std::vector<uint8_t>& b, const std::string& key) {
  for (char16_t c : utf16(key)) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  pad4(b);
}

// Appends one node; `children` appends the child nodes. Returns nothing: the lengths are
// patched in once the node is complete.
template <class Children>
void node(std::vector<uint8_t>& b, const std::string& key, WORD type, const void* value,
          size_t value_bytes, WORD value_length, Children children) {
  pad4(b);
  size_t start = b.size();
  b.resize(b.size() + 6);
  put16(b, start + 2, value_length);
  put16(b, start + 4, type);
  append_key(b, key);
  const uint8_t* v = static_cast<const uint8_t*>(value);
  b.insert(b.end(), v, v + value_bytes);
  pad4(b);
  children(b);
  put16(b, start, static_cast<WORD>(b.size() - start));
}

void no_children(std::vector<uint8_t>&) {}

char hex(unsigned v) {
  return "0123456789ABCDEF"[v & 15];
}

std::string table_key(WORD lang, WORD cp) {
  std::string k;
  for (int shift = 12; shift >= 0; shift -= 4) k += hex(lang >> shift);
  for (int shift = 12; shift >= 0; shift -= 4) k += hex(cp >> shift);
  return k;
}

}  // namespace

std::vector<uint8_t> build_block(const Description& d) {
  VS_FIXEDFILEINFO f{};
  f.dwSignature = VS_FFI_SIGNATURE;
  f.dwStrucVersion = VS_FFI_STRUCVERSION;
  f.dwFileVersionMS = (DWORD(d.file_version[0]) << 16) | d.file_version[1];
  f.dwFileVersionLS = (DWORD(d.file_version[2]) << 16) | d.file_version[3];
  f.dwProductVersionMS = (DWORD(d.product_version[0]) << 16) | d.product_version[1];
  f.dwProductVersionLS = (DWORD(d.product_version[2]) << 16) | d.product_version[3];
  f.dwFileFlagsMask = 0x3F;
  f.dwFileOS = VOS__WINDOWS32;
  f.dwFileType = d.file_type;
  std::vector<uint8_t> b;
  node(b, "VS_VERSION_INFO", 0, &f, sizeof f, sizeof f, [&](std::vector<uint8_t>& b1) {
    node(b1, "StringFileInfo", 1, nullptr, 0, 0, [&](std::vector<uint8_t>& b2) {
      node(b2, table_key(d.language, d.code_page), 1, nullptr, 0, 0, [&](std::vector<uint8_t>& b3) {
        for (const auto& [key, text] : d.strings) {
          std::u16string t = utf16(text);
          t += u'\0';
          node(b3, key, 1, t.data(), t.size() * 2, static_cast<WORD>(t.size()), no_children);
        }
      });
    });
    node(b1, "VarFileInfo", 1, nullptr, 0, 0, [&](std::vector<uint8_t>& b2) {
      DWORD translation = DWORD(d.language) | (DWORD(d.code_page) << 16);
      node(b2, "Translation", 0, &translation, 4, 4, no_children);
    });
  });
  return b;
}

}  // namespace w32::version
