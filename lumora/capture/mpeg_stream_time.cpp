/*
 * The time an MPEG-1 system stream holds; see mpeg_stream_time.h. Only the file's head and
 * tail are read: a pack header is never far from either end.
 */
#include "capture/mpeg_stream_time.h"

#include <cstdint>
#include <algorithm>
#include <optional>
#include <vector>

#include "w32/kernel.h"

namespace {

constexpr DWORD kScanBytes = 262144;

std::vector<uint8_t> ReadAt(HANDLE h, DWORD offset, DWORD size) {
  std::vector<uint8_t> bytes(size);
  ::SetFilePointer(h, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
  DWORD got = 0;
  if (!::ReadFile(h, bytes.data(), size, &got, nullptr)) got = 0;
  bytes.resize(got);
  return bytes;
}

// The 33-bit clock reference of an MPEG-1 pack header starting at p (its start code first).
std::optional<uint64_t> ScrAt(const std::vector<uint8_t>& b, size_t p) {
  if (p + 9 > b.size() || (b[p + 4] & 0xF0) != 0x20) return std::nullopt;
  const uint8_t* s = &b[p + 4];
  return (uint64_t(s[0] >> 1) & 0x07) << 30 | uint64_t(s[1]) << 22 | uint64_t(s[2] >> 1) << 15 |
         uint64_t(s[3]) << 7 | uint64_t(s[4] >> 1);
}

bool IsPackStart(const std::vector<uint8_t>& b, size_t i) {
  return b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == 0xBA;
}

std::optional<uint64_t> FirstScr(const std::vector<uint8_t>& b) {
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if (IsPackStart(b, i))
      if (auto scr = ScrAt(b, i)) return scr;
  return std::nullopt;
}

std::optional<uint64_t> LastScr(const std::vector<uint8_t>& b) {
  for (size_t i = b.size() >= 4 ? b.size() - 4 : 0; b.size() >= 4; --i) {
    if (IsPackStart(b, i))
      if (auto scr = ScrAt(b, i)) return scr;
    if (i == 0) break;
  }
  return std::nullopt;
}

}  // namespace

unsigned MpegStreamSeconds(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = ::GetFileSize(h, nullptr);
  std::optional<uint64_t> first, last;
  if (size != INVALID_FILE_SIZE) {
    first = FirstScr(ReadAt(h, 0, std::min(size, kScanBytes)));
    const DWORD tail = size > kScanBytes ? size - kScanBytes : 0;
    last = LastScr(ReadAt(h, tail, size - tail));
  }
  ::CloseHandle(h);
  if (!first || !last || *last < *first) return 0;
  return static_cast<unsigned>((*last - *first) / 90000);
}
