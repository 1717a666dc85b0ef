/*
 * The soundness check of a packed DIB; see dib_layout.h.
 */
#include "dib_layout.h"

#include <cstdint>
#include <cstring>

#include <w32/gdi.h>

#include "lumora/image/dib.h"

namespace lumora::image {

namespace {

// Works out where a packed DIB's colour table and rows would end and accepts the block only if
// that lies inside it. The header form is settled first, because GetDibWidth and GetDibHeight read
// a full header without knowing the block's length.
constexpr uint32_t kWindowsHeader = sizeof(BITMAPINFOHEADER);
constexpr uint32_t kCoreHeader = sizeof(BITMAPCOREHEADER);
constexpr size_t kMaskBytes = 12;

uint64_t magnitude(LONG v) {
  // Converting before negating makes the most negative LONG come out as 2147483648, where -v would
  // overflow.
  return v < 0 ? 0 - static_cast<uint64_t>(v) : v;
}

}  // namespace

bool dib_layout_fits(const BYTE* block, size_t bytes) {
  if (!block || bytes < sizeof(DWORD)) return false;
  uint32_t header_size;
  std::memcpy(&header_size, block, sizeof header_size);
  uint64_t entries;
  unsigned entry_bytes;
  WORD bits;
  if (header_size == kWindowsHeader) {
    if (bytes < kWindowsHeader) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    bits = h.biBitCount;
    // The readers hold the table size in 16 bits; a longer table would put the rows inside it.
    entries = h.biClrUsed;
    entry_bytes = sizeof(RGBQUAD);
    // At 4 bytes an entry, 16383 colours pass and 16384 do not.
    if (entries * entry_bytes > 0xFFFF) return false;
    if (h.biCompression == BI_BITFIELDS && bytes < kWindowsHeader + kMaskBytes) return false;
  } else if (header_size == kCoreHeader) {
    if (bytes < kCoreHeader) return false;
    BITMAPCOREHEADER h;
    std::memcpy(&h, block, sizeof h);
    bits = h.bcBitCount;
    entries = 0;
    entry_bytes = sizeof(RGBTRIPLE);
  } else {
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // No stated count means a full table, 256 entries at 8 bits.
  if (entries == 0 && bits <= 8) entries = uint64_t{1} << bits;

  const uint64_t rows_at = header_size + entries * entry_bytes;
  if (rows_at > bytes) return false;
  const uint64_t width = magnitude(GetDibWidth(block));
  const uint64_t height = magnitude(GetDibHeight(block));
  const uint64_t stride = (width * bits + 31) / 32 * 4;
  const uint64_t room = bytes - rows_at;
  // A zero width gives a zero stride, which needs no room and must not reach the division.
  return stride == 0 || height <= room / stride;
}

}  // namespace lumora::image
