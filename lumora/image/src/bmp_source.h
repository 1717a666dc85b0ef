/*
 * Reading a BMP file for the JPEG converter: the file's contents after its file header, sized
 * by the header's file-size field, and the picture they describe, checked before any pixel is
 * touched.
 */
#ifndef LUMORA_IMAGE_BMP_SOURCE_H
#define LUMORA_IMAGE_BMP_SOURCE_H

#include <cstddef>
#include <memory>

#include <w32/types.h>

namespace lumora::image {

enum class BmpSourceStatus {
  Ready,
  CannotOpen,   // the file cannot be opened for reading
  ShortHeader,  // fewer than 14 bytes
  Refused,      // a header, size or bit count the converter does not take
};

// A bottom-up picture of 16 (5-5-5) or 24 bits: `height` rows of `stride` bytes from `rows`.
struct BmpSource {
  std::unique_ptr<BYTE[]> data;  // the file after its file header
  size_t size = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  size_t stride = 0;
  const BYTE* rows = nullptr;
};

// Takes the 40-byte Windows header form whose rows follow it directly. Refused: a file-size
// field below a file header and an information header, or beyond the file's real length; a
// header size other than 40; a width or height that is not positive; a bit count other than 16
// and 24; rows that do not fit within the data.
BmpSourceStatus read_bmp_source(const char* path, BmpSource& out);

// The same checks on contents already in memory (the file after its file header, `size`
// bytes); the source borrows them.
BmpSourceStatus describe_bmp_source(const BYTE* data, size_t size, BmpSource& out);

}  // namespace lumora::image

#endif
