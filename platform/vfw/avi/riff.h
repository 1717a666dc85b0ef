/*
 * The building blocks of RIFF files, which AVI files are: four-character codes and the
 * little-endian fields of chunk headers and index entries, read from and appended to bytes.
 */
#ifndef W32_VFW_AVI_RIFF_H
#define W32_VFW_AVI_RIFF_H

#include <cstdint>
#include <vector>

namespace w32::vfw::riff {

// A chunk id, list type or stream FOURCC as the file stores it ("RIFF", "movi", "ix00").
constexpr uint32_t fourcc(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

inline uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void put64(std::vector<uint8_t>& v, uint64_t x) {
  for (int i = 0; i < 8; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

}  // namespace w32::vfw::riff

#endif
