/*
 * BMP files and packed DIBs built byte by byte, for the tests, the fuzz seeds and the
 * benchmark: the two header forms, colour tables, bottom-up rows padded to 4 bytes, and the file
 * header, each field settable so that a test can make a file lie about itself.
 */
#ifndef LUMORA_IMAGE_TESTING_BMP_BUILDER_H
#define LUMORA_IMAGE_TESTING_BMP_BUILDER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumora::image::testing {

inline void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The 40-byte Windows form. header_size may be set to anything to make another form's size
// with this layout.
struct InfoHeader {
  uint32_t header_size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t image_size = 0;
  uint32_t colours_used = 0;
  std::string bytes() const {
    std::string s;
    put32(s, header_size);
    put32(s, static_cast<uint32_t>(width));
    put32(s, static_cast<uint32_t>(height));
    put16(s, planes);
    put16(s, bits);
    put32(s, compression);
    put32(s, image_size);
    put32(s, 0);  // resolutions
    put32(s, 0);
    put32(s, colours_used);
    put32(s, 0);  // important colours
    return s;
  }
};

// The 12-byte core form.
inline std::string core_header(uint16_t width, uint16_t height, uint16_t bits) {
  std::string s;
  put32(s, 12);
  put16(s, width);
  put16(s, height);
  put16(s, 1);
  put16(s, bits);
  return s;
}

// Colour-table entries: 4 bytes (blue, green, red, 0) or, for the core form, 3.
inline std::string colour_table(const std::function<Rgb(int)>& entry, int count,
                                bool core = false) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    Rgb c = entry(i);
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    if (!core) s += '\0';
  }
  return s;
}

inline size_t row_stride(int width, int bits) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
}

// Bottom-up rows: the first row stored is the picture's bottom row. `pixel(x, y)` is asked with
// y counted from the top and gives the raw value (an index, a 5-5-5 word or 0xRRGGBB).
inline std::string pixel_rows(int width, int height, int bits,
                              const std::function<uint32_t(int, int)>& pixel) {
  const size_t stride = row_stride(width, bits);
  std::string s;
  s.reserve(stride * static_cast<size_t>(height));
  for (int stored = 0; stored < height; ++stored) {
    const int y = height - 1 - stored;
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const size_t bit = static_cast<size_t>(x) * bits;
          const int shift = 8 - bits - static_cast<int>(bit % 8);
          row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) |
                                           ((v & ((1u << bits) - 1)) << shift));
          break;
        }
        case 16:
          row[x * 2] = static_cast<char>(v & 0xFF);
          row[x * 2 + 1] = static_cast<char>((v >> 8) & 0xFF);
          break;
        case 24:
          row[x * 3] = static_cast<char>(v & 0xFF);  // blue
          row[x * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
          row[x * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
          break;
        case 32:
          row[x * 4] = static_cast<char>(v & 0xFF);
          row[x * 4 + 1] = static_cast<char>((v >> 8) & 0xFF);
          row[x * 4 + 2] = static_cast<char>((v >> 16) & 0xFF);
          break;
        default:
          break;
      }
    }
    s += row;
  }
  return s;
}

// A BMP file: the 14-byte file header ("BM" unless told otherwise, the file-size field the
// real length unless told otherwise, the offset field just past header and table) and the DIB.
inline std::string bmp_file(const std::string& dib, std::optional<uint32_t> declared_size = {},
                            uint32_t rows_offset = 54, const char type[2] = "BM") {
  std::string s;
  s += type[0];
  s += type[1];
  put32(s, declared_size.value_or(static_cast<uint32_t>(14 + dib.size())));
  put16(s, 0);
  put16(s, 0);
  put32(s, rows_offset);
  return s + dib;
}

// The packed DIB of an uncompressed picture in the Windows form, with a grey-ramp table for
// 1, 4 and 8 bits.
inline std::string simple_dib(int width, int height, int bits,
                              const std::function<uint32_t(int, int)>& pixel) {
  InfoHeader h;
  h.width = width;
  h.height = height;
  h.bits = static_cast<uint16_t>(bits);
  std::string table;
  if (bits <= 8) {
    const int n = 1 << bits;
    table = colour_table(
        [n](int i) {
          const auto v = static_cast<uint8_t>(n == 1 ? 0 : i * 255 / (n - 1));
          return Rgb{v, v, v};
        },
        n);
  }
  return h.bytes() + table + pixel_rows(width, height, bits, pixel);
}

}  // namespace lumora::image::testing

#endif
