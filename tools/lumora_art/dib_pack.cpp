/*
 * Packing canvases into DIBs; see dib_pack.h. Written byte by byte in little-endian order so
 * the output is the same on any build host.
 */
#include "dib_pack.h"

namespace lumora_art {

namespace {

// Serialises a canvas as a 4-bit bitmap with its header and palette, either as a plain DIB or as
// an icon image with a transparency mask. Both packers write the header first, then the colour
// rows; pack_icon4() adds the mask rows after them. bmp_file() puts a file header in front of a
// finished DIB.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

size_t stride(int width, int bits) {
  // Rows are padded to whole 32-bit units: 9 pixels at 4 bits are 36 bits, so (36 + 31) / 32 = 2
  // units, or 8 bytes.
  return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

void header(std::vector<uint8_t>& out, int width, int height, uint32_t image_size) {
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);  // planes
  put16(out, 4);  // bits per pixel
  put32(out, 0);  // BI_RGB
  put32(out, image_size);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 16);  // colours used
  put32(out, 0);
  for (uint32_t rgb : kPalette) {
    // Palette entries are stored blue, green, red, then a zero byte.
    out.push_back(static_cast<uint8_t>(rgb));
    out.push_back(static_cast<uint8_t>(rgb >> 8));
    out.push_back(static_cast<uint8_t>(rgb >> 16));
    out.push_back(0);
  }
}

void colour_rows(std::vector<uint8_t>& out, const Canvas& c, const uint8_t* transparent) {
  const size_t row = stride(c.width(), 4);
  // A positive height in the header means bottom-up rows, so the last canvas row goes out first.
  for (int y = c.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> bytes(row, 0);
    for (int x = 0; x < c.width(); ++x) {
      uint8_t v = c.at(x, y);
      // Transparent pixels must be zero in the colour data, because it is XORed onto the
      // background that the mask preserves.
      if (transparent && v == *transparent) v = kBlack;
      // The left pixel of a pair takes the high four bits: colours 9 and 4 become 0x94. Indexes
      // have to stay below 16.
      bytes[static_cast<size_t>(x) / 2] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
}

}  // namespace

std::vector<uint8_t> pack_dib4(const Canvas& c) {
  std::vector<uint8_t> out;
  header(out, c.width(), c.height(), static_cast<uint32_t>(stride(c.width(), 4) * c.height()));
  colour_rows(out, c, nullptr);
  return out;
}

std::vector<uint8_t> pack_icon4(const Canvas& c, uint8_t transparent) {
  std::vector<uint8_t> out;
  const size_t xor_size = stride(c.width(), 4) * c.height();
  const size_t and_row = stride(c.width(), 1);
  // An icon's header gives the height of colour and mask rows together. A 16x16 icon says 32, with
  // 8 * 16 + 4 * 16 = 192 bytes of image data.
  header(out, c.width(), c.height() * 2, static_cast<uint32_t>(xor_size + and_row * c.height()));
  colour_rows(out, c, &transparent);
  for (int y = c.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> bytes(and_row, 0);
    // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1. A set bit keeps the
    // background.
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) == transparent) bytes[static_cast<size_t>(x) / 8] |= 0x80 >> (x % 8);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::vector<uint8_t> bmp_file(const std::vector<uint8_t>& dib) {
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, static_cast<uint32_t>(14 + dib.size()));
  put32(out, 0);
  // Offset of the pixels, 118: file header, info header and sixteen 4-byte palette entries. It
  // holds only for a DIB with that full palette.
  put32(out, 14 + 40 + 16 * 4);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace lumora_art
