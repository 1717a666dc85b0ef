/*
 * Loading a BMP file into a packed DIB: everything after the 14-byte file header goes into a
 * block of the whole file length (so the block ends with 14 spare zero bytes). The file header's
 * size and offset fields are not consulted; the picture is checked against what was read
 * instead, so that whoever draws or reads the DIB can trust its header.
 */
#include <cstring>

#include "dib_layout.h"
#include "lumora/image/dib.h"

namespace {

constexpr DWORD kFileHeader = 14;
constexpr WORD kBmpType = 0x4D42;  // "BM"

}  // namespace

HGLOBAL LoadDibFromBmpFile(HANDLE file) {
  DWORD high = 0;
  const DWORD length = GetFileSize(file, &high);
  if ((length == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0) return nullptr;

  BYTE file_header[kFileHeader];
  DWORD got = 0;
  if (!ReadFile(file, file_header, kFileHeader, &got, nullptr) || got < kFileHeader) return nullptr;
  WORD type;
  std::memcpy(&type, file_header, sizeof type);
  if (type != kBmpType || length < kFileHeader) return nullptr;

  HGLOBAL dib = GlobalAlloc(GHND, length);
  if (!dib) return nullptr;
  auto* block = static_cast<BYTE*>(GlobalLock(dib));
  const DWORD want = length - kFileHeader;
  got = 0;
  bool ok = block && ReadFile(file, block, want, &got, nullptr) && got == want &&
            lumora::image::dib_layout_fits(block, want);
  if (block) GlobalUnlock(dib);
  if (!ok) {
    GlobalFree(dib);
    return nullptr;
  }
  return dib;
}
