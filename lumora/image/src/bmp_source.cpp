/*
 * The converter's BMP reader; see bmp_source.h.
 */
#include "bmp_source.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <w32/gdi.h>
#include <w32/kernel.h>

namespace lumora::image {

namespace {

// Loads what follows a BMP's 14-byte file header into memory and accepts it only if the picture it
// describes fits there. read_bmp_source opens and closes the file around read_contents, which
// sizes and fills the buffer and passes it to describe_bmp_source for the checks. The description
// is filled in only when all checks pass, and its rows point into the buffer.
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = sizeof(BITMAPINFOHEADER);

uint32_t read32(const BYTE* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The file's length, leaving the position where it was; -1 when it cannot be told.
long file_length(FILE* f) {
  const long at = std::ftell(f);
  if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  if (std::fseek(f, at, SEEK_SET) != 0) return -1;
  return end;
}

BmpSourceStatus read_contents(FILE* f, BmpSource& out) {
  BYTE file_header[kFileHeader];
  if (std::fread(file_header, 1, kFileHeader, f) < kFileHeader) return BmpSourceStatus::ShortHeader;
  // The size field decides how much is read, so it must neither undercut the two headers nor
  // promise more than the file holds.
  const uint64_t declared = read32(file_header + 2);
  const long length = file_length(f);
  if (length < 0 || declared < kFileHeader + kInfoHeader ||
      declared > static_cast<uint64_t>(length))
    return BmpSourceStatus::Refused;
  const size_t size = static_cast<size_t>(declared - kFileHeader);
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size]);
  if (!data || std::fread(data.get(), 1, size, f) < size) return BmpSourceStatus::Refused;
  BmpSourceStatus status = describe_bmp_source(data.get(), size, out);
  if (status == BmpSourceStatus::Ready) {
    // Moving the pointer leaves the buffer at the same address, so out.rows, already set to point
    // into it, stays valid.
    out.data = std::move(data);
    out.size = size;
  }
  return status;
}

}  // namespace

BmpSourceStatus describe_bmp_source(const BYTE* data, size_t size, BmpSource& out) {
  if (size < kInfoHeader) return BmpSourceStatus::Refused;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof h);
  if (h.biSize != kInfoHeader) return BmpSourceStatus::Refused;
  if (h.biBitCount != 16 && h.biBitCount != 24) return BmpSourceStatus::Refused;
  if (h.biWidth <= 0 || h.biHeight <= 0) return BmpSourceStatus::Refused;
  // Rounds a row up to 4 bytes: 5 pixels at 24 bits take 15 bytes, and 15 + 3 = 18 is masked down
  // to 16.
  const uint64_t stride =
      (static_cast<uint64_t>(h.biWidth) * (h.biBitCount / 8) + 3) & ~uint64_t{3};
  // Dividing the room avoids a height times stride product that could overflow. The width is
  // positive here, so stride is at least 4 and never a zero divisor.
  if (static_cast<uint64_t>(h.biHeight) > (size - kInfoHeader) / stride)
    return BmpSourceStatus::Refused;
  out.width = h.biWidth;
  out.height = h.biHeight;
  out.bits = h.biBitCount;
  out.stride = static_cast<size_t>(stride);
  out.rows = data + kInfoHeader;
  return BmpSourceStatus::Ready;
}

BmpSourceStatus read_bmp_source(const char* path, BmpSource& out) {
  FILE* f = w32_fopen(path, "rb");
  if (!f) return BmpSourceStatus::CannotOpen;
  BmpSourceStatus status = read_contents(f, out);
  std::fclose(f);
  return status;
}

}  // namespace lumora::image
